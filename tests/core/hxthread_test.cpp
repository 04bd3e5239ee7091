#include "hxthread.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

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
    EXPECT_EQ(calls.load(), afterStop);
}

TEST(HxThread, StartTwiceRunsOneLoopAndStopThenStartRunsAgain)
{
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    std::atomic<int> calls{0};
    hxThread thread([&] {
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.isRunning(); }, 5000));
    EXPECT_TRUE(idle.stopThread());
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
    const int afterDelete = calls.load();
    QTest::qWait(30);
    EXPECT_EQ(calls.load(), afterDelete);
}

} // namespace
