#pragma once

#include "valveband.h"

#include <opencv2/core.hpp>

#include <QString>
#include <QVariantMap>

#include <optional>

class ValveLocator;

// What the engine knew of a task when a run of it was asked for.
struct TaskSnapshot
{
    bool exists = false;
    std::optional<ValveBand> band; // set once the task is calibrated
};

// Runs the task on the picture (only read) and returns the positioning map the
// station reads:
//   "originImage" (QImage, the picture), "taskName", "tasktime" (seconds),
//   "taskCali" (bool): true for a calibrated task and also for an unknown one, which
//   has no "AlgoResult" (the station reads that as "no task"); false for an
//   uncalibrated task, which is not run;
//   "AlgoResult" (QVariantMap, calibrated tasks only): "angle" (degrees, the
//   convention of ValveLocation; 361 not found, 365 not searched), "error" (a
//   PositioningError code), "score" (0..1), "image" (QImage, the picture with the
//   valve and centres marked; null for a picture that could not be searched),
//   "centerPoint" (QPointF, the valve hole's centre in pixels; (0, 0) when not found)
//   and "resultTip" (a short English text on the outcome).
QVariantMap runPositioning(const cv::Mat &picture, const QString &taskName, const TaskSnapshot &task,
                           const ValveLocator &locator);
