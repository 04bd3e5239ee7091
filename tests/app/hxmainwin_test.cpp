// The main window's start-up, status tick, tray, close, About box, title, detection log and
// flash, started in temporary application directories with the test modules.
#include "detectdatadb.h"
#include "freetcpport.h"
#include "hxglobalconfig.h"
#include "hxmain.h"
#include "hxmainwin.h"
#include "iwheelctrl.h"
#include "mainwidgetexports.h"
#include "modelmanager.h"
#include "moduleentries.h"
#include "modulejournal.h"
#include "moduletest.h"
#include "resultrecords.h"
#include "scriptedoperatordialogs.h"
#include "sqliteprobe.h"
#include "trayavailability.h"
#include "wheelmodel.h"
#include "widgettestkit.h"
#include "workorderinuse.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <ostream>

namespace {

// Makes the result database refuse every recognition row, as a full disk does.
const QString kFullResultTable = QStringLiteral(
    "create trigger full before insert on kztable begin select raise(abort, 'database or disk is full'); end");

// Generous: the machine is shared.
constexpr int kWaitMs = 15000;

// The settings a test starts with; start-up reads the file before the window is built.
struct Settings
{
    // With a tray available, true starts the window hidden. Without a tray the window is shown all
    // the same.
    bool runBackRnning = false;
    // With a tray available, true turns closing the window into hiding it. Without a tray the
    // close still ends the station.
    bool runBackClosing = false;
    // Start-up writes this to the window title and the title label. Several tests compare against
    // this default.
    QString systitle = QStringLiteral("轮毂识别 测试线");
};

// Runs a real main window on a temporary application directory with test modules in place of the
// real ones. A test first prepares what start-up reads (models, work order, language, tray
// availability), then calls start(), then looks widgets up by object name or text. Timers fire
// only while a test waits through qWaitFor, qWait or eventLoopEnds, so whatever is checked
// straight after start() is the state before the first tick.
class MainWinTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        modules.install(TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
        modules.install(TestModules::kEngine, ModuleEntries::kEngineModule);
        modules.install(TestModules::kDesigner, ModuleEntries::kDesignerModule);
        // The configuration is one object shared by the whole test process. A run state left on by
        // an earlier test would otherwise reach this one.
        hxGlobalConfig::instance()->runState = false;
        // Fixes the answer to whether there is a tray, so that no result depends on the machine.
        // Tests without a tray override it before start().
        TrayAvailability::force(true);
    }

    void TearDown() override
    {
        // The window goes first, while the modules, the application directory and the forced tray
        // answer are still there for its shutdown. The base class clears up after that.
        window.reset();
        // An empty value lifts the override, so the forced answer does not leak into other tests.
        TrayAvailability::force(std::nullopt);
        WidgetTest::TearDown();
    }

    // Models in the library, marked for training (no pictures: nothing is trained).
    void addModels(const QStringList &names) const
    {
        // The user folder is made before the library is opened on the application directory.
        appDir.makeDir(QStringLiteral("user"));
        ModelManager library(appDir.path());
        ASSERT_TRUE(library.initModels());
        for (const QString &name : names) {
            ASSERT_TRUE(library.addModelByName(name)) << name.toStdString();
            library.getModel(name)->setAddTrain(true);
            // The library here is a local object, so the training mark reaches the window only
            // through the saved parameters. Saving must come after setAddTrain, and the whole
            // helper before start().
            ASSERT_TRUE(library.saveModelParam(name));
        }
    }

    void writeSettings(const Settings &settings) const
    {
        // The title goes into the JSON text unescaped, so it must hold no quotation mark or
        // backslash. The port is picked free for each start, which keeps tests running side by
        // side from colliding on the TCP server.
        const QString text =
            QStringLiteral(R"({"runBackRnning": %1, "runBackClosing": %2, "systitle": "%3", "tcpServerPort": %4})")
                .arg(settings.runBackRnning ? "true" : "false", settings.runBackClosing ? "true" : "false",
                     settings.systitle)
                .arg(freeTcpPort());
        appDir.writeFile(QStringLiteral("user/selfdefine.json"), text.toUtf8());
    }

    // Files that start-up reads must be written before this call, since the constructor does the
    // whole start-up. Call it once per test: a second call would build the new window while the
    // old one still exists.
    hxMainWin &start(const Settings &settings = Settings())
    {
        writeSettings(settings);
        window = std::make_unique<hxMainWin>();
        return *window;
    }

