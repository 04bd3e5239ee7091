// The road of one detection through the main window, started as the host starts it in
// temporary application directories: with the test modules for the switch, the trigger, the
// parameter map and the further slots, and with the core-control, positioning-engine and
// designer stand-ins on synthetic hubs for whole detections.
#include "detectionstation.h"
#include "hxmatimage.h"
#include "modelfolders.h"
#include "qmodelmgrdlg.h"
#include "trainedmodels.h"
#include "fixedclock.h"
#include "hxglobalconfig.h"
#include "hxglobaldata.h"
#include "hxmain.h"
#include "hxmainwin.h"
#include "iwheelctrl.h"
#include "iwheelmodel.h"
#include "mainwidgetexports.h"
#include "modelmanager.h"
#include "moduleentries.h"
#include "moduletest.h"
#include "pixmapitem.h"
#include "qalgparamdlg.h"
#include "qcamsettingdlg.h"
#include "qdebugdlg.h"
#include "qpixmapview.h"
#include "qpulpewidget.h"
#include "qtmessageguard.h"
#include "qworkmgrctrl.h"
#include "resultrecords.h"
#include "roiimgviewer.h"
#include "operatordialogs.h"
#include "scriptedoperatordialogs.h"
#include "sqliteprobe.h"
#include "synthetichub.h"
#include "valvehubs.h"
#include "wheelmodel.h"
#include "widgettestkit.h"
#include "workitem.h"

#include <opencv2/core.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <cfloat>
#include <cmath>
#include <memory>
#include <ostream>

namespace {

// Generous: the machine is shared, and the sanitizer run is slow.
constexpr int kWaitMs = 60000;

// The millisecond part is not zero on purpose. It ends up in file names both as "10-15-30 123" and
// as "101530123", so a name that dropped or rounded it would fail the path checks.
const QDateTime kWhen(QDate(2024, 5, 6), QTime(10, 15, 30, 123));

// The main window in a temporary application directory. Nothing is loaded before start().
class DetectionTest : public WidgetTest
{
protected:
    // The configuration is one instance for the whole process, so whatever an earlier test left in
    // it is still there. The switch and both counters are put back here, after the base set-up and
    // before a window exists.
    void SetUp() override
    {
        WidgetTest::SetUp();
        setup.setFreeLinePort();
        hxGlobalConfig *config = hxGlobalConfig::instance();
        config->runState = false;
        // Counted since the program started, never stored.
        config->totalCount = 0;
        config->ngCount = 0;
    }

    // The window goes first, while the base fixture and the temporary directory are still in
    // place. Left to the member destructors, it would be destroyed only after the base TearDown
    // had run.
    void TearDown() override
    {
        window.reset();
        WidgetTest::TearDown();
    }

    // To be called before start(), since the modules have to lie in the application directory when
    // the window is built.
    void installTestModules() const
    {
        modules.install(TestModules::kCoreCtrl, ModuleEntries::kCoreCtrlModule);
        modules.install(TestModules::kEngine, ModuleEntries::kEngineModule);
        modules.install(TestModules::kDesigner, ModuleEntries::kDesignerModule);
    }

    // Starts the station with detection on (as three seconds after start-up).
    hxMainWin &start()
    {
        window = std::make_unique<hxMainWin>();
        // Set after the constructor, so detection is on whatever the start-up left in the switch.
        // A test that wants it off has to clear it after start().
        hxGlobalConfig::instance()->runState = true;
        return *window;
    }

    template <typename T>
    T *child(const char *name) const
    {
        // The search goes through the whole tree below the window. A missing name is recorded as a
        // failure but still returns null, and callers that dereference the result at once, such as
        // text(), rely on the name being right.
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString text(const char *label) const { return child<QLabel>(label)->text(); }

    QStringList logLines() const
    {
        // Skipping empty parts makes an empty log an empty list. Without it, splitting the empty
        // text would give one empty line, and checks on the exact list of lines would be off by
        // one.
        return child<QTextBrowser>("main_textBrowser")->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until `count` positioning results have been logged (the last step of a detection).
    bool detectionsLogged(int count) const
    {
        // The wait runs the event loop, which is what lets queued results reach the window at all.
        // The count is of all result lines in the log since the window started, not of those added
        // since the call.
        return QTest::qWaitFor([&] { return logLines().filter(QStringLiteral("识别结果")).size() >= count; }, kWaitMs);
    }

    SqliteProbe database() const { return SqliteProbe(appDir.filePath(QStringLiteral("wheelhubkz.db"))); }

    // The journal's parameter maps, in order.
    QList<QVariantMap> parameterMaps() const
    {
        // A journal line is the mark followed by one JSON object: the mark is cut off by its
        // length and the rest parsed. Other lines are skipped, so the size of the list is the
        // number of parameter maps handed over.
        QList<QVariantMap> maps;
        const QString mark = QStringLiteral("hxCoreCtrl parameters ");
        for (const QString &line : modules.journal()) {
            if (line.startsWith(mark))
                maps.append(QJsonDocument::fromJson(line.mid(mark.size()).toUtf8()).object().toVariantMap());
        }
        return maps;
    }

    // Goes through the window, so it may only be used after start().
    ModelManager &library() const { return *window->wheelCtrl()->modelManager(); }

    // A page the station made without parent.
    template <typename Page>
    static Page *page()
    {
        // Pages without a parent are not found by child(), which searches below the main window;
        // they are looked up among the application's top-level widgets. The first one of the type
        // is taken. If there is none, the test is marked failed and null returned.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<Page *>(top))
                return found;
        }
        ADD_FAILURE() << "no such page";
        return nullptr;
    }

    // `relative` starts with a slash, as it is joined to the archive root without one. The call
    // polls, because a picture may reach the disk after the result has been logged; false means it
    // never came within the time limit.
    bool archived(const QString &relative) const
    {
        return QTest::qWaitFor([&] { return QFileInfo::exists(setup.archiveRoot() + relative); }, kWaitMs);
    }

    // The order of these members matters: the modules and the station set-up are built on the
    // directory, so it has to come first, and it is destroyed last, after everything that uses it.
    TempAppDir appDir;
    InstalledModules modules{appDir};
    StationSetup setup{appDir};
    std::unique_ptr<hxMainWin> window;
};

// ---- With the test modules ------------------------------------------------------------

TEST_F(DetectionTest, StartButtonSwitchesDetectionWithItsTextAndLogRow)
{
    installTestModules();
    hxMainWin &win = start();
    hxGlobalConfig *config = hxGlobalConfig::instance();
    // start() switched detection on; it is switched off again so that the first click below is the
    // one that starts it.
    config->runState = false;
    auto *button = child<QPushButton>("btn_start_detect");
    // The button names what the next click will do, so it reads "停止检测" while detection runs. The
    // third press repeats the first, to show that stopping leaves the button able to start again.
    const struct
    {
        const char *text;
        const char *logRow;
        bool running;
    } presses[] = {
        {"停止检测", "按下了开始检测按钮，检测功能开启", true},
        {"开始检测", "按下了停止检测按钮，检测功能关闭", false},
        {"停止检测", "按下了开始检测按钮，检测功能开启", true},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.logRow);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(button->text(), QString::fromUtf8(press.text));
        EXPECT_EQ(config->runState, press.running);
        EXPECT_EQ(config->detectStarted, press.running);
        // Read afresh after each press and compared by the last row. Together with the total of
        // three at the end this proves one row per press, none missing and none doubled.
        const QList<QVariantList> rows = database().rows(QStringLiteral("select message, class from warningtable"));
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last(), (QVariantList{QString::fromUtf8(press.logRow), QStringLiteral("4")}));
    }
    EXPECT_EQ(database().count(QStringLiteral("warningtable")), 3);
    Q_UNUSED(win)
}

