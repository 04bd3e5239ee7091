/*
 * Links built test modules into an application directory and reads back what they journaled. The
 * constructor sets the environment variable the modules read at each call, so the object must
 * exist before a module is used; after its destructor, journal lines go nowhere.
 */
#include "moduletest.h"

#include "modulejournal.h"
#include "moduleentries.h"

#include <QFile>

namespace {

const char kJournalFile[] = "module-journal.txt";

} // namespace

InstalledModules::InstalledModules(const TempAppDir &appDir)
    : m_appDir(appDir)
{
    qputenv(kModuleJournalVariable, appDir.filePath(QLatin1String(kJournalFile)).toLocal8Bit());
}

InstalledModules::~InstalledModules()
{
    qunsetenv(kModuleJournalVariable);
}

void InstalledModules::install(const char *builtFile, const char *moduleName) const
{
    installInto(m_appDir.path(), builtFile, moduleName);
}

void InstalledModules::installInto(const QString &folder, const char *builtFile, const char *moduleName)
{
    const QString target = QStringLiteral(HX_TEST_MODULE_DIR "/") + QLatin1String(builtFile);
    // For the folder "/tmp/app" and the module "x" the link is "/tmp/app/libx.so". An existing
    // link is not replaced, so a second install under one name fails.
    const QString link = QStringLiteral("%1/lib%2.so").arg(folder, QLatin1String(moduleName));
    // A failed assertion leaves only this function; the caller runs on.
    ASSERT_TRUE(QFile::exists(target)) << target.toStdString();
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

void InstalledModules::installWorkingSet() const
{
    install(TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
    install(TestModules::kEngine, ModuleEntries::kEngineModule);
    install(TestModules::kDesigner, ModuleEntries::kDesignerModule);
    install(TestModules::kUserCtrl, ModuleEntries::kUserModule);
}

QStringList InstalledModules::journal() const
{
    const QString text = QString::fromUtf8(m_appDir.readFile(QLatin1String(kJournalFile)));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
