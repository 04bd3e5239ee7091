/*
 * Counts failures under a mutex; setting the count back to zero is what ends an episode.
 */
#include "hxfailureepisode.h"

bool hxFailureEpisode::fail()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ++m_failures == 1;
}

int hxFailureEpisode::succeed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int failures = m_failures;
    m_failures = 0;
    return failures;
}