TEST_F(DetectionTest, ClearButtonAsksAndLogsTheOperatorsYesButClearsNothing)
{
    installTestModules();
    hxMainWin &win = start();
    // The name is expected as the prefix of the log row below. It lives in a process-wide object,
    // hence the clear() at the end: the server-state test counts on nobody being logged in.
    hxGlobalData::instance()->userName = QStringLiteral("张工");
    ScopedOperatorDialogs dialogs;
    ScriptedOperatorDialogs::Script &script = dialogs.script();
    // Answers are used in order: the first click is refused, the second confirmed.
    script.questionAnswers = {false, true};
    // The test makes its own button and ties it to the window's common click slot. The slot takes
    // no argument, so the object name is what identifies the button.
    QPushButton clear;
    clear.setObjectName(QStringLiteral("btn_clear_data"));
    QObject::connect(&clear, SIGNAL(clicked()), &win, SLOT(onButtonClicked()));

    clear.click();
    EXPECT_EQ(database().count(QStringLiteral("warningtable")), 0) << "cancelled";
    clear.click();
    // Exactly one row after two clicks: the refused one left no trace. Its class is 5, where the
    // detection switch writes 4.
    EXPECT_EQ(database().rows(QStringLiteral("select message, class from warningtable")),
              (QList<QVariantList>{{QStringLiteral("张工:按下了清零按钮，数据全部清零"), QStringLiteral("5")}}));
    ASSERT_EQ(script.questions.size(), 2);
    const IOperatorDialogs::Question &asked = script.questions.first();
    EXPECT_EQ(asked.kind, IOperatorDialogs::MessageKind::Warning);
    EXPECT_EQ(asked.title, QStringLiteral("提示"));
    EXPECT_EQ(asked.text, QStringLiteral("将清空所有数据"));
    EXPECT_TRUE(asked.withCancel);
    EXPECT_EQ(asked.okText, QStringLiteral("确定"));
    EXPECT_EQ(asked.cancelText, QStringLiteral("取消"));
    hxGlobalData::instance()->userName.clear();
}

TEST_F(DetectionTest, TriggerWhileStoppedLogsTheRefusalAndTriggersNothing)
{
    installTestModules();
    hxMainWin &win = start();
    // Has to follow start(), which turns the switch on.
    hxGlobalConfig::instance()->runState = false;
    win.onTriggerCam();
    // The whole log is compared, not searched, so an additional line would fail as well. The three
    // checks after it follow the trigger further: no camera call, no parameter map and no stored
    // result.
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("当前为停止检测状态,请按下开始检测再触发相机拍照")});
    EXPECT_TRUE(modules.journal().filter(QStringLiteral("triggerCameras")).isEmpty());
    EXPECT_TRUE(parameterMaps().isEmpty());
    EXPECT_EQ(database().count(QStringLiteral("valueTable")), 0);
}

TEST_F(DetectionTest, TriggerWhileRunningTriggersTheWholeCameraList)
{
    installTestModules();
    hxMainWin &win = start();
    win.onTriggerCam();
    // One call carries both cameras, joined by a comma; two calls with one camera each would fail
    // here. The parameter map is likewise handed over once per trigger, not once per camera.
    EXPECT_EQ(modules.journal().filter(QStringLiteral("triggerCameras")),
              QStringList{QStringLiteral("hxCoreCtrl triggerCameras cam-1,cam-2")});
    EXPECT_EQ(parameterMaps().size(), 1);
}

// 20,000 triggers in one write were all taken; those the module now refuses have no result,
// and the operator is told how many once, not once per trigger.
TEST_F(DetectionTest, TriggersTheModuleRefusesAreCountedInOneDetectionLogLine)
{
    // The number reappears as "5次" in the expected line, so the two have to be changed together.
    constexpr int kTriggers = 5;
    // Installed in the place of the usual core-control module, with the same entry points, so the
    // window cannot tell the difference until a trigger is refused.
    modules.install(TestModules::kCoreCtrlRefusing, ModuleEntries::kCoreCtrlModule);
    modules.install(TestModules::kEngine, ModuleEntries::kEngineModule);
    modules.install(TestModules::kDesigner, ModuleEntries::kDesignerModule);
    hxMainWin &win = start();
    for (int k = 0; k < kTriggers; ++k)
        win.onTriggerCam();
    // All five triggers reached the module and were refused there; the window did not hold any of
    // them back itself.
    EXPECT_EQ(modules.journal().filter(QStringLiteral("triggerCameras")).size(), kTriggers);
    const auto refusalLines = [&] { return logLines().filter(QStringLiteral("次触发")); };
    // At the first status tick after the burst that saw no further refusal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refusalLines().isEmpty(); }, kWaitMs));
    // Comparing with a list of one proves both halves of the rule: the refusals are added up, and
    // they are reported in a single line.
    EXPECT_EQ(refusalLines(),
              QStringList{QStringLiteral("相机模块拒绝了5次触发（等待的拍照任务已满或相机未运行），这些工件没有检测结果")});
}