    // Needs a started window. It returns null when no child has both that type and that object
    // name, and most callers use the result unchecked, so a renamed widget crashes them instead of
    // failing an expectation.
    template <typename T>
    T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    // The status bar's label once it shows `text`; null when none does within kWaitMs.
    QLabel *statusLabelShowing(const QString &text) const
    {
        // Each poll looks through all labels again, because the status tick rewrites their texts.
        // If several match, the last one wins.
        QLabel *shown = nullptr;
        const bool found = QTest::qWaitFor(
            [&] {
                for (QLabel *label : child<QStatusBar>("statusBar")->findChildren<QLabel *>()) {
                    if (label->text().contains(text))
                        shown = label;
                }
                return shown != nullptr;
            },
            kWaitMs);
        return found ? shown : nullptr;
    }

    // The page of that class, a window of its own.
    static QWidget *topLevel(const char *className)
    {
        // Hidden windows are in this list too, so a page is found before it is first shown. The
        // class name must match exactly; a derived class is not found.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->metaObject()->className() == QByteArray(className))
                return top;
        }
        return nullptr;
    }

    // The About window: a plain window of its own showing the software version.
    static QWidget *aboutWindow()
    {
        // The window is recognised by the version number in its text, so a change of that number
        // must be made here as well.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            const auto *text = top->findChild<QTextEdit *>();
            if (text && text->toPlainText().contains(QStringLiteral("3.0.1.6")))
                return top;
        }
        return nullptr;
    }

    // The text must match exactly. The show/hide entry changes its text with the window's state,
    // so finding it under one text also proves which state the tray menu believes in.
    QAction *trayAction(const QString &text) const
    {
        for (QAction *action : window->findChildren<QAction *>()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // The model names the model table shows, top to bottom.
    QStringList tableRows() const
    {
        const QAbstractItemModel *model = child<QTableView>("tableview_checkstate")->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }

    // Members are destroyed in reverse order, and the modules are installed into this directory.
    // It must therefore stay declared first, to outlive both them and the window.
    TempAppDir appDir;
    InstalledModules modules{appDir};
    std::unique_ptr<hxMainWin> window;
};

// Checks what the constructor alone leaves behind. No event has run yet, so the status labels
// still show their first texts.
TEST_F(MainWinTest, StartUpBuildsTheFormTheViewTheToolBarAndTheStatusBar)
{
    hxMainWin &win = start();

    EXPECT_EQ(win.objectName(), QStringLiteral("hxMainWin"));
    EXPECT_EQ(win.size(), QSize(1025, 707));
    EXPECT_FALSE(win.windowIcon().isNull());
    EXPECT_FALSE(win.isVisible()) << "nothing is shown before initShow";

    auto *view = child<QWidget>("Imageview");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), child<QWidget>("cam_win_1"));

    auto *tabs = child<QTabWidget>("nq_main_tabWidget");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("历史"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("状态信息"));
    EXPECT_EQ(tabs->currentIndex(), 0);

    QStringList toolBar;
    for (QAction *item : child<QToolBar>("mainToolBar")->actions()) {
        // Separators are written as "|" and buttons by their own text. An entry whose widget is
        // not a tool button falls back to the action's text, so the list compared below fixes both
        // order and grouping.
        auto *button = qobject_cast<QToolButton *>(child<QToolBar>("mainToolBar")->widgetForAction(item));
        toolBar.append(item->isSeparator() ? QStringLiteral("|") : button ? button->text() : item->text());
    }
    EXPECT_EQ(toolBar, (QStringList{"型号管理", "定位标定", "检测勾选", "数据查询", "|", "工具", "帮助", "|"}));
    QStringList tools;
    for (QToolButton *button : child<QToolBar>("mainToolBar")->findChildren<QToolButton *>()) {
        if (button->text() == QStringLiteral("工具")) {
            // With InstantPopup a click opens the menu at once; the button has no action of its
            // own to trigger.
            EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
            for (QAction *item : button->menu()->actions())
                tools.append(item->objectName());
        }
    }
    EXPECT_EQ(tools, (QStringList{"actioncamSetting", "actionSystemSeting", "action_ImageCali", "actionalgo",
                                  "action_debug"}));
    EXPECT_FALSE(child<QAction>("action_userManager")->isVisible());

    QStringList statusTexts;
    for (QLabel *label : child<QStatusBar>("statusBar")->findChildren<QLabel *>())
        statusTexts.append(label->text());
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("系统时间")));
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("检测状态")));
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("用户:")));

    EXPECT_EQ(win.windowTitle(), QStringLiteral("轮毂识别 测试线"));
    EXPECT_EQ(child<QLabel>("m_winTitle")->text(), QStringLiteral("轮毂识别 测试线"));
}

