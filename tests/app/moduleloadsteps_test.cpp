/*
 * Runs the module loading steps against small test modules that are installed under the names the
 * loader looks for. Each test installs its modules first, then loads core control, then the engine
 * together with the designer, and where needed the user module. The modules write what happens to
 * them into a journal, and comparing it with an expected list checks both the calls and their
 * order. Message boxes, requests to end the process, log-ins and callback data are collected in
 * the fixture, so a failed load can be examined while the test goes on running.
 */
#include "moduleloadsteps.h"

#include "hxoperatordialogs.h"
#include "icorectrl.h"
#include "iprocessend.h"
#include "iuserctrl.h"
#include "moduleentries.h"
#include "moduletest.h"
#include "scriptedoperatordialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Watches the end of the process instead of ending it.
class RecordedProcessEnd : public IProcessEnd
{
public:
    // Returns to the caller, so a failed step still has to report false by itself; nothing stops
    // the code that follows.
    void endProcess(const QString &reason) override { reasons.append(reason); }

    QStringList reasons;
};

// Stands in for the main window: the parent of the boxes and the receiver of log-ins.
class MainWindowStandIn : public QWidget
{
    Q_OBJECT

public slots:
    // The loader cannot name this local class, so the slot is reached through the meta-object: its
    // name and argument types, as well as Q_OBJECT, matter.
    void onLogInOut(QString name, int level, int state) { logins.push_back({name, level, state}); }

public:
    struct Login
    {
        QString name;
        int level;
        int state;
    };
    std::vector<Login> logins;
};

// What the callbacks registered with the core-control module received. Nothing the module
// made is kept: its texts may point into its constant data, which goes when it is unloaded.
struct CallbackRecord
{
    int parameterRequests = 0;
    // Only the size is kept, so no reference to the picture's pixels outlives the callback.
    QSize imageSize;
    // Expected to equal the AppPath that the parameters callback hands out, which shows the value
    // going into the module and coming back.
    QString resultAppPath;
};

// The journal of a complete core-control start. The camera list is asked for last, so a module
// without cameras leaves these same six entries before it fails.
const QStringList kCoreCtrlLoaded{
    QStringLiteral("hxCoreCtrl init"),
    QStringLiteral("hxCoreCtrl initialize"),
    QStringLiteral("hxCoreCtrl setParamCallback"),
    QStringLiteral("hxCoreCtrl setResultCallback"),
    QStringLiteral("hxCoreCtrl setImageCallback"),
    QStringLiteral("hxCoreCtrl cameraList"),
};
const QStringList kEngineLoaded{QStringLiteral("hxbengine init"), QStringLiteral("hxbengine initialize")};

// Load steps made here hold callbacks that capture the fixture and are given its main window and
// process end. They must not outlive it, which the local pointers in the tests ensure.
class ModuleLoadStepsTest : public ModuleTest
{
protected:
    ModuleLoadStepsTest()
        : script(std::make_shared<ScriptedOperatorDialogs::Script>())
        , dialogs(script)
    {
    }

    std::unique_ptr<ModuleLoadSteps> makeSteps(IOperatorDialogs &boxes)
    {
        ModuleLoadSteps::CoreCallbacks callbacks;
        // Answers with the temporary folder as AppPath, whatever number is passed, and counts how
        // often it is asked.
        callbacks.parameters = [this](int) {
            ++calls.parameterRequests;
            return QVariant(QVariantMap{{QStringLiteral("AppPath"), appDir.path()}});
        };
        callbacks.image = [this](const QString &, QImage image) { calls.imageSize = image.size(); };
        callbacks.result = [this](const QString &, const QVariantMap &result) {
            // The path lies two maps deep. A missing key at either level yields an empty string,
            // which then fails the comparison in the test.
            calls.resultAppPath = result.value(QStringLiteral("result")).toMap().value(QStringLiteral("AppPath")).toString();
        };
        // The boxes come from the caller, so a test can swap the scripted dialogs for the real
        // ones; they have to live as long as the steps.
        return std::make_unique<ModuleLoadSteps>(callbacks, &mainWindow, boxes, processEnd);
    }
    std::unique_ptr<ModuleLoadSteps> makeSteps() { return makeSteps(dialogs); }

    // The required steps as start-up runs them: each only after the one before succeeded.
    static bool loadRequired(ModuleLoadSteps &steps) { return steps.loadCoreCtrl() && steps.loadEngine(); }

