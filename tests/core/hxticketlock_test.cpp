#include "hxticketlock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool waitForWaiters(const hxTicketLock &lock, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (lock.waiting() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Writers queued one after the other are served in that order, however the scheduler
// wakes them; the holder may take the lock again without waiting for itself.
TEST(TicketLock, ServesWaitersInArrivalOrderAndLetsTheHolderReenter)
{
    constexpr int kWaiters = 6;
    hxTicketLock lock;
    std::mutex orderMutex;
    std::vector<int> order;
    std::vector<std::thread> waiters;

    lock.lock();
    lock.lock();   // re-entered by the holder
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&, i] {
            std::lock_guard<hxTicketLock> guard(lock);
            std::lock_guard<std::mutex> record(orderMutex);
            order.push_back(i);
        });
        ASSERT_TRUE(waitForWaiters(lock, i + 1));
    }
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(lock.waiting(), kWaiters) << "the lock was handed on before the holder's last unlock";
    lock.unlock();
    for (std::thread &waiter : waiters)
        waiter.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(lock.waiting(), 0);
}

} // namespace
