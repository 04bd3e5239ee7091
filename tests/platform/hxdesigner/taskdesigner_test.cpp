/*
 * Drives the designer window as an operator would, with a real PositioningEngine behind it: choose
 * a task, open a picture, click the valve hole, and the band found there is stored in the engine
 * under that task. The pictures are synthetic hubs saved to a temporary folder, so the place to
 * click is computed from the parameters that drew them. File questions are answered from a script,
 * and the outcome is read from the table, the status line and the engine. The last test covers
 * TaskDesigner, which shows and hides the window over a parent.
 */
#include "taskdesigner.h"
#include "taskdesignerwindow.h"

#include "awesomeimgviewer.h"
#include "hxmatimage.h"
#include "positioningengine.h"
#include "scriptedoperatordialogs.h"
#include "synthetichub.h"
#include "tempappdir.h"
#include "widgettestkit.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Results come from the engine's worker; the margin covers sanitizer runs on loaded machines.
constexpr int kWaitMs = 60000;

// Gives each test its own engine with two uncalibrated tasks, so that a band stored under the
// wrong one is noticed. Windows are locals of the test bodies and are therefore gone before
// TearDown destroys the engine they were given.
class TaskDesignerTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        engine = std::make_unique<PositioningEngine>(appDir.path());
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(engine->initialize());
        engine->addTask("A12");
        engine->addTask("B7");
    }
    void TearDown() override
    {
        engine.reset();
        WidgetTest::TearDown();
    }

    // A designer window over the engine whose file question answers `picture`, shown.
    std::unique_ptr<TaskDesignerWindow> shownWindow(const QString &picture)
    {
        // The answer waits in the script until the open button is clicked, so it has to be queued
        // before openPicture.
        dialogs.script().fileAnswers << picture;
        auto window = std::make_unique<TaskDesignerWindow>();
        window->setEngine(engine.get());
        // EXPECT, not ASSERT: GoogleTest's fatal checks return without a value and do not compile
        // in a function that returns one.
        EXPECT_TRUE(showWidget(*window, QSize(900, 600)));
        return window;
    }
    QString savedHub(const SyntheticHubParams &params) const
    {
        const QString path = appDir.filePath("hub.png");
        EXPECT_TRUE(hxMatImage::toQImage(drawSyntheticHub(params)).save(path));
        return path;
    }
    // Looks the row up by task name, so tests do not depend on the row order. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    static void selectTask(TaskDesignerWindow &window, const QString &task)
    {
        auto *table = window.findChild<QTableWidget *>("taskTable");
        const QList<QTableWidgetItem *> found = table->findItems(task, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        table->selectRow(found.front()->row());
    }
    static void openPicture(TaskDesignerWindow &window)
    {
        QTest::mouseClick(window.findChild<QPushButton *>("openPictureButton"), Qt::LeftButton);
    }
    static void clickPicture(TaskDesignerWindow &window, cv::Point2f pixel)
    {
        auto *view = window.findChild<AwesomeImgViewer *>("pictureView");
        ViewInput input(*view);
        // Pixel centres lie at .5 in picture coordinates.
        input.click(input.atPicture(QPointF(pixel.x + 0.5, pixel.y + 0.5)));
    }
    static QString status(const TaskDesignerWindow &window)
    {
        return window.findChild<QLabel *>("statusLabel")->text();
    }
    // Reads the cells from top to bottom, so comparing the list checks the order of the tasks too.
    static QStringList column(const TaskDesignerWindow &window, int column)
    {
        auto *table = window.findChild<QTableWidget *>("taskTable");
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, column)->text();
        return texts;
    }

    // Declared before the engine, so the folder outlives it.
    TempAppDir appDir;
    std::unique_ptr<PositioningEngine> engine;
    ScopedOperatorDialogs dialogs;
};

