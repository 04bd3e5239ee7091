#pragma once

// Constants of the image views.
namespace hxViewer {

// Smallest view scale (view pixels per picture pixel) the views apply.
constexpr double kMinViewScale = 0.01;
// Scale subtracted from the exact fit so the whole picture stays inside the view.
constexpr double kFitScaleMargin = 0.01;

// Angle delta of one wheel notch (eighths of a degree, as Qt reports it).
constexpr int kWheelNotch = 120;
// Factor per notch in the normal mode: up, down.
constexpr double kZoomInStep = 1.1;
constexpr double kZoomOutStep = 0.9;
// Factor per notch in the fixed-view mode: up, down.
constexpr double kFixedZoomInStep = 1.2;
constexpr double kFixedZoomOutStep = 0.8;
// The fixed-view mode never renders finer than the picture itself.
constexpr double kMaxFixedScale = 1.0;

// Distance (picture pixels, in the rectangle's own coordinates) within which a
// press grabs a rectangle's edge.
constexpr float kEdgeTolerance = 10.0f;
// Pen of an item being drawn: width in scene units.
constexpr int kDrawingPenWidth = 5;

} // namespace hxViewer
