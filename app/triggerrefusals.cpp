/*
 * Adds up refusals until a tick finds none new: two refusals, then three ticks, return 0, 2, 0.
 */
#include "triggerrefusals.h"

void TriggerRefusals::refused()
{
    ++m_episodeCount;
    m_refusedSinceTick = true;
}

int TriggerRefusals::tick()
{
    if (m_refusedSinceTick) {
        m_refusedSinceTick = false;
        return 0;
    }
    const int ended = m_episodeCount;
    m_episodeCount = 0;
    return ended;
}
