/*
 * Moves the level counter: reset, then next until 0; next itself has no floor.
 */
#include "multiscaleobj.h"

MultiScaleObj::MultiScaleObj(int levelCount, float scale)
    : m_levelCount(levelCount)
    , m_scale(scale)
{
}

int MultiScaleObj::reset()
{
    m_currentLevel = m_levelCount - 1;
    return m_currentLevel;
}

int MultiScaleObj::next()
{
    return --m_currentLevel;
}
