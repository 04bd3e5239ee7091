#pragma once

class ITaskManager;

// The root of the positioning engine's tasks. Owned by the engine; the station never
// deletes it.
class ITaskRoot
{
public:
    // The task manager; null when the engine has none.
    virtual ITaskManager *taskManager() = 0;

protected:
    ~ITaskRoot() = default;
};
