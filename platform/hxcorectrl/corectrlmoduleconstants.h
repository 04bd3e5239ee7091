#pragma once

// Constants of the core-control module, with their units.
namespace CoreCtrlConstants {

// The camera configuration, relative to the application directory.
constexpr char kCameraConfigFile[] = "config/camera.json";

// A picture file whose header gives more pixels than this is refused without being decoded,
// unless the camera's "maxMegapixels" says otherwise (million pixels).
constexpr int kDefaultMaxMegapixels = 50;
// Triggers of one camera that may wait for the worker at once; a further one is refused, so a
// flood of triggers cannot make results arrive long after their hubs have gone.
constexpr int kDefaultMaxWaitingTriggers = 8;
// The refusal warning of a camera is written at most once per this interval, milliseconds.
constexpr int kRefusalWarningIntervalMs = 1000;

// Recognition map values when no model accepted the frame: the station's own "no distance".
constexpr double kNoDistance = 1000.0;

// Result picture: pen widths in pixels of a picture 1000 pixels wide (scaled with the width).
constexpr double kRingPenWidth = 3.0;
constexpr double kAngleMarkPenWidth = 5.0;

} // namespace CoreCtrlConstants
