/*
 * Drives PositioningEngine on a temporary application directory with a drawn hub, covering stored
 * tasks, the selection, and runs that report asynchronously. The fixture draws the hub for each
 * test, and makeEngine() puts an initialized engine on the directory, so a second engine sees what
 * an earlier one stored there. Runs answer through a callback on another thread. Where a test
 * needs the maps, a MapCollector gathers them under a mutex, and the test thread blocks in
 * waitFor() before it reads them.
 */
#include "positioningengine.h"
#include "synthetichub.h"
#include "tempappdir.h"

#include <opencv2/imgproc.hpp>

#include <QPointF>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The band of the default synthetic hub's valve hole, as the designer stores it.
const QVariantMap kBand{{"bandInner", 0.865}, {"bandOuter", 0.969}, {"holeRadius", 0.0246}};

// Collects the positioning maps the engine calls back with, from its worker thread.
class MapCollector
{
public:
    // The function returned captures this, so the collector has to live until the last run that
    // was given it has reported.
    LocateCallback callback()
    {
        return [this](QVariantMap map) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Map and thread id are appended under one lock, so the two vectors keep the same
            // length and the same index belongs to the same call.
            m_maps.push_back(std::move(map));
            m_threads.push_back(std::this_thread::get_id());
            m_arrived.notify_all();
        };
    }
    // The first `count` maps, once they have arrived (generous time-out: sanitizer runs are slow).
    std::vector<QVariantMap> waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Maps that came in before the wait count at once, since the predicate is tested first.
        // After a time-out the list is shorter than count, which is why callers assert its size
        // before they index it.
        m_arrived.wait_for(lock, std::chrono::seconds(120), [&] { return m_maps.size() >= count; });
        return m_maps;
    }
    std::vector<std::thread::id> threads()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<QVariantMap> m_maps;
    std::vector<std::thread::id> m_threads;
};

class PositioningEngineTest : public AppDirTest
{
protected:
    PositioningEngineTest()
        : hub(drawSyntheticHub(hubParams()))
    {
    }
    // Turning the hub by 30 degrees moves the expected angle from the default hub's 90 to 120, so
    // a result that ignores the rotation cannot pass.
    static SyntheticHubParams hubParams()
    {
        SyntheticHubParams p;
        p.rotationDeg = 30.0;
        return p;
    }
    std::unique_ptr<PositioningEngine> makeEngine() const
    {
        // A failed initialize() is recorded as a test failure, but the engine is still returned
        // and the test goes on.
        auto engine = std::make_unique<PositioningEngine>(appDir.path());
        EXPECT_TRUE(engine->initialize());
        return engine;
    }

    const cv::Mat hub;
};

