// The host program started on temporary application directories with the test modules.
#include "moduleentries.h"
#include "moduletest.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 120000;

class HxHostTest : public ModuleTest
{
protected:
    void startHost(const QStringList &arguments)
    {
        host.start(QStringLiteral(HX_TEST_HOST), arguments);
        ASSERT_TRUE(host.waitForStarted(kWaitMs));
    }

    QProcess host;
};

TEST_F(HxHostTest, TerminationShutsTheStationDownAndEndsWithStatusZero)
{
    // Not the test user module: it carries its own copy of the user interface's meta-object,
    // which the host's station library already holds.
    install(TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
    install(TestModules::kEngine, ModuleEntries::kEngineModule);
    install(TestModules::kDesigner, ModuleEntries::kDesignerModule);
    startHost({QStringLiteral("--app-dir"), appDir.path()});
    // Once the modules are loaded the host handles the signal.
    ASSERT_TRUE(QTest::qWaitFor([this] { return journal().contains(QStringLiteral("hxdesigner init")); }, kWaitMs))
        << host.readAllStandardError().toStdString();

    host.terminate();
    ASSERT_TRUE(host.waitForFinished(kWaitMs));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    const QStringList calls = journal();
    EXPECT_EQ(calls.mid(calls.indexOf(QStringLiteral("hxCoreCtrl shutdown"))),
              (QStringList{QStringLiteral("hxCoreCtrl shutdown"),
                           QStringLiteral("hxdesigner destroyed"), QStringLiteral("hxbengine destroyed"),
                           QStringLiteral("hxCoreCtrl destroyed")}));
}

TEST_F(HxHostTest, MissingApplicationDirectoryIsReportedBeforeAnythingStarts)
{
    startHost({QStringLiteral("--app-dir"), appDir.filePath(QStringLiteral("missing"))});
    ASSERT_TRUE(host.waitForFinished(kWaitMs));
    EXPECT_EQ(host.exitCode(), 2);
    EXPECT_TRUE(host.readAllStandardError().contains("does not exist"));
    EXPECT_TRUE(journal().isEmpty());
}

} // namespace
