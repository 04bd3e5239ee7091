/*
 * Checks that construction through hxsingleton happens once under contention, can be retried after
 * a throw, and gives hxGlobalData its starting values. Two probe classes count their constructor
 * runs in file-level atomics. Those counts are never reset, so each probe class serves a single
 * test.
 */
#include "hxglobaldata.h"
#include "hxsingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

std::atomic<int> slowConstructions{0};

// Its constructor takes long enough that racing first calls overlap inside it.
class SlowSingleton : public hxsingleton<SlowSingleton>
{
public:
    SlowSingleton()
    {
        ++slowConstructions;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

std::atomic<int> throwingAttempts{0};

class ThrowsOnFirstUse : public hxsingleton<ThrowsOnFirstUse>
{
public:
    ThrowsOnFirstUse()
    {
        // The old value decides: attempt one reads 0 and throws, leaving 1; attempt two reads 1
        // and succeeds, leaving 2.
        if (throwingAttempts++ == 0)
            throw std::runtime_error("first construction fails");
    }
};

TEST(HxSingleton, RacingFirstCallsConstructOneInstance)
{
    constexpr int threadCount = 16;
    std::vector<SlowSingleton *> seen(threadCount, nullptr);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            // Holding the threads here until all of them exist makes their first calls overlap.
            while (!go.load())
                std::this_thread::yield();
            // Each thread writes its own slot and the joins precede the reads, so the vector needs
            // no lock.
            seen[i] = SlowSingleton::instance();
        });
    }
    go.store(true);
    for (std::thread &thread : threads)
        thread.join();

    EXPECT_EQ(slowConstructions.load(), 1);
    for (SlowSingleton *instance : seen)
        EXPECT_EQ(instance, seen.front());
    EXPECT_NE(seen.front(), nullptr);
}

TEST(HxSingleton, ThrowingConstructorStoresNothingAndTheNextCallRetries)
{
    EXPECT_THROW(ThrowsOnFirstUse::instance(), std::runtime_error);
    ThrowsOnFirstUse *second = ThrowsOnFirstUse::instance();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(ThrowsOnFirstUse::instance(), second);
    EXPECT_EQ(throwingAttempts.load(), 2);
}

TEST(HxGlobalData, StartsWithNoUserAndNoQtOwner)
{
    hxGlobalData *data = hxsingleton<hxGlobalData>::instance();
    EXPECT_EQ(data->userLevel, 0);
    EXPECT_TRUE(data->userName.isEmpty());
    // isEmpty() also holds for a null QString; this demands one that is empty but not null.
    EXPECT_FALSE(data->userName.isNull());
    EXPECT_EQ(data->parent(), nullptr);
    EXPECT_STREQ(data->metaObject()->className(), "hxGlobalData");
}

} // namespace