TEST_F(PositioningEngineTest, TaskTableGivesTheMapsTheStationExpects)
{
    const auto engine = makeEngine();
    ITaskManager *tasks = engine->taskRoot()->taskManager();
    ASSERT_NE(tasks, nullptr);
    ASSERT_TRUE(tasks->addTask("A12"));
    ASSERT_TRUE(tasks->addTask("B7"));
    ASSERT_TRUE(tasks->addTask("C3"));
    // Only A12 gets a band. B7 stays uncalibrated and C3 is removed again, so together with the
    // empty name the runs below meet a calibrated, an uncalibrated, a removed and a never added
    // task.
    ASSERT_TRUE(tasks->setTaskBand("A12", kBand));
    ASSERT_TRUE(tasks->removeTask("C3"));
    EXPECT_EQ(tasks->taskNames(), (QStringList{"A12", "B7"}));
    EXPECT_EQ(tasks->taskBand("A12"), kBand);
    EXPECT_TRUE(tasks->taskBand("B7").isEmpty());

    MapCollector collector;
    for (const char *task : {"A12", "B7", "C3", ""})
        ASSERT_TRUE(engine->runTask(hub, task, collector.callback()));
    const std::vector<QVariantMap> maps = collector.waitFor(4);
    ASSERT_EQ(maps.size(), 4u);
    // Maps are matched to tasks by position, so this also requires the runs to report in the order
    // they were started.
    for (size_t i = 0; i < maps.size(); ++i)
        EXPECT_EQ(maps[i].value("taskName").toString(), (QStringList{"A12", "B7", "C3", ""}[int(i)]));

    const QVariantMap calibrated = maps[0];
    EXPECT_TRUE(calibrated.value("taskCali").toBool());
    const QVariantMap result = calibrated.value("AlgoResult").toMap();
    EXPECT_NEAR(result.value("angle").toDouble(), 120.0, 0.5);
    EXPECT_EQ(result.value("error").toInt(), 0);
    const cv::Point2f valve = syntheticValveCentre(hubParams());
    EXPECT_NEAR(result.value("centerPoint").toPointF().x(), valve.x, 1.0);
    EXPECT_NEAR(result.value("centerPoint").toPointF().y(), valve.y, 1.0);

    EXPECT_FALSE(maps[1].value("taskCali").toBool()); // uncalibrated
    EXPECT_FALSE(maps[1].contains("AlgoResult"));
    for (size_t unknown : {2u, 3u}) { // removed, and never there
        // An unknown task reports taskCali as true, unlike the uncalibrated B7. What tells it from
        // a calibrated one is the absent AlgoResult.
        EXPECT_TRUE(maps[unknown].value("taskCali").toBool());
        EXPECT_FALSE(maps[unknown].contains("AlgoResult"));
    }
    for (const std::thread::id &id : collector.threads())
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(PositioningEngineTest, TasksAndBandsOutliveTheEngine)
{
    {
        // The inner scope destroys the first engine before the second is made, so names and band
        // can reach the second only through the stored file.
        const auto engine = makeEngine();
        engine->addTask("A12");
        engine->addTask("B7");
        engine->setTaskBand("A12", kBand);
    }
    const auto engine = makeEngine();
    EXPECT_EQ(engine->taskNames(), (QStringList{"A12", "B7"}));
    EXPECT_EQ(engine->taskBand("A12"), kBand);
    EXPECT_TRUE(QFile::exists(appDir.filePath("config/tasks.json")));
}

TEST_F(PositioningEngineTest, SelectionFollowsTheTasks)
{
    const auto engine = makeEngine();
    engine->addTask("A12");
    engine->addTask("B7");
    EXPECT_TRUE(engine->selectTask("A12"));
    EXPECT_EQ(engine->currentTask(), "A12");
    // A refused selection keeps the current one, so A12 stays selected after the attempt with Z9.
    EXPECT_FALSE(engine->selectTask("Z9"));
    EXPECT_EQ(engine->currentTask(), "A12");
    // The empty name is accepted although no task has it: it clears the selection.
    EXPECT_TRUE(engine->selectTask(""));
    EXPECT_TRUE(engine->currentTask().isEmpty());
    engine->selectTask("B7");
    // Removing a task that is not selected leaves the selection alone, while removing the selected
    // one empties it.
    engine->removeTask("A12");
    EXPECT_EQ(engine->currentTask(), "B7");
    engine->removeTask("B7");
    EXPECT_TRUE(engine->currentTask().isEmpty());
}

TEST_F(PositioningEngineTest, BandsThatAreNoRingAreRefused)
{
    const auto engine = makeEngine();
    engine->addTask("A12");
    // In turn: no values at all, an inner edge beyond the outer one (0.97 against 0.86), a number
    // given as text, and a missing hole radius.
    const std::vector<QVariantMap> refused = {
        {},
        {{"bandInner", 0.97}, {"bandOuter", 0.86}, {"holeRadius", 0.02}},
        {{"bandInner", "0.86"}, {"bandOuter", 0.97}, {"holeRadius", 0.02}},
        {{"bandInner", 0.86}, {"bandOuter", 0.97}},
    };
    for (const QVariantMap &band : refused)
        EXPECT_FALSE(engine->setTaskBand("A12", band));
    EXPECT_FALSE(engine->setTaskBand("B7", kBand)); // unknown task
    EXPECT_TRUE(engine->taskBand("A12").isEmpty());
}

TEST_F(PositioningEngineTest, RunsWorkOnTheirOwnCopyOfThePicture)
{
    const auto engine = makeEngine();
    engine->addTask("A12");
    engine->setTaskBand("A12", kBand);
    cv::Mat picture = hub.clone();
    MapCollector collector;
    ASSERT_TRUE(engine->runTask(picture, "A12", collector.callback()));
    // Copying a cv::Mat shares its pixels, and setTo() overwrites them in place. Unless runTask()
    // has taken a deep copy, a run that is still waiting would search a black picture and report
    // an error.
    picture.setTo(cv::Scalar(0)); // the caller reuses its pixels at once
    const std::vector<QVariantMap> maps = collector.waitFor(1);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].value("AlgoResult").toMap().value("error").toInt(), 0);

    // A run without a callback could deliver its map to nobody, so it is refused at the call.
    EXPECT_FALSE(engine->runTask(hub, "A12", LocateCallback()));
}

TEST_F(PositioningEngineTest, DeletingTheEngineWithQueuedRunsReturnsWithoutLateCallbacks)
{
    auto engine = makeEngine();
    engine->addTask("A12");
    engine->setTaskBand("A12", kBand);
    // The flag and counters are atomic because the callbacks change them on another thread while
    // this one reads them.
    std::atomic<bool> deleted{false};
    std::atomic<int> calls{0};
    std::atomic<int> late{0};
    std::mutex mutex;
    std::condition_variable firstCall;
    // Twenty runs are queued so that plenty are still waiting when the engine is deleted just
    // after the first callback.
    for (int i = 0; i < 20; ++i) {
        engine->runTask(hub, "A12", [&](QVariantMap) {
            if (deleted)
                ++late;
            ++calls;
            firstCall.notify_all();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        firstCall.wait_for(lock, std::chrono::seconds(120), [&] { return calls > 0; });
    }
    // The callbacks refer to locals of this test, so once reset() returns none may run any more.
    // The flag is set only afterwards, so callbacks during the deletion do not count as late.
    engine.reset();
    deleted = true;
    const int atDeletion = calls;
    // The pause gives a stray callback time to show up in late or in a changed count.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(late.load(), 0);
    EXPECT_EQ(calls.load(), atDeletion);
    EXPECT_LT(atDeletion, 20) << "the queued runs should have been dropped";
}

} // namespace
