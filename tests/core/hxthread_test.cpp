/*
 * Tests the hxThread loop through counters that its work function raises: starting, stopping,
 * restarting, pausing, initialising and destroying. The counters are atomic because the worker
 * writes them while the test thread polls them. Checks for progress wait up to five seconds for a
 * condition; checks for silence take a count after the stop, wait a little and compare.
 */
#include "hxthread.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

namespace {

TEST(HxThread, CallsTheWorkFunctionUntilStopped)
{
    std::atomic<int> calls{0};
    hxThread thread([&] {
        ++calls;
        return true;
    });
    thread.startThread();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() >= 5; }, 5000));
    EXPECT_TRUE(thread.stopThread());
    EXPECT_FALSE(thread.isRunning());
    const int afterStop = calls.load();
    QTest::qWait(50);
    // A loop still running with 3 ms pauses would add a dozen or more calls in those 50 ms.
    EXPECT_EQ(calls.load(), afterStop);
}

TEST(HxThread, StartTwiceRunsOneLoopAndStopThenStartRunsAgain)
{
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    std::atomic<int> calls{0};
    hxThread thread([&] {
        // Two loops inside the function together would make this 2, which the check for a maximum
        // of 1 is there to catch.
        const int now = ++concurrent;
        maxConcurrent = std::max(maxConcurrent.load(), now);
        ++calls;
        --concurrent;
        return false;
    });
    thread.startThread();
    thread.startThread();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() >= 3; }, 5000));
    EXPECT_TRUE(thread.stopThread());
    EXPECT_EQ(maxConcurrent.load(), 1);

    const int before = calls.load();
    thread.startThread();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() > before; }, 5000));
    EXPECT_TRUE(thread.stopThread());
}

TEST(HxThread, StopWithoutStartAndWithoutWorkFunction)
{
    hxThread idle(nullptr, nullptr);
    EXPECT_TRUE(idle.stopThread());
    idle.startThread();
    // With no work function the thread must still come up, and it must stay stoppable.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.isRunning(); }, 5000));
    EXPECT_TRUE(idle.stopThread());
}

TEST(HxThread, PausesLongerAfterACallThatDidNoWork)
{
    std::atomic<int> busyCalls{0};
    std::atomic<int> idleCalls{0};
    hxThread busy([&] {
        ++busyCalls;
        return true;
    });
    hxThread idle([&] {
        ++idleCalls;
        return false;
    });
    busy.startThread();
    idle.startThread();
    ASSERT_TRUE(QTest::qWaitFor([&] { return busyCalls.load() > 0 && idleCalls.load() > 0; }, 5000));
    // Both counted over the same span: 3 ms against 10 ms pauses give about 3.3 calls to one.
    const int busyBefore = busyCalls.load();
    const int idleBefore = idleCalls.load();
    // In 300 ms, 3 ms pauses allow about 100 calls and 10 ms pauses about 30. Asking only for a
    // ratio above 2 leaves room for scheduling delays.
    QThread::msleep(300);
    const int busyDuring = busyCalls.load() - busyBefore;
    const int idleDuring = idleCalls.load() - idleBefore;
    EXPECT_TRUE(busy.stopThread());
    EXPECT_TRUE(idle.stopThread());
    // An ASSERT, because the next line divides by this count.
    ASSERT_GT(idleDuring, 0);
    EXPECT_GT(static_cast<double>(busyDuring) / idleDuring, 2.0) << busyDuring << " against " << idleDuring;
}

TEST(HxThread, CallsItsInitialisationOnItselfOnceBeforeTheFirstWorkOfEveryRun)
{
    std::atomic<int> inits{0};
    // Starting at -1 tells an initialisation that never ran from one that ran before any work,
    // which stores 0.
    std::atomic<int> callsAtInit{-1};
    std::atomic<int> calls{0};
    std::atomic<bool> initOnWorker{false};
    hxThread thread([&] {
        ++calls;
        return true;
    });
    thread.setInitFunction([&] {
        callsAtInit = calls.load();
        // Inside the running loop currentThread() is the hxThread object itself; a call made from
        // startThread() would give the test's thread instead.
        initOnWorker = QThread::currentThread() == &thread;
        ++inits;
    });
    thread.startThread();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() >= 3; }, 5000));
    EXPECT_TRUE(thread.stopThread());
    EXPECT_EQ(inits.load(), 1);
    EXPECT_EQ(callsAtInit.load(), 0);
    EXPECT_TRUE(initOnWorker.load());

    const int before = calls.load();
    thread.startThread();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() > before; }, 5000));
    EXPECT_TRUE(thread.stopThread());
    EXPECT_EQ(inits.load(), 2) << "a new run starts with the initialisation again";
    // The count stands still between the stop and the restart, so the second initialisation must
    // see exactly before; a higher number would mean work ran ahead of it.
    EXPECT_EQ(callsAtInit.load(), before);
}

TEST(HxThread, DestroyingARunningThreadStopsItFirst)
{
    std::atomic<int> calls{0};
    auto *thread = new hxThread([&] {
        ++calls;
        return true;
    });
    thread->startThread();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() > 0; }, 5000));
    delete thread; // a running QThread would abort the process here
    // The counter is a local of the test and outlives the thread, so it can still be read after
    // the delete.
    const int afterDelete = calls.load();
    QTest::qWait(30);
    EXPECT_EQ(calls.load(), afterDelete);
}

} // namespace