// Only hidden top-level windows are counted. A page built twice gives 2, while one embedded in the
// main window or already shown gives 0, and both fail.
TEST_F(MainWinTest, StartUpBuildsThePagesOnceAsWindowsOfTheirOwn)
{
    start();
    QStringList pages;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != window.get() && !top->isVisible())
            pages.append(QString::fromLatin1(top->metaObject()->className()));
    }
    for (const char *page : {"QWorkMgrUI", "QModelMgrDlg", "QDebugDlg", "hxSystemConfigUI", "QCamSettingDlg",
                             "hxImageCaliUI", "QAlgParamDlg"})
        EXPECT_EQ(pages.count(QLatin1String(page)), 1) << page;
}

// One row of the model table test. The label counts the work order's models and, in brackets, the
// library's trained ones, both without the NG entry.
struct WorkOrderCase
{
    const char *description;
    QStringList library;
    QStringList workOrder;
    QStringList rows;
    QString countLabel;
};

// GoogleTest finds this overload through the parameter's namespace and prints the description for
// a failing case instead of the object's bytes.
void PrintTo(const WorkOrderCase &c, std::ostream *os)
{
    *os << c.description;
}

class MainWinModelTable : public MainWinTest, public ::testing::WithParamInterface<WorkOrderCase>
{
};

// The work-order file is left out altogether when the case has none, so that case covers a missing
// file and not an empty list.
TEST_P(MainWinModelTable, ListsTheWorkOrderInUseFollowedByNoModel)
{
    const WorkOrderCase &c = GetParam();
    addModels(c.library);
    if (!c.workOrder.isEmpty())
        writeWorkOrderInUse(c.workOrder);
    start();
    EXPECT_EQ(tableRows(), c.rows);
    EXPECT_EQ(child<QLabel>("main_showWorkLabel")->text(), c.countLabel);
}

// In the first case the library holds three models and the order names two, giving 2(3). The rows
// follow the work order, B7 before A12, and not the library, with NG added last.
INSTANTIATE_TEST_SUITE_P(
    WorkOrders, MainWinModelTable,
    ::testing::Values(WorkOrderCase{"two models of three", {"A12", "B7", "C3"}, {"B7", "A12"}, {"B7", "A12", "NG"},
                                    "正在检测型号数:2(3)"},
                      WorkOrderCase{"no work order: NG alone", {"A12"}, {}, {"NG"}, "正在检测型号数:0(1)"},
                      WorkOrderCase{"an empty library: its NG entry alone is trained", {}, {}, {"NG"},
                                    "正在检测型号数:0(0)"}));

// A damaged work-order file used to reach only the log and the database: every hub came out NG.
TEST_F(MainWinTest, ADamagedWorkOrderFileIsShownToTheOperatorOnceTheStationRuns)
{
    addModels({QStringLiteral("A12")});
    // This is valid JSON, but an array of numbers, so it is the content that is refused and not
    // the syntax.
    appDir.writeFile(QStringLiteral("user/WorkManager.json"), "[1,2,3]");
    ScopedOperatorDialogs dialogs;
    start();
    // No event has run since the constructor returned, so a message here could only have come from
    // inside it.
    EXPECT_TRUE(dialogs.script().messages.isEmpty()) << "start-up is not held up by the notice";

    ASSERT_TRUE(QTest::qWaitFor([&dialogs] { return !dialogs.script().messages.isEmpty(); }, kWaitMs));
    // Leaves time for a second notice to turn up, so that the count of one below means something.
    QTest::qWait(100);
    ASSERT_EQ(dialogs.script().messages.size(), 1);
    EXPECT_TRUE(dialogs.script().messages.front().contains(QStringLiteral("WorkManager.json.bad-")))
        << dialogs.script().messages.front().toStdString();
    // A12 is in the library, but without a readable work order it is not listed for detection.
    EXPECT_EQ(tableRows(), QStringList{QStringLiteral("NG")});
}