TEST_F(TaskDesignerTest, ClickOnTheValveHoleCalibratesTheTaskSoThatTheNextRunFindsTheValve)
{
    const SyntheticHubParams hub;
    const auto window = shownWindow(savedHub(hub));
    EXPECT_EQ(column(*window, 1), (QStringList{"未标定", "未标定"}));
    selectTask(*window, "B7");
    openPicture(*window);
    clickPicture(*window, syntheticValveCentre(hub));

    EXPECT_FALSE(engine->taskBand("B7").isEmpty());
    EXPECT_TRUE(engine->taskBand("A12").isEmpty());
    EXPECT_EQ(column(*window, 1), (QStringList{"未标定", "已标定"}));
    EXPECT_EQ(window->selectedTask(), "B7");
    // The designer positions the picture with the new band and shows the marked result.
    QTRY_VERIFY_WITH_TIMEOUT(status(*window).startsWith("定位成功"), kWaitMs);

    // The next run gets a different picture, the same hub turned and disturbed, so the band must
    // hold for more than the picture it was taken from.
    SyntheticHubParams turned = withRandomDisturbances(hub, 5);
    turned.rotationDeg = 140.0;
    // The result comes through a callback on the engine's worker, so the map is written and read
    // under this mutex.
    std::mutex mutex;
    std::condition_variable arrived;
    QVariantMap map;
    engine->runTask(drawSyntheticHub(turned), "B7", [&](QVariantMap m) {
        const std::lock_guard<std::mutex> lock(mutex);
        map = std::move(m);
        arrived.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate also covers a result that arrived before the wait began. After a time-out the
    // map is empty: error then reads as 0, and the angle check is the one that fails.
    arrived.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return !map.isEmpty(); });
    const QVariantMap result = map.value("AlgoResult").toMap();
    EXPECT_EQ(result.value("error").toInt(), 0);
    EXPECT_NEAR(result.value("angle").toDouble(), 230.0, 0.5);
}

TEST_F(TaskDesignerTest, ClickBesideTheHoleOrWithoutATaskCalibratesNothing)
{
    const SyntheticHubParams hub;
    const auto window = shownWindow(savedHub(hub));
    openPicture(*window);
    clickPicture(*window, syntheticValveCentre(hub));
    EXPECT_EQ(status(*window), "请先在列表中选择一个任务");

    // The picture is still open from the first part; only the missing selection is added.
    selectTask(*window, "A12");
    // Only the place of the click moves by 20 degrees; the picture on screen is still the one
    // drawn from hub.
    SyntheticHubParams beside = hub;
    beside.valveAngleDeg += 20.0f; // plain rim
    clickPicture(*window, syntheticValveCentre(beside));
    EXPECT_TRUE(status(*window).startsWith("点击处没有找到气门孔"));
    EXPECT_TRUE(engine->taskBand("A12").isEmpty());
    EXPECT_TRUE(engine->taskBand("B7").isEmpty());
}

TEST_F(TaskDesignerTest, PictureThatCannotBeReadIsReported)
{
    const auto window = shownWindow(appDir.filePath("missing.png"));
    openPicture(*window);
    EXPECT_TRUE(status(*window).startsWith("无法读取图片"));
    // Comparing whole lists also shows that the file question was asked exactly once.
    EXPECT_EQ(dialogs.script().fileCaptions, QStringList{"选择图片"});
    EXPECT_EQ(dialogs.script().fileParents, QList<const QWidget *>{window.get()});
}

TEST_F(TaskDesignerTest, DesignerShowsItsWindowOverTheParentAndHidesIt)
{
    // Stored in the engine before the designer exists, so the table has to take the state of A12
    // from there.
    engine->setTaskBand("A12", {{"bandInner", 0.865}, {"bandOuter", 0.969}, {"holeRadius", 0.0246}});
    auto parent = std::make_unique<QWidget>();
    TaskDesigner designer;
    EXPECT_TRUE(designer.isHidden());
    designer.setEngine(engine.get());
    designer.showDesigner(parent.get());
    ASSERT_NE(designer.window(), nullptr);
    EXPECT_FALSE(designer.isHidden());
    EXPECT_EQ(designer.window()->parentWidget(), parent.get());
    // A widget with a parent is embedded in it unless it has a window flag; the designer must stay
    // a window of its own.
    EXPECT_TRUE(designer.window()->isWindow());
    EXPECT_EQ(column(*designer.window(), 0), (QStringList{"A12", "B7"}));
    EXPECT_EQ(column(*designer.window(), 1), (QStringList{"已标定", "未标定"}));

    // A task the station added meanwhile shows the next time the designer opens.
    designer.hideDesigner();
    EXPECT_TRUE(designer.isHidden());
    engine->addTask("C3");
    designer.showDesigner(parent.get());
    EXPECT_EQ(column(*designer.window(), 0), (QStringList{"A12", "B7", "C3"}));

    // The parent may go first: the designer then has no window left to delete.
    parent.reset();
    EXPECT_EQ(designer.window(), nullptr);
    EXPECT_TRUE(designer.isHidden());
}

} // namespace