    // Must stay declared before dialogs, which is constructed from it. Sharing the pointer lets a
    // test read what the dialogs recorded.
    std::shared_ptr<ScriptedOperatorDialogs::Script> script;
    ScriptedOperatorDialogs dialogs;
    RecordedProcessEnd processEnd;
    MainWindowStandIn mainWindow;
    CallbackRecord calls;
};

TEST_F(ModuleLoadStepsTest, WorkingSetLoadsEveryModuleInStartUpOrder)
{
    installWorkingSet();
    const auto steps = makeSteps();
    ASSERT_TRUE(loadRequired(*steps));
    steps->loadUserModule();

    // No separate designer call is made: loadEngine brings the designer in after the engine and
    // hands the engine to it.
    const QStringList designerAndUser{QStringLiteral("hxdesigner init"), QStringLiteral("hxdesigner setEngine"),
                                      QStringLiteral("QUserInfo create")};
    EXPECT_EQ(journal(), kCoreCtrlLoaded + kEngineLoaded + designerAndUser);
    EXPECT_NE(steps->coreCtrl(), nullptr);
    EXPECT_NE(steps->engine(), nullptr);
    EXPECT_NE(steps->designer(), nullptr);
    EXPECT_NE(steps->userCtrl(), nullptr);
    EXPECT_EQ(steps->firstCamera(), QStringLiteral("cam-1"));
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_TRUE(processEnd.reasons.isEmpty());
}

TEST_F(ModuleLoadStepsTest, CoreCtrlCallsBackThroughTheGivenHandlersAndReadsItsOwnFolder)
{
    installWorkingSet();
    const auto steps = makeSteps();
    ASSERT_TRUE(steps->loadCoreCtrl());

    // The checks follow at once, so the callbacks must have run before triggerCameras returns. The
    // count of 1 also covers loading, which therefore must not have asked for parameters.
    steps->coreCtrl()->triggerCameras({steps->firstCamera()});
    EXPECT_EQ(calls.parameterRequests, 1);
    EXPECT_EQ(calls.imageSize, QSize(8, 4));
    EXPECT_EQ(calls.resultAppPath, appDir.path());

    CamInfo info;
    ASSERT_TRUE(steps->coreCtrl()->getCameraInfo(steps->firstCamera(), &info));
    // The camera's path has to lie under the temporary application folder, not under the folder of
    // the test program.
    EXPECT_EQ(info.path, appDir.filePath(QStringLiteral("pictures")));
}

struct FailureCase
{
    const char *description;
    std::vector<std::pair<const char *, const char *>> installed;  // built file, module name
    const char *box;
    // Only searched for inside the reason given for ending the process, so the rest of that text
    // may change freely.
    const char *failingModule;
    QStringList journal;
};

void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.description;
}

// The expected texts are UTF-8 and have to be read with fromUtf8; QLatin1String would garble them.
const char kCoreCtrlBox[] = "Corectrl模块加载失败,请检查!";
const char kCamerasBox[] = "camera.json文件出错,请检查!";
const char kEngineBox[] = "hxbengine模块加载失败,请检查!";
const char kDesignerBox[] = "hxdesigner模块加载失败,请检查!";

// Pairs a built file with the name it is installed under. The two are separate so that a faulty
// build can take the place of a good module.
const std::pair<const char *, const char *> kCore{TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule};
const std::pair<const char *, const char *> kEngine{TestModules::kEngine, ModuleEntries::kEngineModule};
const std::pair<const char *, const char *> kDesigner{TestModules::kDesigner, ModuleEntries::kDesignerModule};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ModuleLoadFailure : public ModuleLoadStepsTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ModuleLoadFailure, ShowsOneCriticalBoxEndsTheProcessAndRunsNothingAfter)
{
    for (const auto &[file, module] : GetParam().installed)
        install(file, module);
    const auto steps = makeSteps();
    // loadRequired joins its steps with &&, so a core-control failure keeps the engine step from
    // running at all.
    EXPECT_FALSE(loadRequired(*steps));

    // Comparing with a one-element list also rules out a second box for the same failure.
    EXPECT_EQ(script->messages, QStringList{QString::fromUtf8(GetParam().box)});
    EXPECT_EQ(script->messageTitles, QStringList{QStringLiteral("提示")});
    // Asserted rather than expected, because first() below needs a non-empty list.
    ASSERT_EQ(processEnd.reasons.size(), 1);
    EXPECT_TRUE(processEnd.reasons.first().contains(QLatin1String(GetParam().failingModule)))
        << processEnd.reasons.first().toStdString();
    EXPECT_EQ(journal(), GetParam().journal);
}

