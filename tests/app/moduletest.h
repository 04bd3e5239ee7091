#pragma once

#include "tempappdir.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The test modules as the build tree holds them.
namespace TestModules {
constexpr char kCoreCtrl[] = "libhxtestcorectrl.so";
constexpr char kCoreCtrlNoInit[] = "libhxtestcorectrl_noinit.so";
constexpr char kCoreCtrlNullInit[] = "libhxtestcorectrl_nullinit.so";
constexpr char kCoreCtrlNoCameras[] = "libhxtestcorectrl_nocameras.so";
constexpr char kCoreCtrlRefusing[] = "libhxtestcorectrl_refusing.so";
constexpr char kEngine[] = "libhxtestengine.so";
constexpr char kEngineNullInit[] = "libhxtestengine_nullinit.so";
constexpr char kDesigner[] = "libhxtestdesigner.so";
constexpr char kUserCtrl[] = "libhxtestuserctrl.so";
} // namespace TestModules

// Test modules installed into an application directory under the names the station loads
// (symbolic links into the build tree), and the journal in which those modules record every
// call the station makes. The journal is written while the object lives.
class InstalledModules
{
public:
    explicit InstalledModules(const TempAppDir &appDir);
    ~InstalledModules();
    InstalledModules(const InstalledModules &) = delete;
    InstalledModules &operator=(const InstalledModules &) = delete;

    // Installs the built test module `builtFile` (TestModules) as the module `moduleName`.
    void install(const char *builtFile, const char *moduleName) const;
    // The same into another folder.
    static void installInto(const QString &folder, const char *builtFile, const char *moduleName);
    // Installs a core-control module that loads, the engine, the designer and the user module.
    void installWorkingSet() const;
    // The modules' calls so far, one per line, in order.
    QStringList journal() const;

private:
    const TempAppDir &m_appDir;
};

// Fixture: a temporary application directory with its installed test modules.
class ModuleTest : public ::testing::Test
{
protected:
    void install(const char *builtFile, const char *moduleName) const { modules.install(builtFile, moduleName); }
    static void installInto(const QString &folder, const char *builtFile, const char *moduleName)
    {
        InstalledModules::installInto(folder, builtFile, moduleName);
    }
    void installWorkingSet() const { modules.installWorkingSet(); }
    QStringList journal() const { return modules.journal(); }

    TempAppDir appDir;
    InstalledModules modules{appDir};
};