TEST_F(DetectionTest, WithoutSavePathAndSwitchesTheArchiveIsTheApplicationDirectoryAndStaysEmpty)
{
    installTestModules();
    // Set before the window is built, so that the time is already fixed for everything that
    // happens from start-up on.
    FixedClock clock{kWhen};
    hxMainWin &win = start();
    win.onTriggerCam();
    // The test module's result names no model.
    ASSERT_TRUE(detectionsLogged(1));
    EXPECT_EQ(hxGlobalConfig::instance()->SaveImgPath, appDir.path());
    // The row names a path although no picture is saved. An unrecognised result has no model
    // folder: the file would lie directly under ValueImg.
    EXPECT_EQ(database().value(QStringLiteral("select ImagePath from valueTable")),
              QVariant(appDir.path() + "/Data/2024-05-06/Error/ValueImg/NG_10-15-30 123.jpeg"))
        << "where the picture would go";
    // Start-up makes the Data folder, but the folder of the day is missing, which shows that the
    // detection wrote nothing below it.
    EXPECT_TRUE(QFileInfo(appDir.filePath(QStringLiteral("Data"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("Data/2024-05-06"))));
}

TEST_F(DetectionTest, ParameterMapCarriesTheSettingsAndAChangeReachesTheNextPicture)
{
    installTestModules();
    hxMainWin &win = start();
    hxGlobalConfig *config = hxGlobalConfig::instance();
    win.onTriggerCam();
    ASSERT_EQ(parameterMaps().size(), 1);
    const QVariantMap first = parameterMaps().first();
    // The map is sorted by key, capitals before small letters, hence this order. As the complete
    // list is compared, a key added to or dropped from the map has to be changed here too.
    EXPECT_EQ(first.keys(), (QStringList{"AppPath", "Circle_ACThres", "Circle_EdgeWidth", "Circle_Polarity",
                                         "IsCutImg", "RatioType", "Threshold", "bEqual", "d2h", "defectList",
                                         "filterSize", "modelMap", "thickness", "useBackground", "useDiameter",
                                         "useThickness"}));
    EXPECT_EQ(first["thickness"].toInt(), 0);
    // Checked twice: against the configuration, to show where the value comes from, and against a
    // literal with a tolerance, to notice a change of the default itself.
    EXPECT_EQ(first["d2h"].toDouble(), double(config->b));
    EXPECT_NEAR(first["d2h"].toDouble(), 0.78624457, 1e-7);
    EXPECT_EQ(first["AppPath"].toString(), appDir.path());
    EXPECT_EQ(first["Threshold"].toInt(), config->algPara.Threshold);
    EXPECT_NE(first["modelMap"].toLongLong(), 0);
    EXPECT_NE(first["defectList"].toLongLong(), 0);

    // The operator applies a new filter size on the algorithm page.
    auto *algorithms = page<QAlgParamDlg>();
    ASSERT_NE(algorithms, nullptr);
    ASSERT_TRUE(showWidget(*algorithms));
    // Derived from the value in the first map, so the two differ whatever the default is, and the
    // second map cannot match without the change having gone through.
    const int filterSize = first["filterSize"].toInt() + 7;
    algorithms->findChild<QSpinBox *>(QStringLiteral("spinBox_filterSize"))->setValue(filterSize);
    // Setting the spin box only edits the page; the click on apply is what hands the value over.
    // The next trigger then builds its map from the changed settings.
    algorithms->findChild<QPushButton *>(QStringLiteral("m_pbApply"))->click();
    win.onTriggerCam();
    ASSERT_EQ(parameterMaps().size(), 2);
    EXPECT_EQ(parameterMaps().last()["filterSize"].toInt(), filterSize);
    algorithms->hide();
}

TEST_F(DetectionTest, EachRecognitionRunClearsThePanelAndShowsItsState)
{
    installTestModules();
    hxMainWin &win = start();
    // Something other than the cleared text, so that "None" further down can only come from the
    // window.
    child<QLabel>("main_lb_res_okng")->setText(QStringLiteral("OK"));
    QStringList states;
    QObject::connect(&win, &hxMainWin::sgShowImgState, [&states](const QString &state) { states.append(state); });
    QSignalSpy newPicture(&win, &hxMainWin::sgGetImg);
    win.onTriggerCam();
    // Checked right after the call, without waiting: the test module delivers its result within
    // the trigger, and both states have been announced in this order by the time it returns.
    EXPECT_EQ(states, (QStringList{QStringLiteral("获得图像,正在计算中..."), QStringLiteral("显示识别结果")}));
    EXPECT_EQ(newPicture.count(), 1);
    EXPECT_EQ(text("main_label_state"), QStringLiteral("显示识别结果"));

    // Sent by hand, without a detection behind it. That isolates the clearing: no result follows
    // which would fill the labels again before they are read.
    emit win.sgGetImg();
    EXPECT_EQ(text("main_value_Result"), QStringLiteral("获取到图像"));
    for (const char *label : {"main_label_angle", "main_value_DetectTime", "main_lb_res_model_time",
                              "main_lb_res_model_id", "main_lb_res_model_score", "main_value_Center_point",
                              "main_value_Score"})
        EXPECT_EQ(text(label), QStringLiteral("-")) << label;
    EXPECT_EQ(text("main_lb_res_okng"), QStringLiteral("None"));
    EXPECT_EQ(child<QLabel>("main_lb_res_okng")->styleSheet(),
              QStringLiteral("background-color: rgb(200, 255, 100);font: 75 24pt \"Consolas\"; "));
    EXPECT_TRUE(child<QLabel>("main_lb_res_model_pic")->pixmap(Qt::ReturnByValue).isNull());
}

struct RunTimeCase
{
    quint64 seconds;
    const char *text;
};

TEST_F(DetectionTest, RunTimeChangesItsFormAtTheHourAndTheDay)
{
    installTestModules();
    const hxMainWin &win = start();
    // The cases sit on both sides of each border. A larger unit appears once it is reached, and
    // the smaller ones then stay even at zero: 3599 gives "59分59秒", 3600 gives "1时0分0秒". 90061 is
    // 86400 + 3600 + 60 + 1, one of each unit.
    for (const RunTimeCase &c : {RunTimeCase{0, "0分0秒"}, {59, "0分59秒"}, {60, "1分0秒"}, {3599, "59分59秒"},
                                 {3600, "1时0分0秒"}, {86399, "23时59分59秒"}, {86400, "1天0时0分0秒"},
                                 {90061, "1天1时1分1秒"}, {10 * 86400 + 7, "10天0时0分7秒"}})
        EXPECT_EQ(win.formatRunTime(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

// One case runs `call` on a window whose models all have detection on, then compares the flags and
// the announcements. NG is not part of `flags`; what happens to it shows only in `announced`.
struct DetectFlagCase
{
    const char *description;
    std::function<void(hxMainWin &)> call;
    QList<bool> flags;     // of A, B, C in key order afterwards
    QStringList announced;  // sgModelChanged(QString)
};

// GoogleTest finds this overload by its name and uses it in test output. Without it a parameter
// would be printed as raw bytes.
void PrintTo(const DetectFlagCase &c, std::ostream *os)
{
    *os << c.description;
}

class DetectFlags : public DetectionTest, public ::testing::WithParamInterface<DetectFlagCase>
{
};

TEST_P(DetectFlags, SlotsChangeTheFlagsOfTheModelsInKeyOrder)
{
    installTestModules();
    hxMainWin &win = start();
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        // Only three models are added, because the library already has NG. In key order that makes
        // A, B, C, NG.
        ASSERT_TRUE(library().addModelByName(name));
        // Everything starts switched on, so that a slot which switches a model off leaves a
        // visible difference.
        library().getModel(name)->setDetect(true);
    }
    library().getModel(QStringLiteral("NG"))->setDetect(true);
    QStringList announced;
    // Connected only after the models were added and switched on, so the list holds nothing but
    // what the slot under test announces. The signal is overloaded, which is why the variant has
    // to be named.
    QObject::connect(win.wheelCtrl(), qOverload<QString>(&IWheelCtrl::sgModelChanged),
                     [&announced](const QString &name) { announced.append(name); });

    GetParam().call(win);

    QList<bool> flags;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        flags.append(library().getModel(name)->isDetect());
    EXPECT_EQ(flags, GetParam().flags);
    EXPECT_EQ(announced, GetParam().announced);
}

// Calls a slot by its name through the meta-object system. The connection is direct, so the slot
// has finished when this returns. Unused arguments stay empty and are ignored by Qt. A failed
// ASSERT leaves only this helper; the calling test goes on.
void invoke(hxMainWin &win, const char *slot, QGenericArgument a = {}, QGenericArgument b = {},
            QGenericArgument c = {})
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&win, slot, Qt::DirectConnection, a, b, c)) << slot;
}

// The index counts from 1 in key order: 1 is A, 3 is C, and 4 is NG because it sorts behind the
// single letters. Both 0 and 5 fall outside, change nothing and announce nothing.
INSTANTIATE_TEST_SUITE_P(
    Slots, DetectFlags,
    ::testing::Values(
        DetectFlagCase{"index 0 changes nothing",
                       [](hxMainWin &w) { invoke(w, "onDetectStateRecv", Q_ARG(int, 0), Q_ARG(int, 0)); },
                       {true, true, true}, {}},
        DetectFlagCase{"index 1 is the first model",
                       [](hxMainWin &w) { invoke(w, "onDetectStateRecv", Q_ARG(int, 1), Q_ARG(int, 0)); },
                       {false, true, true}, {"A"}},
        DetectFlagCase{"index 3 is the third",
                       [](hxMainWin &w) { invoke(w, "onDetectStateRecv", Q_ARG(int, 3), Q_ARG(int, 0)); },
                       {true, true, false}, {"C"}},
        DetectFlagCase{"index 4 is NG, the last in key order",
                       [](hxMainWin &w) { invoke(w, "onDetectStateRecv", Q_ARG(int, 4), Q_ARG(int, 0)); },
                       {true, true, true}, {"NG"}},
        DetectFlagCase{"an index past the models changes nothing",
                       [](hxMainWin &w) { invoke(w, "onDetectStateRecv", Q_ARG(int, 5), Q_ARG(int, 0)); },
                       {true, true, true}, {}},
        DetectFlagCase{"a value other than 0 switches on",
                       [](hxMainWin &w) {
                           // Switched off first, as B is on from the start and switching it on
                           // alone would prove nothing. Each call announces, hence "B" twice, and
                           // 7 counts as on just as 1 would.
                           invoke(w, "onDetectStateRecv", Q_ARG(int, 2), Q_ARG(int, 0));
                           invoke(w, "onDetectStateRecv", Q_ARG(int, 2), Q_ARG(int, 7));
                       },
                       {true, true, true}, {"B", "B"}},
        DetectFlagCase{"the ask switches every model off",
                       [](hxMainWin &w) { invoke(w, "onReadDetectStateASK"); }, {false, false, false},
                       {"A", "B", "C", "NG"}},
        DetectFlagCase{"a model read by name switches on, its index unused",
                       [](hxMainWin &w) {
                           // The ask switches all four off and announces each. Then B comes on by
                           // name although index 99 fits no model, and the unknown name Z adds
                           // nothing even with the valid index 1. The list therefore ends with a
                           // single "B".
                           invoke(w, "onReadDetectStateASK");
                           invoke(w, "onReadDetectState", Q_ARG(int, 99), Q_ARG(QString, QStringLiteral("B")));
                           invoke(w, "onReadDetectState", Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("Z")));
                       },
                       {false, true, false}, {"A", "B", "C", "NG", "B"}}));