// The journal shows how far each case came. Without an init entry nothing is written; an init that
// returns no instance leaves just its init line. In the core-control cases the engine and designer
// are mostly installed, so their absence from the journal shows that they were skipped, not
// missing.
INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleLoadFailure,
    ::testing::Values(
        FailureCase{"nothing installed: only the core-control box", {}, kCoreCtrlBox, "hxCoreCtrl", {}},
        FailureCase{"no core-control module", {kEngine, kDesigner}, kCoreCtrlBox, "hxCoreCtrl", {}},
        FailureCase{"core-control without its init entry",
                    {{TestModules::kCoreCtrlNoInit, ModuleEntries::kCoreCtrlModule}, kEngine, kDesigner},
                    kCoreCtrlBox,
                    "hxCoreCtrl",
                    {}},
        FailureCase{"core-control init gives no instance",
                    {{TestModules::kCoreCtrlNullInit, ModuleEntries::kCoreCtrlModule}, kEngine, kDesigner},
                    kCoreCtrlBox,
                    "hxCoreCtrl",
                    {QStringLiteral("hxCoreCtrl init")}},
        FailureCase{"core-control without cameras",
                    {{TestModules::kCoreCtrlNoCameras, ModuleEntries::kCoreCtrlModule}, kEngine, kDesigner},
                    kCamerasBox,
                    "hxCoreCtrl",
                    kCoreCtrlLoaded},
        FailureCase{"no engine", {kCore, kDesigner}, kEngineBox, "hxbengine", kCoreCtrlLoaded},
        FailureCase{"engine init gives no instance",
                    {kCore, {TestModules::kEngineNullInit, ModuleEntries::kEngineModule}, kDesigner},
                    kEngineBox,
                    "hxbengine",
                    kCoreCtrlLoaded + QStringList{QStringLiteral("hxbengine init")}},
        FailureCase{"no designer: the engine is loaded and initialised first",
                    {kCore, kEngine},
                    kDesignerBox,
                    "hxdesigner",
                    kCoreCtrlLoaded + kEngineLoaded}));

TEST_F(ModuleLoadStepsTest, DestructionStopsEveryModuleThreadBeforeTheCoreCtrlInstanceGoes)
{
    installWorkingSet();
    auto steps = makeSteps();
    ASSERT_TRUE(loadRequired(*steps));
    steps->loadUserModule();
    // Marks the end of the loading entries, so that mid() below returns only what the teardown
    // wrote.
    const int loaded = journal().size();

    steps.reset();
    // Core control is shut down early but destroyed last, so its instance still exists while the
    // others go. The designer goes before the engine it was given.
    EXPECT_EQ(journal().mid(loaded),
              (QStringList{QStringLiteral("QUserInfo destroyed"), QStringLiteral("hxCoreCtrl shutdown"),
                           QStringLiteral("hxdesigner destroyed"), QStringLiteral("hxbengine destroyed"),
                           QStringLiteral("hxCoreCtrl destroyed")}));
}

TEST_F(ModuleLoadStepsTest, StoppedModulesLeaveTheCoreCtrlInstanceAndShutItDownOnce)
{
    installWorkingSet();
    auto steps = makeSteps();
    ASSERT_TRUE(loadRequired(*steps));
    const int loaded = journal().size();

    steps->stopModules();
    // The second call must add nothing: the engine and designer are already gone and core control
    // must not be shut down again.
    steps->stopModules();
    EXPECT_EQ(journal().mid(loaded),
              (QStringList{QStringLiteral("hxCoreCtrl shutdown"), QStringLiteral("hxdesigner destroyed"),
                           QStringLiteral("hxbengine destroyed")}));
    EXPECT_NE(steps->coreCtrl(), nullptr) << "the instance stays until the steps go";
    EXPECT_EQ(steps->engine(), nullptr);
    EXPECT_EQ(steps->designer(), nullptr);

    steps.reset();
    // Destroying the steps after an explicit stop only has the core-control instance left to
    // remove.
    EXPECT_EQ(journal().mid(loaded).last(), QStringLiteral("hxCoreCtrl destroyed"));
    // Counts over the whole journal, so a repeated shutdown from the destructor would show up here
    // as well.
    EXPECT_EQ(journal().count(QStringLiteral("hxCoreCtrl shutdown")), 1);
}

