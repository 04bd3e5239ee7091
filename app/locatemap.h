#pragma once

#include "resultrecords.h"

#include <QPointF>
#include <QVariantMap>

// The positioning engine's map as the station's positioning record (LocateResult).
namespace LocateMap {

// How a located pixel becomes a position of the station: millimetres per pixel, then the
// physical offsets added.
struct Calibration
{
    double scale = 1.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
};

// The calibration values of the settings (hxGlobalConfig: scale, pointXoffset, pointYoffset).
Calibration fromSettings();

// scale × pixel + offset in each direction, truncated toward zero to a whole number.
QPointF calibratedCentre(const QPointF &pixel, const Calibration &calibration);

// The record of one positioning map:
// - "taskCali" false: not calibrated (result type 2, "no Cali"), the engine's result unread;
// - no "AlgoResult": no task (type 3, "no task");
// - otherwise the task's result (message "run Alg success"): found below 361 degrees (type 0,
//   named after "taskName") or not found (type 1, "NG"), with the score × 100, the pixel and
//   calibrated centres, the error code, the run time and the result picture. Missing values
//   read as angle 365 (not found), error 16, score 0 and centre (0, 0); so does an angle that
//   is no finite number.
// The first two are named "NG" with angle 361 and carry "originImage" as their picture.
// GUI thread (the pictures become pixmaps).
LocateResult toRecord(const QVariantMap &map, const Calibration &calibration);

} // namespace LocateMap
