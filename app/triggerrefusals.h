#pragma once

// The triggers the core-control module refused, told to the operator once per episode rather
// than once per trigger: an episode begins with a refusal and ends at the first status tick
// that has seen no refusal since the tick before. GUI thread.
class TriggerRefusals
{
public:
    // The module refused a trigger.
    void refused();
    // A status tick: the number of triggers refused in the episode that has just ended; 0
    // while an episode goes on or when none was refused.
    int tick();

private:
    int m_episodeCount = 0;
    bool m_refusedSinceTick = false;
};
