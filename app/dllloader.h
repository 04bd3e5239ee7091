#pragma once

#include "moduleentries.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <cstdint>

// One sibling module: finds the file in the given folders (the application directory when
// none are given), loads it by absolute path and resolves its init and free entries.
// Destroying the loader unloads the module, unless it was made to stay loaded. GUI thread.
class DllLoader
{
public:
    // Whether the module stays in the process after its loader is gone.
    enum class Unload { OnDestruction, Never };

    // baseName: the module name ("hxCoreCtrl", file "libhxCoreCtrl.so"); initSymbol and
    // freeSymbol: its entry points; directories: the folders looked in, in order (empty: the
    // application directory alone). A module in none of them is not loaded: the entries stay
    // null and the reason is logged.
    DllLoader(const char *baseName, const char *initSymbol, const char *freeSymbol, const QStringList &directories,
              Unload unload = Unload::OnDestruction);
    ~DllLoader();
    DllLoader(const DllLoader &) = delete;
    DllLoader &operator=(const DllLoader &) = delete;

    // The init entry's result for `argument` (the module's interface pointer, null on its
    // failure); null, logged, when the entry was not resolved. Every caller passes 0.
    void *createInstance(std::intptr_t argument);

    // Whether the module file of `name` exists in `directory`: "lib<name>.so", or `name`
    // itself when it already ends in ".so" (in any case).
    static bool libraryExists(const QString &directory, const QString &name);
    // The path libraryExists tests.
    static QString moduleFilePath(const QString &directory, const QString &name);
    // The absolute path of the module file of `name` in the first of `directories` that
    // holds it (empty list: the application directory); empty when none does.
    static QString locate(const QStringList &directories, const QString &name);

private:
    QLibrary m_library;
    ModuleEntries::ModuleEntry m_init = nullptr;
    ModuleEntries::ModuleEntry m_free = nullptr;  // resolved for completeness; never called
};
