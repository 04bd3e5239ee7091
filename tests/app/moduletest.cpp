#include "moduletest.h"

#include "modulejournal.h"
#include "moduleentries.h"

#include <QFile>

namespace {

const char kJournalFile[] = "module-journal.txt";

} // namespace

void ModuleTest::SetUp()
{
    qputenv(kModuleJournalVariable, appDir.filePath(QLatin1String(kJournalFile)).toLocal8Bit());
}

void ModuleTest::TearDown()
{
    qunsetenv(kModuleJournalVariable);
}

void ModuleTest::install(const char *builtFile, const char *moduleName) const
{
    installInto(appDir.path(), builtFile, moduleName);
}

void ModuleTest::installInto(const QString &folder, const char *builtFile, const char *moduleName)
{
    const QString target = QStringLiteral(HX_TEST_MODULE_DIR "/") + QLatin1String(builtFile);
    const QString link = QStringLiteral("%1/lib%2.so").arg(folder, QLatin1String(moduleName));
    ASSERT_TRUE(QFile::exists(target)) << target.toStdString();
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

void ModuleTest::installWorkingSet() const
{
    install(TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
    install(TestModules::kEngine, ModuleEntries::kEngineModule);
    install(TestModules::kDesigner, ModuleEntries::kDesignerModule);
    install(TestModules::kUserCtrl, ModuleEntries::kUserModule);
}

QStringList ModuleTest::journal() const
{
    const QString text = QString::fromUtf8(appDir.readFile(QLatin1String(kJournalFile)));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