// Results the database did not take were dropped while only the log said so.
TEST_F(MainWinTest, ResultsWaitingForTheDatabaseAreShownOnTheStateLabelAndOnceInTheDetectionLog)
{
    hxMainWin &win = start();
    // SQLite accepts a trigger only on an existing table, so the database is probed after start-up
    // and not prepared before it.
    const SqliteProbe probe(appDir.filePath(QStringLiteral("wheelhubkz.db")));
    probe.exec(kFullResultTable);
    Result2Ui result;
    result.modeName = QStringLiteral("A12");
    win.wheelCtrl()->saveResult(&result);
    QLabel *state = statusLabelShowing(QStringLiteral("条结果未存入数据库"));
    ASSERT_NE(state, nullptr);
    // Detection switches itself on three seconds after start-up, which may fall before or after
    // this check. Either state is therefore accepted, as long as it stands at the front of the
    // text.
    EXPECT_TRUE(state->text().startsWith(QStringLiteral("已停止检测...")) || state->text().startsWith(QStringLiteral("检测中...")))
        << "the detection state comes first: " << state->text().toStdString();
    EXPECT_TRUE(state->styleSheet().contains(QStringLiteral("orange")));
    const auto *log = child<QTextBrowser>("main_textBrowser");
    const QString line = QStringLiteral("结果未能存入数据库");
    EXPECT_EQ(log->toPlainText().count(line), 1);

    // A second row and more ticks in the same run add no line.
    win.wheelCtrl()->saveResult(&result);
    ASSERT_TRUE(QTest::qWaitFor([state] { return state->text().contains(QStringLiteral("2 条结果未存入数据库")); },
                                kWaitMs))
        << state->text().toStdString();
    EXPECT_EQ(log->toPlainText().count(line), 1);

    // Once the trigger is gone the insert can succeed. No further result is saved, so the waiting
    // rows have to be stored by the station's own retry.
    probe.exec(QStringLiteral("drop trigger full"));
    ASSERT_TRUE(QTest::qWaitFor([state] { return !state->text().contains(QStringLiteral("未存入数据库")); }, 60000))
        << state->text().toStdString();
    EXPECT_FALSE(state->styleSheet().contains(QStringLiteral("orange")));
    // Both rows arrived exactly once: none was lost while waiting and none was stored twice by the
    // retries.
    EXPECT_EQ(probe.count(QStringLiteral("kztable")), 2);
    EXPECT_EQ(log->toPlainText().count(line), 1);
}

// A full queue of waiting results dropped its oldest while the label only showed it full.
TEST_F(MainWinTest, ResultsDroppedFromAFullQueueAreShownOnTheStateLabelAndOnceInTheDetectionLog)
{
    hxMainWin &win = start();
    const SqliteProbe probe(appDir.filePath(QStringLiteral("wheelhubkz.db")));
    probe.exec(kFullResultTable);
    // With room for one row, three saves play out like this: the first waits, the second pushes
    // out the first, and the third pushes out the second. That leaves 1 waiting and 2 dropped.
    win.wheelCtrl()->detectDB()->setUnstoredRowLimit(1);
    Result2Ui result;
    result.modeName = QStringLiteral("A12");
    for (int i = 0; i < 3; ++i)
        win.wheelCtrl()->saveResult(&result);
    QLabel *state = statusLabelShowing(QStringLiteral("2 条结果已丢弃"));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->text().contains(QStringLiteral("1 条结果未存入数据库"))) << state->text().toStdString();
    const auto *log = child<QTextBrowser>("main_textBrowser");
    const QString line = QStringLiteral("最早的结果被丢弃");
    EXPECT_EQ(log->toPlainText().count(line), 1);

    // A fourth result pushes out the third, so 3 are dropped and still 1 waits.
    win.wheelCtrl()->saveResult(&result);
    ASSERT_TRUE(QTest::qWaitFor([state] { return state->text().contains(QStringLiteral("3 条结果已丢弃")); },
                                kWaitMs))
        << state->text().toStdString();
    EXPECT_EQ(log->toPlainText().count(line), 1) << "one line for the run";

    probe.exec(QStringLiteral("drop trigger full"));
    ASSERT_TRUE(QTest::qWaitFor([state] { return !state->text().contains(QStringLiteral("丢弃")); }, 60000))
        << state->text().toStdString();
    // Only the newest of the four results is stored; the three dropped ones do not come back.
    EXPECT_EQ(probe.count(QStringLiteral("kztable")), 1);
}

// The archive holds a single day, which is therefore its newest. The finished picture lies in the
// same folder as the leftover, so a clean-up that emptied the folder would fail here.
TEST_F(MainWinTest, StartUpRemovesTheHalfWrittenPicturesOfTheArchivesNewestDay)
{
    const QString leftover = QStringLiteral("Data/2024-05-06/Good/Source/A12/A12_1.png.AbC123.part");
    const QString picture = QStringLiteral("Data/2024-05-06/Good/Source/A12/A12_2.png");
    appDir.writeFile(leftover, "");
    appDir.writeFile(picture, "a picture");
    start();
    EXPECT_FALSE(QFile::exists(appDir.filePath(leftover)));
    EXPECT_TRUE(QFile::exists(appDir.filePath(picture)));
}

TEST_F(MainWinTest, DetectionSwitchesOnThreeSecondsAfterStartUp)
{
    QElapsedTimer clock;
    // Started before the window is built, so the measured time includes construction. The check
    // below is a lower bound only; kWaitMs is the upper one.
    clock.start();
    start();
    auto *button = child<QPushButton>("btn_start_detect");
    EXPECT_EQ(button->text(), QStringLiteral("开始检测"));
    EXPECT_FALSE(hxGlobalConfig::instance()->runState);

    ASSERT_TRUE(QTest::qWaitFor([] { return hxGlobalConfig::instance()->runState; }, kWaitMs));
    EXPECT_GE(clock.elapsed(), 3000);
    EXPECT_EQ(button->text(), QStringLiteral("停止检测"));
}

