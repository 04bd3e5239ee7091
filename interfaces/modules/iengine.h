#pragma once

#include "locatecallback.h"

#include <opencv2/core.hpp>

#include <QString>

class ITaskRoot;

// The positioning engine module: one positioning task per model, which locates the valve
// hole on a picture. Plain abstract class; the module's init entry makes the instance and
// the station deletes it through the destructor. The bool results are not read.
class IEngine
{
public:
    virtual ~IEngine() = default;

    // Called once, right after the instance is obtained.
    virtual bool initialize() = 0;
    // The root of the engine's tasks; null when there is none.
    virtual ITaskRoot *taskRoot() = 0;
    // Runs the task `task` on `image` and reports once through `callback`, during the call
    // or later on a thread of the engine. The matrix may share the caller's pixels only for
    // the duration of the call: an engine that keeps it makes a deep copy.
    virtual bool runTask(cv::Mat image, QString task, LocateCallback callback) = 0;
};
