#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The positioning engine's tasks, one per model, named after the model. Owned by the
// engine; the station never deletes it. The results of the first three are not read by
// the station; the task designer uses the rest.
class ITaskManager
{
public:
    // Creates a positioning task of that name.
    virtual bool addTask(QString name) = 0;
    // Deletes the task of that name.
    virtual bool removeTask(QString name) = 0;
    // Makes the named task the current one; an empty name selects none.
    virtual bool selectTask(QString name) = 0;
    // Every task's name, in sorted order.
    virtual QStringList taskNames() = 0;
    // The valve band of a calibrated task: "bandInner" and "bandOuter", the ring that holds
    // the valve hole, and "holeRadius", each a share of the wheel radius (double). Empty for
    // an uncalibrated or unknown task.
    virtual QVariantMap taskBand(QString name) = 0;
    // Calibrates the task with such a band; false when the task is unknown, the band is not
    // a valid ring, or it cannot be stored.
    virtual bool setTaskBand(QString name, QVariantMap band) = 0;

protected:
    ~ITaskManager() = default;
};
