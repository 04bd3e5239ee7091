/*
 * Exercises the worker thread in its two modes: run-once, where each start runs the task a single
 * time, and repeating, where the task runs again after a pause until stop() is called. Both modes
 * share one stop flag, which run-once leaves to the owner and a repeating run clears when it
 * starts. The last test covers the separate answer channel between WaitSingleIn() and
 * waitSignal(). Counters are atomic because the worker writes them while the test thread reads
 * them.
 */
#include "qmythread.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Generous waits for loaded machines; a pause far longer than any wait, so a test that ends on
// time shows that a stop did not sleep it out.
constexpr int kWaitMs = 10000;
constexpr qint64 kLongPauseMs = 600000;
constexpr qint64 kShortPauseMs = 1;

TEST(QMyThread, RunOnceRunsTheBodyOncePerStart)
{
    std::atomic<int> runs{0};
    QMyThread thread(nullptr, kShortPauseMs);
    thread.setRunOnce(true);
    thread.setTask([&] { ++runs; });
    for (int start = 1; start <= 2; ++start) {
        thread.clearStop();
        thread.start();
        ASSERT_TRUE(thread.wait(kWaitMs));
        EXPECT_EQ(runs.load(), start);
    }
}

TEST(QMyThread, RunOnceLeavesTheStopFlagToTheOwner)
{
    // Starts at -1 so that a body that never ran differs from one that saw the flag clear (0) or
    // set (1).
    std::atomic<int> sawStopped{-1};
    QMyThread thread(nullptr, kShortPauseMs);
    thread.setRunOnce(true);
    thread.setTask([&] { sawStopped = thread.isStopped() ? 1 : 0; });

    thread.stop();
    thread.start();
    ASSERT_TRUE(thread.wait(kWaitMs));
    EXPECT_EQ(sawStopped.load(), 1) << "a flag left from an earlier stop ends the body at its first poll";

    thread.clearStop();
    thread.start();
    ASSERT_TRUE(thread.wait(kWaitMs));
    EXPECT_EQ(sawStopped.load(), 0);
}

TEST(QMyThread, RepeatingRunsUntilStoppedFromAnotherThread)
{
    std::atomic<int> runs{0};
    QMyThread thread(nullptr, kShortPauseMs);
    thread.setTask([&] { ++runs; });
    // A stop before the start does not count: the run clears the flag first.
    thread.stop();
    thread.start();
    // Three runs prove repetition; one alone could also come from a run-once worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs.load() >= 3; }, kWaitMs));

    std::thread stopper([&] { thread.stop(); });
    stopper.join();
    ASSERT_TRUE(thread.wait(kWaitMs));
    const int afterStop = runs.load();
    // Twenty times the 1 ms pause, enough for a body that still repeats to raise the count.
    QTest::qWait(20);
    EXPECT_EQ(runs.load(), afterStop);
    EXPECT_TRUE(thread.isStopped());
}

TEST(QMyThread, StopEndsTheRepeatingPauseAtOnce)
{
    std::atomic<int> runs{0};
    QMyThread thread(nullptr, kLongPauseMs);
    thread.setTask([&] { ++runs; });
    thread.start();
    // Exactly 1 is a stable count here, since the next run is 600000 ms away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs.load() == 1; }, kWaitMs));
    thread.stop();
    EXPECT_TRUE(thread.wait(kWaitMs));
    EXPECT_EQ(runs.load(), 1);
}

TEST(QMyThread, RepeatingWithoutBodySleepsUntilStopped)
{
    QMyThread thread(nullptr, kLongPauseMs);
    thread.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread.isRunning(); }, kWaitMs));
    // A wait that times out returns false, so the thread is still alive after 20 ms without a
    // task.
    EXPECT_FALSE(thread.wait(20));
    thread.stop();
    EXPECT_TRUE(thread.wait(kWaitMs));
}

TEST(QMyThread, DestroyingARunningWorkerWaitsForItsBody)
{
    std::atomic<bool> bodyStarted{false};
    std::atomic<bool> bodyReturned{false};
    auto thread = std::make_unique<QMyThread>(nullptr, kShortPauseMs);
    thread->setRunOnce(true);
    // The body polls through a plain pointer because reset() empties the unique_ptr before it runs
    // the destructor.
    QMyThread *raw = thread.get();
    thread->setTask([&, raw] {
        bodyStarted = true;
        while (!raw->isStopped())
            QThread::msleep(1);
        // Keeps the body busy after it sees the stop; a destructor that did not wait would return
        // before bodyReturned is set.
        QThread::msleep(20);
        bodyReturned = true;
    });
    thread->clearStop();
    thread->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyStarted.load(); }, kWaitMs));
    thread.reset();
    EXPECT_TRUE(bodyReturned.load());
}

TEST(QMyThread, DestroyingARepeatingWorkerRightAfterItsStartDoesNotHang)
{
    // The destructor's stop may come before the run has cleared the flag; the run must keep it.
    for (int i = 0; i < 20; ++i) {
        QMyThread thread(nullptr, kLongPauseMs);
        thread.start();
    }
    SUCCEED();
}

TEST(QMyThread, WaitSignal)
{
    QMyThread thread(nullptr, kShortPauseMs);
    EXPECT_FALSE(thread.waitSignal(0));

    thread.WaitSingleIn(true);
    EXPECT_TRUE(thread.waitSignal(1));
    EXPECT_FALSE(thread.waitSignal(1)) << "the answer is taken by the wait that saw it";
    thread.WaitSingleIn(true);
    // A later false withdraws the true that is still waiting.
    thread.WaitSingleIn(false);
    EXPECT_FALSE(thread.waitSignal(3));

    thread.WaitSingleIn(true);
    thread.stop();
    EXPECT_FALSE(thread.waitSignal(5)) << "a stop wins over a waiting answer";
    thread.clearStop();

    std::thread peer([&] { thread.WaitSingleIn(true); });
    EXPECT_TRUE(thread.waitSignal(255));
    peer.join();
}

} // namespace
