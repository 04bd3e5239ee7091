/*
 * Replays short strings of refusals and ticks on a fresh TriggerRefusals for each case and
 * compares what tick() returned with the expected list.
 */
#include "triggerrefusals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TriggerRefusals, AnEpisodeIsToldOnceWithItsCountAtTheFirstQuietTick)
{
    // 'r' a refused trigger, 't' a status tick; the count each tick tells.
    const struct
    {
        const char *description;
        const char *events;
        std::vector<int> told;
    } cases[] = {
        {"no refusal tells nothing", "ttt", {0, 0, 0}},
        {"a burst is told at the tick after its last refusal", "rrrtt", {0, 3}},
        {"refusals over several ticks make one episode", "rrtrtrrtt", {0, 0, 0, 5}},
        {"a quiet tick ends an episode; the next refusal begins another", "rttrrtt", {0, 1, 0, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        TriggerRefusals refusals;
        std::vector<int> told;
        // In "rrtrtrrtt" the first three ticks each follow a refusal and tell 0; the fourth finds
        // no new one and tells 2 + 1 + 2 = 5.
        for (const char *event = c.events; *event; ++event) {
            if (*event == 'r')
                refusals.refused();
            else
                told.push_back(refusals.tick());
        }
        EXPECT_EQ(told, c.told);
    }
}

} // namespace