TEST_F(ModuleLoadStepsTest, WithoutTheUserModuleStartUpGoesOnSilently)
{
    install(TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
    install(TestModules::kEngine, ModuleEntries::kEngineModule);
    install(TestModules::kDesigner, ModuleEntries::kDesignerModule);
    const auto steps = makeSteps();
    ASSERT_TRUE(loadRequired(*steps));
    // The user module is optional: when it is missing, no box appears and the process is not
    // ended, unlike with the required modules.
    steps->loadUserModule();
    EXPECT_EQ(steps->userCtrl(), nullptr);
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_TRUE(processEnd.reasons.isEmpty());
}

TEST_F(ModuleLoadStepsTest, UserModuleWithoutItsFactoryGivesNoUserObject)
{
    // The engine's file under the user module's name gives a module that exists but lacks the
    // expected factory, a different failure from a missing file.
    install(TestModules::kEngine, ModuleEntries::kUserModule);
    const auto steps = makeSteps();
    steps->loadUserModule();
    EXPECT_EQ(steps->userCtrl(), nullptr);
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(ModuleLoadStepsTest, LogInsOfTheUserModuleReachTheMainWindow)
{
    install(TestModules::kUserCtrl, ModuleEntries::kUserModule);
    const auto steps = makeSteps();
    steps->loadUserModule();
    // Guards the calls below, which would otherwise go through a null pointer.
    ASSERT_NE(steps->userCtrl(), nullptr);

    steps->userCtrl()->showLogin(&mainWindow);
    steps->userCtrl()->logout();
    ASSERT_EQ(mainWindow.logins.size(), 2u);
    EXPECT_EQ(mainWindow.logins[0].name, QStringLiteral("tester"));
    EXPECT_EQ(mainWindow.logins[0].level, 5);
    // State 0 marks the log-in; for the log-out any other value is accepted.
    EXPECT_EQ(mainWindow.logins[0].state, 0);
    EXPECT_NE(mainWindow.logins[1].state, 0);
}

// The station's own dialogs: the failure box as the operator sees it.
TEST_F(ModuleLoadStepsTest, FailureBoxIsCriticalWithOneConfirmButton)
{
    // Declared before the steps, which keep using it, so it is destroyed after them.
    hxOperatorDialogs operatorDialogs;
    const auto steps = makeSteps(operatorDialogs);
    struct Seen
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QStringList buttons;
        bool confirmIsYes = false;
    };
    // Stays empty until the timer has met a box, which separates "no box appeared" from a box with
    // wrong content.
    std::optional<Seen> seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // The box blocks loadCoreCtrl in its own event loop, and this timer fires inside that
        // loop. Until a message box is the active modal widget, the handler returns and tries
        // again at the next tick.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Everything is copied out while the box is open, since it may be gone once loadCoreCtrl
        // returns.
        Seen s{box->icon(), box->windowTitle(), box->text(), {}, box->button(QMessageBox::Yes) != nullptr};
        for (QAbstractButton *button : box->buttons())
            s.buttons.append(button->text());
        seen = s;
        // Stopped before the box is answered, so no further tick can try to answer it again.
        answer.stop();
        // Without a Yes button the box is rejected instead; otherwise it would stay open and the
        // test would hang rather than fail.
        box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->reject();
    });
    // Must be started before the load, because that call does not return until the box is
    // answered.
    answer.start(10);

    // Nothing is installed in this test, so the first step fails and opens the core-control box.
    EXPECT_FALSE(steps->loadCoreCtrl());
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->title, QStringLiteral("提示"));
    EXPECT_EQ(seen->text, QString::fromUtf8(kCoreCtrlBox));
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("确认")});
    // The button reads "确认" but has to be the standard Yes button, which code asking for the
    // answer would compare against.
    EXPECT_TRUE(seen->confirmIsYes);
    EXPECT_EQ(processEnd.reasons.size(), 1);
}

} // namespace

#include "moduleloadsteps_test.moc"
