/*
 * Pins the wait that refused log-ins earn a name, and its reset by a success.
 */
#include "loginbackoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LogInBackoff, ThreeRefusalsAreFreeThenTheWaitDoublesUpToThirtySeconds)
{
    LogInBackoff backoff;
    std::vector<int> waits;
    for (int refusal = 0; refusal < 10; ++refusal) {
        // Read before the refusal is counted: the fourth entry, 1000, follows three refusals.
        // After 16000, doubling would give 32000, hence the cap of 30000.
        waits.push_back(backoff.waitBefore("root"));
        backoff.refused("root");
    }
    EXPECT_EQ(waits, (std::vector<int>{0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    EXPECT_EQ(backoff.waitBefore("op"), 0) << "each name counts apart";
    EXPECT_EQ(backoff.waitBefore("Root"), 0) << "names are told apart exactly";
    backoff.succeeded("root");
    EXPECT_EQ(backoff.waitBefore("root"), 0);
}

} // namespace