TEST_F(MainWinTest, FirstStatusTickShowsOneSecondOfRunTimeTheStateAndTheUser)
{
    start();
    QLabel *time = nullptr;
    QLabel *state = nullptr;
    QLabel *user = nullptr;
    // The labels are told apart by their first texts, which the first tick replaces. The pointers
    // must be collected before any event runs.
    for (QLabel *label : child<QStatusBar>("statusBar")->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("系统时间"))
            time = label;
        else if (label->text() == QStringLiteral("检测状态"))
            state = label;
        else if (label->text() == QStringLiteral("用户:"))
            user = label;
    }
    ASSERT_TRUE(time && state && user);

    // Another timer's event touches nothing.
    QTimerEvent foreign(0x7fff);
    // sendEvent delivers at once, so the window has already handled the event when the next line
    // compares the text.
    QCoreApplication::sendEvent(window.get(), &foreign);
    EXPECT_EQ(time->text(), QStringLiteral("系统时间"));

    // The wait ends as soon as the text changes, which catches the first tick: one second of run
    // time, before the three seconds after which detection starts. Hence the red stopped state
    // below.
    ASSERT_TRUE(QTest::qWaitFor([time] { return time->text() != QStringLiteral("系统时间"); }, kWaitMs));
    EXPECT_TRUE(time->text().endsWith(QStringLiteral("  运行时长: 0分1秒"))) << time->text().toStdString();
    EXPECT_EQ(time->styleSheet(), QStringLiteral("font: 14px;"));
    EXPECT_EQ(state->text(), QStringLiteral("已停止检测..."));
    EXPECT_EQ(state->styleSheet(), QStringLiteral("font: bold 14px;background-color: red;"));
    EXPECT_EQ(user->text(), QStringLiteral("未登录"));
}

// One start-up: the setting and the tray's availability go in, the visibility of the window and of
// the tray icon come out.
struct ShowCase
{
    const char *description;
    bool runBackRnning;
    bool trayAvailable;
    bool windowShown;
    bool trayShown;
};

void PrintTo(const ShowCase &c, std::ostream *os)
{
    *os << c.description;
}

class MainWinInitialShow : public MainWinTest, public ::testing::WithParamInterface<ShowCase>
{
};

TEST_P(MainWinInitialShow, ShowsTheWindowOrKeepsItInTheTray)
{
    const ShowCase &c = GetParam();
    // Overrides the answer from SetUp, and has to come before start() because the tray is set up
    // during construction.
    TrayAvailability::force(c.trayAvailable);
    Settings settings;
    settings.runBackRnning = c.runBackRnning;
    hxMainWin &win = start(settings);

    win.showOnStart();
    EXPECT_EQ(win.isVisible(), c.windowShown);
    EXPECT_EQ(window->findChild<QSystemTrayIcon *>()->isVisible(), c.trayShown);
    // The entry names what a click would do: go to the background while the window is shown, show
    // the window while it is hidden.
    EXPECT_NE(trayAction(c.windowShown ? QStringLiteral("后台运行") : QStringLiteral("显示界面")), nullptr);
}

// The third case is the one where the setting gives way: a window hidden without a tray icon would
// leave the operator no entry to bring it back.
INSTANTIATE_TEST_SUITE_P(
    Settings, MainWinInitialShow,
    ::testing::Values(ShowCase{"in the foreground", false, true, true, true},
                      ShowCase{"in the background, into the tray", true, true, false, true},
                      ShowCase{"in the background without a tray: shown", true, false, true, false},
                      ShowCase{"in the foreground without a tray", false, false, true, false}));

