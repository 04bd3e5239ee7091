#pragma once

// A pyramid of levels, 0 the full size and levelCount - 1 the coarsest, each
// `scale` times the size of the level below; currentLevel walks it from the
// coarsest level down. Objects are destroyed through their own type.
class MultiScaleObj
{
public:
    // levelCount >= 1; scale: size factor from one level to the next coarser one.
    MultiScaleObj(int levelCount, float scale);

    // The level's work; the argument's type is the derived class's.
    virtual void process(void *argument) = 0;

    // currentLevel = levelCount - 1; returns it.
    int reset();
    // currentLevel - 1; returns the new value.
    int next();

    int currentLevel() const { return m_currentLevel; }
    void setCurrentLevel(int level) { m_currentLevel = level; }
    int levelCount() const { return m_levelCount; }
    void setLevelCount(int count) { m_levelCount = count; }
    int coarsestLevel() const { return m_levelCount - 1; }
    float scale() const { return m_scale; }

protected:
    ~MultiScaleObj() = default;

private:
    int m_levelCount;
    int m_currentLevel = 0;
    float m_scale;
};
