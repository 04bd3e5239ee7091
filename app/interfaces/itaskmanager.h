#pragma once

#include <QString>

// The positioning engine's tasks, one per model, named after the model. Owned by the
// engine; the station never deletes it. The results are not read by the station.
class ITaskManager
{
public:
    // Creates a positioning task of that name.
    virtual bool addTask(QString name) = 0;
    // Deletes the task of that name.
    virtual bool removeTask(QString name) = 0;
    // Makes the named task the current one; an empty name selects none.
    virtual bool selectTask(QString name) = 0;

protected:
    ~ITaskManager() = default;
};
