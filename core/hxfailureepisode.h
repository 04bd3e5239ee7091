#pragma once

#include <mutex>

// Tells the first failure of a run of failures from its repeats, so that a fault that lasts is
// reported once when it begins and once when it ends instead of at every try. An episode
// begins with a failure after a success (or after construction) and ends with the next
// success. Thread-safe: the failures of several threads share one episode.
class hxFailureEpisode
{
public:
    hxFailureEpisode() = default;
    hxFailureEpisode(const hxFailureEpisode &) = delete;
    hxFailureEpisode &operator=(const hxFailureEpisode &) = delete;

    // Counts a failure; true when it begins an episode (the caller reports it).
    bool fail();
    // Ends the episode, if one runs; the failures it counted, 0 when none ran.
    int succeed();

private:
    std::mutex m_mutex;
    int m_failures = 0;
};