TEST_F(DetectionTest, ColouredLogLinesEmptyTheLogOnceAndThenOnlyAppend)
{
    installTestModules();
    hxMainWin &win = start();
    auto *log = child<QTextBrowser>("main_textBrowser");
    // Plain text from before the first coloured message. It is gone afterwards, while "connected"
    // survives the second message: only the first one empties the log.
    log->append(QStringLiteral("earlier"));
    emit win.sgShowMsg(QStringLiteral("connected"), true);
    emit win.sgShowMsg(QStringLiteral("lost"), false);
    EXPECT_EQ(log->toPlainText(), QStringLiteral("connected\nlost"));
    // The log is bounded: beyond this number of blocks Qt drops the oldest ones.
    EXPECT_EQ(log->document()->maximumBlockCount(), 10244);
    // The document counts one closing paragraph mark, so its end is one less than the character
    // count. For "connected\nlost" that is 9 + 1 + 4 = 14 of 15.
    EXPECT_EQ(log->textCursor().position(), log->document()->characterCount() - 1) << "the newest line in view";
    const QTextBlock first = log->document()->firstBlock();
    // The colour is read from the text itself, not from the widget: true gives green and false
    // gives red, each for its own line only.
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(16, 67, 24));
    EXPECT_EQ(first.next().begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
}

TEST_F(DetectionTest, ServerStateIsOneSystemLogRowOfTheUser)
{
    installTestModules();
    hxMainWin &win = start();
    invoke(win, "onServerState", Q_ARG(QString, QStringLiteral("192.168.1.20")), Q_ARG(int, 10100), Q_ARG(bool, true));
    invoke(win, "onServerState", Q_ARG(QString, QStringLiteral("*")), Q_ARG(int, 8), Q_ARG(bool, false));
    // With nobody logged in, "未登录" takes the place of the user name in front of the colon. The
    // flag selects only the last word, opened or closed; the class is 4 both times.
    EXPECT_EQ(database().rows(QStringLiteral("select message, class from warningtable")),
              (QList<QVariantList>{{QStringLiteral("未登录:serverIP 192.168.1.20 port 10100 已打开."), QStringLiteral("4")},
                                   {QStringLiteral("未登录:serverIP * port 8 已关闭."), QStringLiteral("4")}}));
}

TEST_F(DetectionTest, PlcSettingsReceivedPopUpANoticeThatGoesByItself)
{
    installTestModules();
    hxMainWin &win = start();
    invoke(win, "onRecvTrigPara");
    QPulpewidget *notice = nullptr;
    // The notice has no parent, so it can be found only among the top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<QPulpewidget *>(top))
            notice = candidate;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parent(), nullptr);
    QStringList texts;
    // The texts of all labels are joined, so the check does not depend on which label carries the
    // message.
    for (const QLabel *label : notice->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("PLC已收到相关设置参数！")));
    // A QPointer turns null when its object is deleted, which a plain pointer would not show. The
    // wait below keeps the event loop running, so the notice can fade and be deleted.
    QPointer<QPulpewidget> watched(notice);
    ASSERT_TRUE(QTest::qWaitFor([&watched] { return watched.isNull(); }, kWaitMs)) << "deleted once faded out";
}

TEST_F(DetectionTest, PlcAndTriggerSlotsTriggerLikeTheSoftwareTrigger)
{
    installTestModules();
    hxMainWin &win = start();
    // The numbers passed along make no difference to the outcome: each of the two calls leads to
    // one trigger, two in all.
    invoke(win, "onTrigRecv", Q_ARG(int, 9));
    invoke(win, "onPLCTrigerCam", Q_ARG(int, 2));
    EXPECT_EQ(modules.journal().filter(QStringLiteral("triggerCameras")).size(), 2);
}

TEST_F(DetectionTest, AModelLeavingTrainingLeavesEveryWorkOrder)
{
    installTestModules();
    setup.addModels({detectionHub(QStringLiteral("A12")), detectionHub(QStringLiteral("C3"))});
    setup.useWorkOrder({QStringLiteral("A12"), QStringLiteral("C3")});
    hxMainWin &win = start();
    // Makes sure the stored order names the model beforehand; otherwise its absence later would
    // prove nothing.
    ASSERT_TRUE(appDir.readFile(QStringLiteral("user/WorkManager.json")).contains("A12"));
    invoke(win, "modWorkMgr", Q_ARG(QString, QStringLiteral("A12")));
    // Read again straight after the slot, without waiting: the change has to be on disk when the
    // slot returns. The other model shows that the order was trimmed and not emptied.
    const QByteArray stored = appDir.readFile(QStringLiteral("user/WorkManager.json"));
    EXPECT_FALSE(stored.contains("A12"));
    EXPECT_TRUE(stored.contains("C3"));
}

TEST_F(DetectionTest, ShutdownSlotClosesTheWindowsAndSaysTheComputerKeepsRunning)
{
    installTestModules();
    hxMainWin &win = start();
    ASSERT_TRUE(showWidget(win));
    QtMessageGuard messages{{"never watched"}};
    invoke(win, "onShutDownComputer");
    EXPECT_FALSE(win.isVisible());
    EXPECT_TRUE(messages.messages().filter(QStringLiteral("not shut down")).size() == 1);
    // Closing the last window can leave a quit event queued for the application. It is taken out
    // here, since it would otherwise be delivered in a later test and end that test's event loop.
    QCoreApplication::removePostedEvents(QCoreApplication::instance());
}

// ---- Pictures and records, without modules ----------------------------------------------

struct MatCase
{
    QImage::Format format;
    int channels;  // 0: an empty matrix
};

// The colour of a matrix pixel as the picture's: grey, BGR or BGRA.
QColor matColour(const cv::Mat &mat, int x, int y)
{
    switch (mat.channels()) {
    case 1:
        return QColor(mat.at<uchar>(y, x), mat.at<uchar>(y, x), mat.at<uchar>(y, x));
    case 3: {
        const cv::Vec3b bgr = mat.at<cv::Vec3b>(y, x);
        return QColor(bgr[2], bgr[1], bgr[0]);
    }
    default: {
        const cv::Vec4b bgra = mat.at<cv::Vec4b>(y, x);
        return QColor(bgra[2], bgra[1], bgra[0], bgra[3]);
    }
    }
}