// The two pages are windows of their own, so hiding the main window would not by itself be proof
// that they went too. Each is opened and checked separately.
TEST_F(MainWinTest, TrayEntryHidesTheWindowWithItsOpenPagesAndShowsTheWindowAlone)
{
    hxMainWin &win = start();
    win.showOnStart();
    QWidget *about = aboutWindow();
    ASSERT_NE(about, nullptr);
    about->show();
    QWidget *debug = topLevel("QDebugDlg");
    ASSERT_NE(debug, nullptr);
    debug->show();

    // The same action serves both directions and only its text changes, so one pointer is enough
    // for both triggers.
    QAction *entry = trayAction(QStringLiteral("后台运行"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_FALSE(win.isVisible());
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(debug->isVisible());
    EXPECT_EQ(entry->text(), QStringLiteral("显示界面"));

    entry->trigger();
    EXPECT_TRUE(win.isVisible());
    EXPECT_FALSE(about->isVisible()) << "pages that were hidden stay hidden";
    EXPECT_FALSE(debug->isVisible());
    EXPECT_EQ(entry->text(), QStringLiteral("后台运行"));
}

TEST_F(MainWinTest, DoubleClickOnTheTrayShowsTheWindowAndASingleClickDoesNothing)
{
    Settings settings;
    // Starts hidden in the tray, so that a visible window can only come from the click.
    settings.runBackRnning = true;
    hxMainWin &win = start(settings);
    win.showOnStart();
    auto *tray = window->findChild<QSystemTrayIcon *>();

    // Trigger is Qt's reason for a single click. Emitting the signal stands in for the mouse,
    // which the tests cannot use on a tray icon.
    emit tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(win.isVisible());
    emit tray->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(win.isVisible());
    EXPECT_NE(trayAction(QStringLiteral("后台运行")), nullptr);
}

TEST_F(MainWinTest, CloseHidesIntoTheTrayUntilTheTraysQuitEndsTheEventLoop)
{
    Settings settings;
    settings.runBackClosing = true;
    hxMainWin &win = start(settings);
    win.showOnStart();

    // close() returns false when the close event was ignored, which separates hiding from a real
    // close.
    EXPECT_FALSE(win.close()) << "the close is ignored";
    EXPECT_FALSE(win.isVisible());
    EXPECT_NE(trayAction(QStringLiteral("显示界面")), nullptr);
    EXPECT_FALSE(eventLoopEnds(300)) << "hiding into the tray does not end the station";

    // Quit has to get past the setting that turns a close into hiding. The window is already
    // hidden here, so ending the loop cannot depend on a visible window being closed.
    trayAction(QStringLiteral("退出"))->trigger();
    EXPECT_FALSE(win.isVisible());
    EXPECT_TRUE(eventLoopEnds(kWaitMs));
}

TEST_F(MainWinTest, WithoutATrayCloseEndsTheStationEvenWhenItShouldHide)
{
    // The setting still asks for hiding, but with no tray the close is accepted and the event loop
    // ends.
    TrayAvailability::force(false);
    Settings settings;
    settings.runBackClosing = true;
    hxMainWin &win = start(settings);
    win.showOnStart();

    EXPECT_TRUE(win.close());
    EXPECT_TRUE(eventLoopEnds(kWaitMs));
}

TEST_F(MainWinTest, AboutWindowHoldsTheFixedValuesAndItsCloseButtonHidesIt)
{
    // The text comes from a static function, so its fixed values are checked before any window
    // exists.
    const QString text = hxMainWin::aboutText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<h1>"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("<p>")), 6);
    // The version lines use the half-width colon and the update line the full-width one. The
    // comparison is exact, so both must stay as they are.
    for (const char *fixed : {"<p>软件版本:3.0.1.6</p>", "<p>算法版本:3.0.1.4</p>", "<p>最后更新时间：2021-10-11</p>",
                              "<p>若需要进一步了解该产品的相关信息，请访问我们的网站:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(fixed))) << fixed;

    start();
    QWidget *about = aboutWindow();
    ASSERT_NE(about, nullptr);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(about->minimumSize(), QSize(500, 300));
    EXPECT_EQ(about->maximumSize(), QSize(500, 300));
    EXPECT_TRUE(about->findChild<QTextEdit *>()->isReadOnly());
    about->show();
    about->findChild<QPushButton *>()->click();
    EXPECT_FALSE(about->isVisible());
}

// An empty title is taken as it is, with no default put in its place.
TEST_F(MainWinTest, EmptySystemTitleGivesAnEmptyTitleLabelAndTrayToolTip)
{
    Settings settings;
    settings.systitle.clear();
    hxMainWin &win = start(settings);
    EXPECT_TRUE(win.windowTitle().isEmpty());
    EXPECT_TRUE(child<QLabel>("m_winTitle")->text().isEmpty());
    EXPECT_TRUE(window->findChild<QSystemTrayIcon *>()->toolTip().isEmpty());

    // The settings page reports its applied settings.
    hxGlobalConfig::instance()->systitle = QStringLiteral("二号线");
    QWidget *settingsPage = topLevel("hxSystemConfigUI");
    ASSERT_NE(settingsPage, nullptr);
    // Raised by name through the meta-object, as the page is known here only as a QWidget. Both
    // objects live in this thread, so the titles are up to date on the next line.
    QMetaObject::invokeMethod(settingsPage, "sgUpdateInfo");
    EXPECT_EQ(win.windowTitle(), QStringLiteral("二号线"));
    EXPECT_EQ(window->findChild<QSystemTrayIcon *>()->toolTip(), QStringLiteral("二号线"));
}

// The length is tested before the new line is added. At 100000 characters the line is appended and
// the log grows past the limit; at 100001 the old text is cleared first and only the new line
// remains.
TEST_F(MainWinTest, DetectionLogKeepsExactlyItsLimitAndClearsOneCharacterMore)
{
    hxMainWin &win = start();
    auto *log = child<QTextBrowser>("main_textBrowser");
    const QString limit(100000, QLatin1Char('a'));

    log->setPlainText(limit);
    emit win.sgShowDetectLog(QStringLiteral("next"));
    EXPECT_EQ(log->toPlainText(), limit + QStringLiteral("\nnext"));

    log->setPlainText(limit + QLatin1Char('a'));
    emit win.sgShowDetectLog(QStringLiteral("next"));
    EXPECT_EQ(log->toPlainText(), QStringLiteral("next"));
}

TEST_F(MainWinTest, StartButtonFlashLastsOnePeriodAndARefusalMeanwhileChangesNothing)
{
    hxMainWin &win = start();
    auto *button = child<QPushButton>("btn_start_detect");
    const QString flash = QStringLiteral("font: bold 14px;background-color: rgb(210, 255, 44);");

    win.flashStartButton();
    EXPECT_EQ(button->styleSheet(), flash);
    // A refusal while the button is still coloured. If it started a second timer, the colour could
    // return after the first period.
    win.flashStartButton();
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->styleSheet().isEmpty(); }, kWaitMs));
    // Another period: the refusal during the flash left no timer that paints it again.
    QTest::qWait(700);
    EXPECT_TRUE(button->styleSheet().isEmpty());

    win.flashStartButton();
    EXPECT_EQ(button->styleSheet(), flash) << "a later refusal flashes again";
}

// The boundary lies between 4 and 5. The last value, 0, comes after a visible state, so it also
// shows that the action is hidden again.
TEST_F(MainWinTest, UserManagerActionIsVisibleForAdministratorsOnly)
{
    hxMainWin &win = start();
    auto *userManager = child<QAction>("action_userManager");
    for (const auto &[level, visible] : {std::pair{4, false}, {5, true}, {9, true}, {0, false}}) {
        SCOPED_TRACE(level);
        win.setUserManagerVisible(level);
        EXPECT_EQ(userManager->isVisible(), visible);
    }
}

TEST_F(MainWinTest, LanguageChangeAppliesTheFormTextsAgain)
{
    hxMainWin &win = start();
    // Sets a text other than the form's own, so that the change back can be seen.
    child<QPushButton>("btn_start_detect")->setText(QStringLiteral("停止检测"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&win, &change);
    EXPECT_EQ(child<QPushButton>("btn_start_detect")->text(), QStringLiteral("开始检测"));
    // Applying the form texts also overwrites what start-up wrote, here the title. Whoever changes
    // the language later has to write such texts again.
    EXPECT_TRUE(child<QLabel>("m_winTitle")->text().isEmpty());
    EXPECT_EQ(child<QLabel>("main_lb_res_okng")->text(), QStringLiteral("None"));
}

// The data controller goes after the modules' threads (they call it) and before the core-control
// instance (it stores what they handed over).
TEST_F(MainWinTest, ShutdownStopsTheModulesThreadsBeforeTheCoreCtrlInstanceGoes)
{
    start();
    // The connection is made before the window is released. The entry then lands in the same
    // journal as the modules' own, which makes the order across them comparable.
    QObject::connect(window->wheelCtrl(), &QObject::destroyed, [] { journal(QStringLiteral("data controller destroyed")); });
    // Remembers how many entries start-up wrote, so that only those of the shutdown are compared.
    const int started = modules.journal().size();
    window.reset();
    EXPECT_EQ(modules.journal().mid(started),
              (QStringList{QStringLiteral("hxCoreCtrl shutdown"), QStringLiteral("hxdesigner destroyed"),
                           QStringLiteral("hxbengine destroyed"), QStringLiteral("data controller destroyed"),
                           QStringLiteral("hxCoreCtrl destroyed")}));
}

// One start with a stored language, and the texts expected from three places: the form, the tray
// menu and the About window.
struct LanguageCase
{
    const char *description;
    QByteArray languageFile; // plendrist.ini of the application directory; empty: none
    QString startButton;
    // Built before the form and never translated again: the language must be in place first.
    QString trayShowEntry;
    QString aboutVersionLabel;
};

void PrintTo(const LanguageCase &c, std::ostream *os)
{
    *os << c.description;
}

class MainWinLanguage : public MainWinTest, public ::testing::WithParamInterface<LanguageCase>
{
};

TEST_P(MainWinLanguage, StartUpInstallsTheStoredLanguageOfTheApplicationDirectory)
{
    // Both catalogues are put in place for every case, each as main.qm in its language's folder,
    // so the stored language alone decides which is used.
    for (const auto &[catalogue, folder] : {std::pair{"mainwin_marked.qm", "Chinese"}, {"mainwin_english.qm", "English"}}) {
        appDir.makeDir(QStringLiteral("language/%1").arg(QLatin1String(folder)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HX_TEST_QM_DIR "/") + QLatin1String(catalogue),
                                appDir.filePath(QStringLiteral("language/%1/main.qm").arg(QLatin1String(folder)))));
    }
    if (!GetParam().languageFile.isEmpty())
        appDir.writeFile(QStringLiteral("plendrist.ini"), GetParam().languageFile);
    start();
    // Delivers what start-up posted. A language change still waiting would be applied here and
    // wipe the title, which the check further down would notice.
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QPushButton>("btn_start_detect")->text(), GetParam().startButton);
    const QSystemTrayIcon *tray = window->findChild<QSystemTrayIcon *>();
    ASSERT_NE(tray, nullptr);
    ASSERT_FALSE(tray->contextMenu()->actions().isEmpty());
    EXPECT_EQ(tray->contextMenu()->actions().first()->text(), GetParam().trayShowEntry);
    ASSERT_NE(aboutWindow(), nullptr);
    EXPECT_TRUE(aboutWindow()->findChild<QTextEdit *>()->toPlainText().contains(GetParam().aboutVersionLabel + ":3.0.1.6"))
        << aboutWindow()->findChild<QTextEdit *>()->toPlainText().toStdString();
    // The language was in place before the title and the model count were written.
    EXPECT_EQ(window->windowTitle(), Settings().systitle);
    EXPECT_TRUE(child<QLabel>("main_showWorkLabel")->text().startsWith(QStringLiteral("正在检测型号数:")));
}

