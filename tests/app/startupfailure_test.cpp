// The end of a failed start as a supervisor sees it: a child process runs the module steps,
// or the host program the whole start-up.
#include "moduleentries.h"
#include "moduletest.h"
#include "sqliteprobe.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace {

class StartupFailure : public ModuleTest
{
protected:
    // Runs the start-up child in the application directory; its exit status, -1 when it crashed.
    int runChild(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        // The start runs in a process of its own because a failed one ends its process, which
        // would take the test binary with it.
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(HX_TEST_STARTUP_CHILD), {appDir.path()});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns an int. After a timeout the status below is not meaningful, but the failure is
        // already recorded.
        EXPECT_TRUE(child.waitForFinished(120000)) << "the child did not finish";
        errors = QString::fromLocal8Bit(child.readAllStandardError());
        // -1 cannot be mistaken for an exit code the child chooses, such as 1 for a failed start
        // or 3 from its own main().
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }

    // Holds the standard error of the latest run. The checks stream it into their failure text, so
    // it has to be filled before they are evaluated.
    QString errors;
};

TEST_F(StartupFailure, MissingCoreCtrlEndsWithStatusOneAfterACriticalLineNamingIt)
{
    // The module lies on the library search path, but not in the application directory.
    QTemporaryDir searched;
    // If the loader were asked for the bare module name, it would find this copy through
    // LD_LIBRARY_PATH and the start would get past the step that has to fail.
    installInto(searched.path(), TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), searched.path());
    // The other two modules are present, so the missing one is the only cause of failure, and the
    // empty journal shows that the start stopped before trying them.
    install(TestModules::kEngine, ModuleEntries::kEngineModule);
    install(TestModules::kDesigner, ModuleEntries::kDesignerModule);

    EXPECT_EQ(runChild(environment), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QLatin1String("hxCoreCtrl"))) << errors.toStdString();
    EXPECT_TRUE(journal().isEmpty()) << "no module was tried after the core-control one";
}

TEST_F(StartupFailure, WorkingSetStartsWithStatusZero)
{
    installWorkingSet();
    EXPECT_EQ(runChild(), 0) << errors.toStdString();
}

// The boxes the host's start-up logs on the offscreen platform, one line each.
QStringList boxes(const QString &errors)
{
    // Only lines that mention a critical box are kept, so other output of the host does not
    // disturb the count of boxes.
    QStringList lines;
    for (const QString &line : errors.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("critical box")))
            lines.append(line);
    }
    return lines;
}

struct MissingModuleCase
{
    const char *description;
    // The two names differ in purpose: the first picks a build, the second is the name it is
    // installed under. That lets a variant, such as the core-control build without cameras, take
    // the place of the regular module.
    std::vector<std::pair<const char *, const char *>> installed; // built file, module name
    // Text that the single box has to contain; the logged line may hold more around it.
    const char *box;
};

void PrintTo(const MissingModuleCase &c, std::ostream *os)
{
    *os << c.description;
}

class HostStartupFailure : public StartupFailure, public ::testing::WithParamInterface<MissingModuleCase>
{
};

TEST_P(HostStartupFailure, ShowsTheModulesBoxAloneAndEndsWithAFailedStatus)
{
    for (const auto &[built, module] : GetParam().installed)
        install(built, module);
    QProcess host;
    host.start(QStringLiteral(HX_TEST_HOST), {QStringLiteral("--app-dir"), appDir.path()});
    ASSERT_TRUE(host.waitForFinished(120000)) << "the host did not end";
    const QString errors = QString::fromLocal8Bit(host.readAllStandardError());

    // The exit code means something only after a normal exit, so a crash is told apart first.
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(host.exitCode(), 1) << errors.toStdString();
    const QStringList shown = boxes(errors);
    // Exactly one box: with nothing installed three modules are missing, but the start must stop
    // at the first and not go on to complain about the engine and the designer.
    ASSERT_EQ(shown.size(), 1) << errors.toStdString();
    EXPECT_TRUE(shown.first().contains(QString::fromUtf8(GetParam().box))) << shown.first().toStdString();
}

// The regular builds under their regular names. A case below lists what is installed, so what it
// leaves out or swaps for a variant is what the box must name.
const std::pair<const char *, const char *> kCore{TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule};
const std::pair<const char *, const char *> kEngine{TestModules::kEngine, ModuleEntries::kEngineModule};
const std::pair<const char *, const char *> kDesigner{TestModules::kDesigner, ModuleEntries::kDesignerModule};