TEST(DetectionPictures, QImageToMatKeepsThePicturesLayoutInPixelsOfItsOwn)
{
    // The numbers are the channels each format has to give. The 16-bit format has no counterpart
    // here and has to come out as an empty matrix rather than as wrong pixels.
    for (const MatCase &c : {MatCase{QImage::Format_Grayscale8, 1}, {QImage::Format_Indexed8, 1},
                             {QImage::Format_RGB32, 4}, {QImage::Format_ARGB32, 4},
                             {QImage::Format_ARGB32_Premultiplied, 4}, {QImage::Format_RGB888, 3},
                             {QImage::Format_RGB16, 0}}) {
        SCOPED_TRACE(int(c.format));
        QImage image;
        if (c.format == QImage::Format_Indexed8) {
            // As a grey camera delivers it: index i is grey i, so the bytes are the grey values.
            image = QImage(5, 3, c.format);
            QVector<QRgb> greys;
            for (int i = 0; i < 256; ++i)
                greys.append(qRgb(i, i, i));
            image.setColorTable(greys);
            // In an indexed picture these are indices, not colours. With the table set above,
            // index 200 is also the grey value 200, so the raw bytes can be compared directly.
            image.fill(200);
            image.setPixel(4, 2, 8);
        } else {
            // Colours, to tell the channels apart (grey keeps their grey values).
            QImage colour(5, 3, QImage::Format_RGB32);
            // Three different values per pixel: a mix-up of red and blue would pass unnoticed with
            // a grey one.
            colour.fill(QColor(200, 100, 50));
            colour.setPixelColor(4, 2, QColor(8, 16, 24));
            image = colour.convertToFormat(c.format);
        }
        const cv::Mat mat = hxMainWin::qImageToMat(image);
        if (c.channels == 0) {
            EXPECT_TRUE(mat.empty());
            continue;
        }
        ASSERT_EQ(mat.rows, 3);
        ASSERT_EQ(mat.cols, 5);
        ASSERT_EQ(mat.channels(), c.channels);
        EXPECT_EQ(matColour(mat, 0, 0), image.pixelColor(0, 0));
        // The last pixel of the last row catches wrong line lengths. QImage pads its lines to
        // multiples of four bytes: five grey pixels take 8 bytes and five RGB pixels 16 instead of
        // 15. Copied as one block, the third row would be shifted.
        EXPECT_EQ(matColour(mat, 4, 2), image.pixelColor(4, 2));
        EXPECT_NE(static_cast<const void *>(mat.data), static_cast<const void *>(image.constBits()))
            << "the engine gets pixels of its own";
    }
    EXPECT_TRUE(hxMainWin::qImageToMat(QImage()).empty());
}

TEST(DetectionPictures, RecognitionMapBecomesARecordAndMissingKeysReadAsNothing)
{
    QImage result(4, 2, QImage::Format_RGB888);
    result.fill(QColor(255, 0, 0));
    // The function hands back a raw pointer that the caller owns, so it goes into a unique_ptr at
    // once.
    const std::unique_ptr<Result2Ui> full(hxMainWin::parseRecognitionResult(
        {{"modeName", QStringLiteral("A12")}, {"minDis", 0.4}, {"score", 0.87654}, {"diameter", 380.2},
         {"thickness", 45.9}, {"runTime", 0.456}, {"pixResult", result}}));
    EXPECT_EQ(full->modeName, QStringLiteral("A12"));
    EXPECT_EQ(full->minDis, 0.4);
    EXPECT_EQ(full->score, 0.87654);
    EXPECT_EQ(full->diameter, 380.2);
    EXPECT_EQ(full->thickness, 45.9);
    EXPECT_EQ(full->runTime, 0.456);
    EXPECT_EQ(full->pixResult.toImage().pixelColor(0, 0), QColor(255, 0, 0)) << "the picture keeps its colours";
    // The same red pixel both ways: (255, 0, 0) in the picture becomes (0, 0, 255) in the matrix.
    // The two conversions have to differ, since one is for display and the other for the engine.
    EXPECT_EQ(hxMainWin::qImageToMat(result).at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255)) << "the engine's is BGR";

    const std::unique_ptr<Result2Ui> empty(hxMainWin::parseRecognitionResult({}));
    EXPECT_TRUE(empty->modeName.isEmpty());
    // A missing key reads as an invalid variant, whose number is 0, and this overwrites the
    // default the record was created with.
    EXPECT_EQ(empty->minDis, 0) << "not the record's 1000";
    EXPECT_TRUE(empty->pixResult.isNull());
}

// ---- With the stand-ins -----------------------------------------------------------------

class StandInDetection : public DetectionTest
{
protected:
    // Runs before any window exists: tests add their models, pictures and tasks next and call
    // start() last. The calibration makes x' = 0.5 x + 10 and y' = 0.5 y - 3, which the first test
    // below recomputes.
    void SetUp() override
    {
        DetectionTest::SetUp();
        setup.installStandIns();
        setup.setSettings();
        setup.setCalibration(0.5, 10.0, -3.0);
    }

    // The library of A12 (diameter 380.2, height 45.9), C3 and D5; all three in the work order.
    void addLibrary() const
    {
        setup.addModels({detectionHub(QStringLiteral("A12"))}, 380.2, 45.9);
        setup.addModels({detectionHub(QStringLiteral("C3")), detectionHub(QStringLiteral("D5"))});
        setup.useWorkOrder({QStringLiteral("A12"), QStringLiteral("C3"), QStringLiteral("D5")});
    }

    // Reads the counter kept with the model, which is separate from the totals in the global
    // configuration. The name has to be one the library knows.
    int detectionCount(const QString &model) const { return window->wheelCtrl()->model(model)->getCount(); }

    // Tests address the columns by position: 0 is the name, 1 the run state, 2 the picture path, 3
    // the centre in pixels, 4 the calibrated centre and 5 the error code. Append new columns at
    // the end.
    QList<QVariantList> valueRows() const
    {
        return database().rows(
            QStringLiteral("select modeName, runState, ImagePath, centerPix, center, errorCode from valueTable"));
    }

    // As a member it is in force before SetUp and until after TearDown, so the window never sees
    // the real time. That is what makes the complete file names in these tests predictable.
    FixedClock clock{kWhen};
};

// "(x,y)" of a row as two numbers.
QPointF pointOf(const QVariant &text)
{
    const QStringList parts = text.toString().mid(1).chopped(1).split(QLatin1Char(','));
    return QPointF(parts.value(0).toDouble(), parts.value(1).toDouble());
}