// The Chinese catalogue marks its texts, because the source texts are Chinese too and an unmarked
// one would not show whether a translation was loaded. For Klingon no folder exists, so the
// unmarked texts must appear.
INSTANTIATE_TEST_SUITE_P(
    Languages, MainWinLanguage,
    ::testing::Values(LanguageCase{"no language file: Chinese", {}, QStringLiteral("开始检测（已翻译）"),
                                   QStringLiteral("后台运行（已翻译）"), QStringLiteral("软件版本（已翻译）")},
                      LanguageCase{"English stored", "[General]\nlanguage=English\n", QStringLiteral("Start detection"),
                                   QStringLiteral("Run in background"), QStringLiteral("Software version")},
                      LanguageCase{"a language without a folder: the source texts", "[General]\nlanguage=Klingon\n",
                                   QStringLiteral("开始检测"), QStringLiteral("后台运行"), QStringLiteral("软件版本")}));

TEST_F(MainWinTest, HostFacingObjectShowsTheWindowAndItsDeletionShutsTheStationDown)
{
    // The station is created through the exported functions and not by start(), so the settings
    // are written by hand and the fixture's window stays empty.
    writeSettings(Settings());
    // Deleting null is accepted, even before any station was created.
    MainWidget_Delete(nullptr);

    IMainWidget *station = MainWidget_Create();
    ASSERT_NE(station, nullptr);
    // The cast to a reference throws if the object is of another class, which fails the test
    // instead of going on with a null pointer.
    hxMainWin &win = dynamic_cast<hxMain &>(*station).mainWindow();
    EXPECT_EQ(win.parent(), nullptr);
    station->initShow();
    EXPECT_TRUE(win.isVisible());

    bool deferredDeleted = false;
    auto *deferred = new QObject;
    QObject::connect(deferred, &QObject::destroyed, [&deferredDeleted] { deferredDeleted = true; });
    // Qt deletes this object only when its deferred-delete event is sent. No event loop runs in
    // this test from here on, so only MainWidget_Delete can send it.
    deferred->deleteLater();
    const int started = modules.journal().size();
    MainWidget_Delete(station);
    EXPECT_TRUE(deferredDeleted) << "deferred deletes are sent before MainWidget_Delete returns";
    // The core-control instance is the last to go on this path as well, as when the window is
    // destroyed directly.
    EXPECT_EQ(modules.journal().mid(started).last(), QStringLiteral("hxCoreCtrl destroyed"));
}

// Neither initShow nor an event loop runs in between, so no timer has fired and detection has
// never started. The modules must still be shut down.
TEST_F(MainWinTest, DeletionRightAfterCreationShutsDownCleanly)
{
    writeSettings(Settings());
    IMainWidget *station = MainWidget_Create();
    MainWidget_Delete(station);
    EXPECT_TRUE(modules.journal().contains(QStringLiteral("hxCoreCtrl shutdown")));
}

} // namespace
