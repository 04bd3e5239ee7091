/*
 * Checks a worker thread by posting lambdas and waiting on promises: jobs run singly and in order
 * on one thread, destruction drops those not yet started, and an exception ends just its own job.
 * Whatever the jobs capture by reference is declared before the worker, so it outlives them.
 */
#include "hxjobworker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(hxJobWorker, RunsJobsOneAtATimeInOrderOnItsOwnThread)
{
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::promise<void> last;
    {
        hxJobWorker worker;
        for (int i = 0; i < 20; ++i) {
            worker.post([&, i] {
                // The counter is above zero here only if another job is inside at the same time,
                // and the sleep widens that window.
                overlapped = overlapped || running++ > 0;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    order.push_back(i);
                    threads.push_back(std::this_thread::get_id());
                }
                --running;
                if (i == 19)
                    last.set_value();
            });
        }
        // Waits before the worker leaves its scope, because its destructor would drop the jobs
        // still queued.
        ASSERT_EQ(last.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    }
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i)
        expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(overlapped);
    for (const std::thread::id &id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(hxJobWorker, DestructionDropsWaitingJobsAndFinishesTheRunningOne)
{
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::promise<void> firstStarted;
    {
        hxJobWorker worker;
        for (int i = 0; i < 10; ++i) {
            worker.post([&, i] {
                if (started++ == 0)
                    firstStarted.set_value();
                // The first job takes 100 ms, so that the destructor begins while it is running
                // and the other nine still wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 100 : 1));
                ++finished;
            });
        }
        ASSERT_EQ(firstStarted.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    }
    // The running job ended before the destructor returned; the waiting ones never start.
    EXPECT_EQ(finished.load(), started.load());
    EXPECT_EQ(started.load(), 1);
}

TEST(hxJobWorker, AJobThatThrowsDoesNotStopTheOthers)
{
    std::promise<void> after;
    hxJobWorker worker;
    worker.post([] { throw std::runtime_error("broken job"); });
    // Runs only if the worker survived the exception before it; otherwise the wait below gives up
    // after 60 seconds.
    worker.post([&] { after.set_value(); });
    EXPECT_EQ(after.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

} // namespace