TEST_F(StandInDetection, ARecognisedHubIsShownCountedStoredFiledAndLogged)
{
    addLibrary();
    const DetectionHub &hub = detectionHub(QStringLiteral("A12"));
    setup.setCameraPictures({hub.picture});
    // The flag beside the name says whether the task counts as calibrated; without it the run
    // would end as "no Cali".
    setup.setTasks({{QStringLiteral("A12"), true}});
    hxMainWin &win = start();
    auto *camera = page<QCamSettingDlg>();
    ASSERT_NE(camera, nullptr);
    // Shown before the trigger, because the live frame is expected on a page that is visible when
    // the picture arrives.
    ASSERT_TRUE(showWidget(*camera));

    win.onTriggerCam();
    ASSERT_TRUE(detectionsLogged(1));

    EXPECT_EQ(camera->findChild<RoiImgViewer *>()->imageSize(), QSize(400, 400)) << "the shown camera page's live frame";
    camera->hide();
    EXPECT_EQ(page<QDebugDlg>()->findChild<QLabel *>(QStringLiteral("Dhx_model_id_label"))->text(),
              QStringLiteral("A12"));
    EXPECT_EQ(text("main_lb_res_okng"), QStringLiteral("OK"));
    EXPECT_EQ(text("main_lb_res_model_id"), QStringLiteral("A12"));
    EXPECT_TRUE(text("main_lb_res_model_score").endsWith(QLatin1Char('%')));
    EXPECT_TRUE(text("main_lb_res_model_time").endsWith(QLatin1Char('s')));
    EXPECT_EQ(text("main_value_Result"), QStringLiteral("定位成功"));
    EXPECT_EQ(hxGlobalConfig::instance()->totalCount, 1);
    EXPECT_EQ(hxGlobalConfig::instance()->ngCount, 0);
    EXPECT_EQ(detectionCount(QStringLiteral("A12")), 1);
    EXPECT_EQ(detectionCount(QStringLiteral("NG")), 0);

    // The positioning row: the valve where the picture has it, the calibrated centre from it.
    const QList<QVariantList> rows = valueRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QVariant(QStringLiteral("A12")));
    EXPECT_EQ(rows[0][1], QVariant(QStringLiteral("run Alg success")));
    EXPECT_EQ(rows[0][2], QVariant(setup.archiveRoot() + "/Data/2024-05-06/Good/ValueImg/A12/A12_10-15-30 123.jpeg"));
    // Taken from the stored row and compared with the place where the synthetic picture was drawn,
    // within two pixels, as the engine measures it and need not hit it exactly.
    const QPointF pixel = pointOf(rows[0][3]);
    const cv::Point2f truth = syntheticValveCentre(hub.shot);
    EXPECT_NEAR(pixel.x(), truth.x, 2.0);
    EXPECT_NEAR(pixel.y(), truth.y, 2.0);
    // The calibrated centre is cut to whole numbers, not rounded. A pixel x of 201 gives 0.5 * 201
    // + 10 = 110.5 and is stored as 110; a y of 201 gives 97.5 and is stored as 97.
    EXPECT_EQ(pointOf(rows[0][4]), QPointF(std::trunc(0.5 * pixel.x() + 10), std::trunc(0.5 * pixel.y() - 3)));
    EXPECT_EQ(text("main_value_Center_point"), rows[0][3].toString()) << "the panel shows pixels";

    const QString line = logLines().filter(QStringLiteral("识别结果")).first();
    EXPECT_TRUE(line.startsWith(QStringLiteral("10:15:30 识别结果:A12  定位角度:"))) << line.toStdString();
    // The time at the start of the line contains colons too, so the angle is taken as the part
    // behind the last one.
    const double angle = line.section(QLatin1Char(':'), -1).toDouble();
    EXPECT_LT(angleDifference(angle, syntheticValveAngle(hub.shot)), 3.0);

    // The recognition row, stored by the saving thread.
    ASSERT_TRUE(QTest::qWaitFor([this] { return database().count(QStringLiteral("kztable")) == 1; }, kWaitMs));
    EXPECT_EQ(database().value(QStringLiteral("select model from kztable")), QVariant(QStringLiteral("A12")));
    EXPECT_EQ(database().value(QStringLiteral("select diameter from kztable")).toDouble(), 380.2);

    // The name is built from the model, its height and diameter cut to whole numbers, and the time
    // without separators: 45.9 becomes 45, 380.2 becomes 380, and 10:15:30.123 becomes 101530123.
    // The picture of the positioning uses the other form of the time.
    EXPECT_TRUE(archived("/Data/2024-05-06/Good/Source/A12/A12_45_380_101530123.png"));
    EXPECT_TRUE(archived("/Data/2024-05-06/Good/Target/A12/A12_45_380_101530123Res.png"));
    EXPECT_TRUE(archived("/Data/2024-05-06/Good/ValueImg/A12/A12_10-15-30 123.jpeg"));

    // The panel's numbers are those stored.
    const QVariantList numbers =
        database().rows(QStringLiteral("select score, angle, runtime from valueTable")).value(0);
    // The panel shows six significant digits, so the stored number is formatted the same way
    // before comparing.
    EXPECT_EQ(text("main_label_angle"), QString::number(numbers.value(1).toDouble(), 'g', 6));
    EXPECT_EQ(text("main_value_Score"), QString::number(numbers.value(0).toDouble(), 'g', 6));
    EXPECT_EQ(text("main_value_DetectTime"), QString::number(numbers.value(2).toDouble(), 'g', 6) + "s");
    const QVariantList recognition =
        database().rows(QStringLiteral("select correlate, detecttime from kztable")).value(0);
    // Stored as a fraction and shown as a percentage with one decimal: 0.87654 would read "87.7%".
    EXPECT_EQ(text("main_lb_res_model_score"), QString::number(recognition.value(0).toDouble() * 100, 'f', 1) + "%");
    EXPECT_EQ(text("main_lb_res_model_time"), QString::number(recognition.value(1).toDouble(), 'f', 2) + "s");

    // The model's count in the table, and the thumbnail in the history strip.
    const QAbstractItemModel *table = child<QTableView>("tableview_checkstate")->model();
    ASSERT_GE(table->rowCount(), 1);
    // Column 0 holds the model's name and column 1 its count, and the model just detected stands
    // in the first row.
    EXPECT_EQ(table->index(0, 0).data().toString(), QStringLiteral("A12"));
    EXPECT_EQ(table->index(0, 1).data().toInt(), 1);
    const QPixmapView *history = window->findChild<QPixmapView *>();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->count(), 1);
    EXPECT_EQ(history->itemAt(0)->name(), QStringLiteral("A12"));
}

TEST_F(StandInDetection, AnUnrecognisedHubCountsAsNgAndIsFiledUnderError)
{
    addLibrary();
    // A hub that is not in the library, so that none of the three models should fit it.
    setup.setCameraPictures({detectionHub(QStringLiteral("F9")).picture});
    setup.setTasks({{QStringLiteral("A12"), true}});
    hxMainWin &win = start();

    win.onTriggerCam();
    ASSERT_TRUE(detectionsLogged(1));

    EXPECT_EQ(text("main_lb_res_okng"), QStringLiteral("NG"));
    EXPECT_EQ(text("main_lb_res_model_id"), QStringLiteral("NG"));
    EXPECT_EQ(text("main_value_Result"), QStringLiteral("没有找到相关task"));
    EXPECT_EQ(text("main_value_Score"), QStringLiteral("-"));
    // An unrecognised hub counts in both totals: NG is a share of the total, not a separate count.
    // It is also added to the model named NG.
    EXPECT_EQ(hxGlobalConfig::instance()->totalCount, 1);
    EXPECT_EQ(hxGlobalConfig::instance()->ngCount, 1);
    EXPECT_EQ(detectionCount(QStringLiteral("NG")), 1);
    EXPECT_EQ(valueRows(),
              (QList<QVariantList>{{QStringLiteral("NG"), QStringLiteral("no task"),
                                    setup.archiveRoot() + "/Data/2024-05-06/Error/ValueImg/NG_10-15-30 123.jpeg",
                                    QStringLiteral("(0,0)"), QStringLiteral("(0,0)"), 0}}));
    // 361 appears as the angle wherever positioning gave none. It lies beyond a full circle, so it
    // cannot be taken for a measured angle.
    EXPECT_EQ(logLines().filter(QStringLiteral("识别结果")).first(), QStringLiteral("10:15:30 识别结果:NG  定位角度:361"));
    // With no model there is neither height nor diameter, so both read 0, and no model folder is
    // used. The last number is the exposure time, which names of recognised hubs do not have.
    EXPECT_TRUE(archived("/Data/2024-05-06/Error/Source/NG_0_0_101530123_1000.png"));
    EXPECT_TRUE(archived("/Data/2024-05-06/Error/Target/NG_0_0_101530123_1000Res.png"));
    EXPECT_TRUE(archived("/Data/2024-05-06/Error/ValueImg/NG_10-15-30 123.jpeg"));
}

// `tasks` maps a model to whether it is calibrated. `result` is the text on the panel, while `row`
// and `message` are what the database stores, so both views of one outcome are checked.
struct PositioningCase
{
    const char *description;
    bool valveHole;  // the camera picture shows it
    QMap<QString, bool> tasks;
    const char *result;
    const char *row;  // modeName, runState
    const char *message;
    const char *angle;
};

