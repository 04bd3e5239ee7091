/*
 * Finds a module file, loads it and resolves its two entry points. The constructor does all of
 * this and throws nothing on failure; it logs and leaves the entries null. createInstance() later
 * turns a null init entry into a null result, so callers need to check only that.
 */
#include "dllloader.h"

#include "hxapplog.h"
#include "hxapppaths.h"

#include <QFileInfo>

namespace {

constexpr char kModulePrefix[] = "lib";
constexpr char kModuleSuffix[] = ".so";

} // namespace

DllLoader::DllLoader(const char *baseName, const char *initSymbol, const char *freeSymbol,
                     const QStringList &directories, Unload unload)
{
    // The hint must precede load(): set on a loaded library it has no effect.
    if (unload == Unload::Never)
        m_library.setLoadHints(QLibrary::PreventUnloadHint);
    const QString name = QString::fromLatin1(baseName);
    const QString file = locate(directories, name);
    if (file.isEmpty()) {
        qCDebug(hxAppLog, "DllLoader Error: %s", qUtf8Printable(QStringLiteral("no module file of %1").arg(name)));
        return;
    }
    m_library.setFileName(file);
    if (!m_library.load()) {
        qCDebug(hxAppLog, "DllLoader Error: %s", m_library.errorString().toLocal8Bit().constData());
        return;
    }
    // resolve() gives null for a symbol the module lacks, which createInstance() tests before
    // calling.
    m_init = reinterpret_cast<ModuleEntries::ModuleEntry>(m_library.resolve(initSymbol));
    m_free = reinterpret_cast<ModuleEntries::ModuleEntry>(m_library.resolve(freeSymbol));
}

DllLoader::~DllLoader()
{
    if (m_library.isLoaded())
        m_library.unload();
}

void *DllLoader::createInstance(std::intptr_t argument)
{
    if (!m_init) {
        // The file name logged is empty when no module file was found, as setFileName() was then
        // not reached.
        qCDebug(hxAppLog, "fail to get Init Function in dll:%s", m_library.fileName().toLocal8Bit().constData());
        return nullptr;
    }
    return m_init(argument);
}

bool DllLoader::libraryExists(const QString &directory, const QString &name)
{
    return QFileInfo::exists(moduleFilePath(directory, name));
}

QString DllLoader::locate(const QStringList &directories, const QString &name)
{
    // An empty list is replaced by the application directory alone; a list with entries does not
    // fall back to it.
    const QStringList folders = directories.isEmpty() ? QStringList{hxAppPaths::appDir()} : directories;
    for (const QString &folder : folders) {
        // Always an absolute path: the library search path never decides which module runs.
        if (libraryExists(folder, name))
            return QFileInfo(moduleFilePath(folder, name)).absoluteFilePath();
    }
    return QString();
}

QString DllLoader::moduleFilePath(const QString &directory, const QString &name)
{
    // A name with the suffix is taken as a complete file name, without a prefix: "foo" becomes
    // "libfoo.so", while "foo.SO" stays as it is.
    const QString file = name.endsWith(QLatin1String(kModuleSuffix), Qt::CaseInsensitive)
                             ? name
                             : QLatin1String(kModulePrefix) + name + QLatin1String(kModuleSuffix);
    return hxAppPaths::join(directory, file);
}
