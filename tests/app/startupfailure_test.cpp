// The end of a failed start as a supervisor sees it: a child process runs the module steps.
#include "moduleentries.h"
#include "moduletest.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StartupFailure : public ModuleTest
{
protected:
    // Runs the start-up child in the application directory; its exit status, -1 when it crashed.
    int runChild(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(HX_TEST_STARTUP_CHILD), {appDir.path()});
        EXPECT_TRUE(child.waitForFinished(120000)) << "the child did not finish";
        errors = QString::fromLocal8Bit(child.readAllStandardError());
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }

    QString errors;
};

TEST_F(StartupFailure, MissingCoreCtrlEndsWithStatusOneAfterACriticalLineNamingIt)
{
    // The module lies on the library search path, but not in the application directory.
    QTemporaryDir searched;
    installInto(searched.path(), TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), searched.path());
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

} // namespace