void PrintTo(const PositioningCase &c, std::ostream *os)
{
    *os << c.description;
}

class Positioning : public StandInDetection, public ::testing::WithParamInterface<PositioningCase>
{
};

TEST_P(Positioning, OutcomeIsShownStoredAndLogged)
{
    const PositioningCase &c = GetParam();
    addLibrary();
    SyntheticHubParams shot = detectionHub(QStringLiteral("A12")).shot;
    // Only the valve hole differs from the usual picture, so the hub itself can still be
    // recognised and any change comes from the positioning.
    shot.valveHole = c.valveHole;
    setup.setCameraPictures({drawSyntheticHub(shot)});
    setup.setTasks(c.tasks);
    hxMainWin &win = start();

    win.onTriggerCam();
    ASSERT_TRUE(detectionsLogged(1));

    // Recognition and positioning are judged separately: the panel says OK for the hub while the
    // positioning row below is stored as NG.
    EXPECT_EQ(text("main_lb_res_okng"), QStringLiteral("OK")) << "recognised all the same";
    EXPECT_EQ(text("main_value_Result"), QString::fromUtf8(c.result));
    const QList<QVariantList> rows = valueRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8(c.row));
    EXPECT_EQ(rows[0][1].toString(), QString::fromUtf8(c.message));
    EXPECT_EQ(logLines().filter(QStringLiteral("识别结果")).first(),
              QStringLiteral("10:15:30 识别结果:%1  定位角度:%2").arg(QString::fromUtf8(c.row), QString::fromUtf8(c.angle)));
    EXPECT_EQ(text("main_value_Center_point"), QStringLiteral("-"));
}

// The last case stores "run Alg success" although the result is NG: the column says that the
// algorithm ran, not that it found the valve. Only the panel text tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    StandInDetection, Positioning,
    ::testing::Values(PositioningCase{"uncalibrated task: type 2", true, {{"A12", false}}, "该型号未标定", "NG",
                                      "no Cali", "361"},
                      PositioningCase{"no task: type 3", true, {{"C3", true}}, "没有找到相关task", "NG", "no task",
                                      "361"},
                      PositioningCase{"valve hole hidden: type 1", false, {{"A12", true}}, "找不到气门芯", "NG",
                                      "run Alg success", "361"}));

TEST_F(StandInDetection, AddingAndDeletingAModelMakesAndRemovesItsPositioningTask)
{
    addLibrary();
    setup.setCameraPictures({detectionHub(QStringLiteral("A12")).picture});
    setup.setTasks({{QStringLiteral("A12"), true}});
    hxMainWin &win = start();
    // Reads the file again at each call, so what is checked is the state on disk after each slot.
    const auto tasks = [this] {
        return QJsonDocument::fromJson(appDir.readFile(QStringLiteral("config/tasks.json"))).object();
    };
    invoke(win, "onSlotAddNewModel", Q_ARG(QString, QStringLiteral("B7")));
    // The new task stands beside the existing one, which has to survive both the adding and the
    // deleting. It starts uncalibrated, as the next check shows.
    EXPECT_EQ(tasks().keys(), (QStringList{"A12", "B7"}));
    EXPECT_FALSE(tasks().value("B7").toObject().value("calibrated").toBool());
    invoke(win, "onSlotDelOldModel", Q_ARG(QString, QStringLiteral("B7")));
    EXPECT_EQ(tasks().keys(), QStringList{"A12"});
}

TEST_F(StandInDetection, AWorkOrderChangeDuringARunWaitsForItsResult)
{
    addLibrary();
    setup.setCameraPictures({detectionHub(QStringLiteral("C3")).picture});
    setup.setTasks({{QStringLiteral("C3"), true}});
    hxMainWin &win = start();
    const QString before = text("main_showWorkLabel");
    ASSERT_TRUE(before.startsWith(QStringLiteral("正在检测型号数:3(")));

    win.onTriggerCam();
    // The module's worker takes the parameters; its result waits for this thread's events.
    QElapsedTimer waited;
    waited.start();
    // A plain sleep, not qWaitFor: that would run the event loop, deliver the result and end the
    // very hold that is to be observed.
    while (!library().changesHeld() && waited.elapsed() < kWaitMs)
        QThread::msleep(1);
    ASSERT_TRUE(library().changesHeld());
    // As the model manager takes two models out of training.
    invoke(win, "modWorkMgr", Q_ARG(QString, QStringLiteral("A12")));
    invoke(win, "modWorkMgr", Q_ARG(QString, QStringLiteral("D5")));
    // The update would normally rebuild the label. While the hold is on it must change nothing,
    // which is why the text is compared with the one from before the trigger.
    invoke(win, "onUpdateDefect");
    EXPECT_EQ(text("main_showWorkLabel"), before) << "the list the module reads stays as it was";

    ASSERT_TRUE(detectionsLogged(1));
    EXPECT_EQ(text("main_lb_res_model_id"), QStringLiteral("C3"));
    EXPECT_FALSE(library().changesHeld());
    // The postponed changes take effect once the result is through: three models less A12 and D5
    // leaves one. Had they been lost and not postponed, the label would still say 3.
    EXPECT_TRUE(text("main_showWorkLabel").startsWith(QStringLiteral("正在检测型号数:1(")));
    const QAbstractItemModel *table = child<QTableView>("tableview_checkstate")->model();
    EXPECT_EQ(table->rowCount(), 2) << "C3 and NG";
}

// Leaves main_window_detection.png in the build folder for a look by eye.
TEST_F(StandInDetection, RendersTheMainWindowAfterOneDetection)
{
    addLibrary();
    setup.setCameraPictures({detectionHub(QStringLiteral("D5")).picture});
    setup.setTasks({{QStringLiteral("D5"), true}});
    hxMainWin &win = start();
    win.showOnStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, kWaitMs));
    win.onTriggerCam();
    ASSERT_TRUE(detectionsLogged(1));
    // Lets outstanding paint and layout events run, so that the picture taken next shows the
    // finished result.
    QCoreApplication::processEvents();

    const QImage shot = win.grab().toImage();
    const QString file = QStringLiteral(HX_TEST_BINDIR "/main_window_detection.png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
    // The centre of a widget is translated to the window's coordinates, because the picture covers
    // the whole window.
    const auto colourAt = [&](const char *name) {
        const QWidget *widget = child<QWidget>(name);
        return QColor(shot.pixel(widget->mapTo(&win, widget->rect().center())));
    };
    EXPECT_EQ(colourAt("main_lb_res_okng"), QColor(0, 255, 0)) << "OK on green";
    const QColor live = colourAt("cam_win_1");
    EXPECT_GT(live.lightness(), 40) << "the result picture is shown in the live-image area";
    auto *view = child<RoiImgViewer>("Imageview");
    // Without a valid fit the right side becomes -1, which no real scale equals, so a missing
    // frame fails the check instead of passing it.
    EXPECT_EQ(view->scale(), view->fitScale(QSize(400, 400)).value_or(-1)) << "the live frame was fitted";
}

TEST_F(StandInDetection, AutoExposureSetsTheFirstTimeOnTheFirstCameraThenTriggers)
{
    addLibrary();
    setup.setCameraPictures({detectionHub(QStringLiteral("F9")).picture});
    // The two times are stored as text, one per camera. The first differs from the 1000 seen in
    // the other NG file name, so its appearance there proves that it was set.
    appDir.writeFile(QStringLiteral("config/exposure.json"), R"({"exposureTime": ["1500", "2000"], "switch": 1})");
    hxMainWin &win = start();
    // Only this signal is sent and no trigger, so the detection that is logged afterwards must
    // have been started by the auto-exposure itself.
    emit win.sgAutoExposure();
    ASSERT_TRUE(detectionsLogged(1));
    // The unrecognised hub's names carry the first camera's exposure.
    EXPECT_TRUE(archived("/Data/2024-05-06/Error/Source/NG_0_0_101530123_1500.png"));
}