INSTANTIATE_TEST_SUITE_P(
    MissingModules, HostStartupFailure,
    ::testing::Values(
        MissingModuleCase{"no module at all: the core-control box only", {}, "Corectrl模块加载失败,请检查!"},
        MissingModuleCase{"no core-control module", {kEngine, kDesigner}, "Corectrl模块加载失败,请检查!"},
        MissingModuleCase{"a core-control module without cameras",
                          {{TestModules::kCoreCtrlNoCameras, ModuleEntries::kCoreCtrlModule}, kEngine, kDesigner},
                          "camera.json文件出错,请检查!"},
        MissingModuleCase{"no engine", {kCore, kDesigner}, "hxbengine模块加载失败,请检查!"},
        MissingModuleCase{"no designer", {kCore, kEngine}, "hxdesigner模块加载失败,请检查!"}));

// Files the station cannot run on: the same end as a missing module, and the file kept.
struct DamagedFileCase
{
    const char *description;
    const char *file;  // relative to the application directory
    QByteArray content;
};

void PrintTo(const DamagedFileCase &c, std::ostream *os)
{
    *os << c.description;
}

class DamagedStartupFile : public StartupFailure, public ::testing::WithParamInterface<DamagedFileCase>
{
protected:
    // Runs the host on the required modules; its exit status, -1 when it crashed.
    int runHost()
    {
        // The required modules are installed, which leaves the damaged file as the only reason for
        // the start to fail.
        install(TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
        install(TestModules::kEngine, ModuleEntries::kEngineModule);
        install(TestModules::kDesigner, ModuleEntries::kDesignerModule);
        QProcess host;
        host.start(QStringLiteral(HX_TEST_HOST), {QStringLiteral("--app-dir"), appDir.path()});
        EXPECT_TRUE(host.waitForFinished(120000)) << "the host did not end";
        errors = QString::fromLocal8Bit(host.readAllStandardError());
        return host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    }
};

// The station used to come up on the defaults of a damaged settings file (port 10100 on every
// address) and to run on a result database it could not write.
TEST_P(DamagedStartupFile, EndsTheStartWithTheBoxAndACriticalLineNamingTheFile)
{
    const DamagedFileCase &c = GetParam();
    // The file has to be in place before the host runs, since it is read during the start-up.
    appDir.writeFile(QString::fromLatin1(c.file), c.content);

    EXPECT_EQ(runHost(), 1) << errors.toStdString();
    const QStringList shown = boxes(errors);
    ASSERT_EQ(shown.size(), 1) << errors.toStdString();
    // The full path is expected, not just the file name, so the operator can tell which directory
    // is meant.
    const QString path = appDir.filePath(QString::fromLatin1(c.file));
    EXPECT_TRUE(shown.first().contains(path)) << shown.first().toStdString();
    // The box and the critical line are separate outputs. Each has to appear once and name the
    // file, so a supervisor reading only the log learns as much as the operator.
    const QStringList critical = errors.split(QLatin1Char('\n')).filter(QStringLiteral("start-up failed:"));
    ASSERT_EQ(critical.size(), 1) << errors.toStdString();
    EXPECT_TRUE(critical.first().contains(path)) << critical.first().toStdString();
    EXPECT_EQ(appDir.readFile(QString::fromLatin1(c.file)), c.content) << "the file is left as it was";
}

// The first text breaks off before its closing brace. The second is valid JSON but not an object,
// so a check for parse errors alone would let it through. The third lacks the header an SQLite
// file begins with.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStartupFile,
    ::testing::Values(DamagedFileCase{"settings that do not parse", "user/selfdefine.json", "{\"tcpServerPort\": 1"},
                      DamagedFileCase{"settings that are an array", "user/selfdefine.json", "[10100]"},
                      DamagedFileCase{"a result database of random bytes", "wheelhubkz.db",
                                      QByteArray(4096, '\x5a')}));

// A plain TEST_F on the parameterised fixture, for the sake of runHost(). It has no parameter, so
// GetParam() must not be called here.
TEST_F(DamagedStartupFile, DamagedSettingsAreKeptAsACopyAndWrittenAsALogRow)
{
    appDir.writeFile(QStringLiteral("user/selfdefine.json"), "5");
    EXPECT_EQ(runHost(), 1) << errors.toStdString();
    // The end of the copy's name varies, so it is found by a wildcard, and the log row is later
    // compared with the name found.
    const QStringList copies =
        QDir(appDir.filePath(QStringLiteral("user"))).entryList({QStringLiteral("selfdefine.json.bad-*")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(appDir.readFile(QStringLiteral("user/") + copies.front()), QByteArray("5"));
    // Opened after the host has ended. The row proves that the database was ready and written to
    // although the start failed.
    const SqliteProbe probe(appDir.filePath(QStringLiteral("wheelhubkz.db")));
    const QList<QVariantList> rows = probe.rows(QStringLiteral("SELECT class, message FROM warningtable"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().at(0).toString(), QStringLiteral("4"));
    EXPECT_TRUE(rows.front().at(1).toString().contains(copies.front())) << rows.front().at(1).toString().toStdString();
}

} // namespace