TEST_F(StandInDetection, DeletionWhileTheCameraStillDeliversShutsDownCleanly)
{
    addLibrary();
    std::vector<cv::Mat> pictures;
    for (const char *name : {"A12", "C3", "D5", "F9"})
        pictures.push_back(detectionHub(QLatin1String(name)).picture);
    setup.setCameraPictures(pictures);
    setup.setTasks({{QStringLiteral("A12"), true}, {QStringLiteral("C3"), true}, {QStringLiteral("D5"), true}});
    // Created and deleted through the exported functions, as the host does it. The fixture's own
    // `window` stays empty here, so helpers that read the window cannot be used, and progress is
    // read from the database.
    IMainWidget *station = MainWidget_Create();
    hxMainWin &win = dynamic_cast<hxMain &>(*station).mainWindow();
    hxGlobalConfig::instance()->runState = true;
    QTimer triggers;
    // The window is the receiver, so the connection ends with it. At 5 ms, triggers come faster
    // than detections finish, which keeps work queued.
    QObject::connect(&triggers, &QTimer::timeout, &win, &hxMainWin::onTriggerCam);
    triggers.start(5);
    // Two stored results show that the whole chain is running before it is torn down.
    ASSERT_TRUE(QTest::qWaitFor([this] { return database().count(QStringLiteral("valueTable")) >= 2; }, kWaitMs));
    // Frames, results and positioning maps still on their way, triggers still queued.
    for (int i = 0; i < 10; ++i)
        win.onTriggerCam();
    triggers.stop();
    MainWidget_Delete(station);
    // Nothing arrives for the station any more.
    QTest::qWait(300);
    SUCCEED();
}

TEST_F(StandInDetection, AnUnreadableCameraPictureIsACameraFaultInTheDetectionLog)
{
    addLibrary();
    setup.setCameraPictures({});
    // Written after the empty picture list was set, so this is the one file the first camera
    // finds, and it cannot be decoded.
    appDir.writeFile(QStringLiteral("pictures/cam-1/hub00.png"), "not a picture");
    hxMainWin &win = start();

    win.onTriggerCam();
    ASSERT_TRUE(detectionsLogged(1));
    const QStringList faults = logLines().filter(QStringLiteral("故障"));
    // One fault line for one trigger. Only its beginning is compared, so the text behind the path
    // may vary.
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("10:15:30 相机 cam-1 故障：cannot read ")
                                     + appDir.filePath(QStringLiteral("pictures/cam-1/hub00.png"))))
        << faults[0].toStdString();
    EXPECT_EQ(logLines().filter(QStringLiteral("识别结果")).first(), QStringLiteral("10:15:30 识别结果:NG  定位角度:361"))
        << "the result goes its usual way";
}

// The model file with other values under the keys of `values` ("disThre", ...).
QByteArray withValues(const QByteArray &modelFile, const QMap<QString, double> &values)
{
    QString text = QString::fromUtf8(modelFile);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // With the multiline option ^ and $ match at each line, so exactly the line of this key is
        // replaced. A key that is not there is reported, because the replacement would otherwise
        // silently do nothing.
        const QRegularExpression line(QStringLiteral("^%1: .*$").arg(it.key()), QRegularExpression::MultilineOption);
        EXPECT_TRUE(text.contains(line)) << it.key().toStdString();
        // One digit before the point and 16 behind it are enough to read back the same double,
        // which matters for DBL_MAX.
        text.replace(line, QStringLiteral("%1: %2").arg(it.key()).arg(it.value(), 0, 'e', 16));
    }
    return text.toUtf8();
}

TEST_F(StandInDetection, ModelsRecognitionLeavesOutAreNamedInTheLogAndTheTable)
{
    const DetectionHub &calibrated = detectionHub(QStringLiteral("A12"));
    // A model file that does not load: set aside, and the model trained again from its
    // pictures at start-up, with no own-picture statistics.
    DetectionHub retrained = detectionHub(QStringLiteral("C3"));
    retrained.name = QStringLiteral("X1");
    retrained.modelFile = "not a model file";
    // Calibrated against foreign pictures that came as close as its own.
    DetectionHub inseparable = calibrated;
    inseparable.name = QStringLiteral("Y2");
    // The two edited models share the same cap and differ only in the second value: 0.0 makes this
    // one inseparable, while -1.0 below means that no foreign picture was met and must not be
    // reported.
    inseparable.modelFile = withValues(calibrated.modelFile, {{"disThre", DBL_MAX}, {"falseSampleMinDis", 0.0}});
    // The only model of its library once: no foreign picture ever met, read with its own cap.
    DetectionHub alone = calibrated;
    alone.name = QStringLiteral("Z3");
    alone.modelFile = withValues(calibrated.modelFile, {{"disThre", DBL_MAX}, {"falseSampleMinDis", -1.0}});
    setup.addModels({calibrated, retrained, inseparable, alone});
    // The folder belongs to the model just added. The pictures have to be there before start(), as
    // the model is trained from them at start-up.
    const QString pictures = ModelFolders::ofAppDir(appDir.path()).modelFolder(retrained.name);
    const std::vector<cv::Mat> shots = hubPictures(retrained.design, 3, 41);
    for (size_t k = 0; k < shots.size(); ++k)
        ASSERT_TRUE(hxMatImage::toQImage(shots[k]).save(QStringLiteral("%1/%2.png").arg(pictures).arg(k)));
    setup.useWorkOrder({QStringLiteral("A12"), QStringLiteral("X1"), QStringLiteral("Y2"), QStringLiteral("Z3")});
    setup.setCameraPictures({calibrated.picture});
    const QString neverCalibrated = QStringLiteral("型号 X1 未校准，不参与识别，请重新训练");
    const QString notSeparable = QStringLiteral("型号 Y2 无法与其他型号区分，不参与识别");
    hxMainWin &win = start();

    const auto noticed = [this] { return logLines().filter(QStringLiteral("不参与识别")); };
    // Z3 is in the work order but not in this list, which is the check that a model without
    // foreign pictures still takes part.
    EXPECT_EQ(noticed(), (QStringList{neverCalibrated, notSeparable})) << "at start-up, one line per model";
    invoke(win, "modWorkMgr", Q_ARG(QString, QStringLiteral("Y2")));
    invoke(win, "onUpdateDefect");
    // The list keeps the two lines from the start-up and gains one: Y2 has left the work order and
    // is not named again, while X1 is still in it and still uncalibrated.
    EXPECT_EQ(noticed(), (QStringList{neverCalibrated, notSeparable, neverCalibrated})) << "at a work-order change";

    // The model manager's table: the retrained model waits for a training as an untrained one.
    const QAbstractItemModel *table =
        page<QModelMgrDlg>()->findChild<QTableView *>(QStringLiteral("ModelMgr_Models_tableView"))->model();
    // Collected by name, so the check does not depend on the order of the rows.
    QMap<QString, QColor> chips;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QModelIndex cell = table->index(row, 0);
        chips.insert(cell.data().toString(), cell.data(Qt::DecorationRole).value<QColor>());
    }
    EXPECT_EQ(chips.value(QStringLiteral("X1")), QColor(207, 213, 77)) << "untrained";
    EXPECT_EQ(chips.value(QStringLiteral("Y2")), QColor(239, 32, 32)) << "not separating";
    EXPECT_EQ(chips.value(QStringLiteral("A12")), QColor(12, 158, 34)) << "separating";
}

} // namespace
