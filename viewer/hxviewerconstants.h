#pragma once

// Constants of the image views.
namespace hxViewer {

// Resource of the station's icon, which every window, dialog and message box shows.
constexpr char kStationIcon[] = ":/image/vemtor";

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

// Region items.
// Grab-zone length (scene units) of a region without a style.
constexpr double kDefaultHandleSize = 8.0;
// Handle size (scene units) from which the outline of a region grows with it.
constexpr double kOutlineGrowthHandle = 24.0;
// Outline width factor while a region is hovered or selected.
constexpr double kActiveOutlineFactor = 1.5;
// QColor::lighter factor (percent) of a hovered region and of a region's grab points.
constexpr int kHoverLighterFactor = 150;
// Alpha (of 255) of a subtractive region's paint colour.
constexpr int kNegativeAlpha = 30;
// Fallback colours (RGB) of a region without its own colours and without a painting widget.
constexpr int kFallbackGreen = 200;
constexpr int kFallbackRed = 200;
// Z-values of regions: normal, hovered, negative, selected.
constexpr double kZNormal = 0.0;
constexpr double kZHovered = 1.0;
constexpr double kZNegative = 2.0;
constexpr double kZSelected = 3.0;
// Rotation sectors: 45 degrees each, sector 0 reaching 22.5 degrees either side of east.
constexpr double kSectorDegrees = 45.0;
constexpr double kSectorHalfDegrees = 22.5;
constexpr int kRotateCursorCount = 8;
// Gap (scene units) kept between a label and its item's bounding rectangle.
constexpr double kLabelMargin = 0.5;
// Smallest factor by which the label font follows the zoom: a label never reaches a point
// size of zero or below, however far the view zooms in.
constexpr double kMinLabelFontFactor = 0.01;

// Rectangle region: pen widths (item units) of the outline and of the grab points, and the arm
// length (item units) of the small axis cross at its centre.
constexpr double kRectOutlineWidth = 5.0;
constexpr double kRectGrabPointWidth = 10.0;
constexpr double kRectAxisArm = 4.0;
// Alpha (of 255) of the shade between a rectangle and its limit in detect mode.
constexpr int kDetectShadeAlpha = 50;
// Narrowest and lowest body (item units) an edge drag leaves.
constexpr double kMinRectSide = 1.0;
// Relative precision within which two bodies count as equal.
constexpr double kRectCompareEpsilon = 1e-12;
// Pi to four decimals, with which the rotation drag turns its radians into degrees.
constexpr float kDragPi = 3.1416f;

// Four-corner region: a corner drag never shrinks a side below this length (item units).
constexpr double kMinAffineSide = 2.0;

// Hot spot (picture pixels) of the pipette cursor picture.
constexpr int kPipetteHotX = 4;
constexpr int kPipetteHotY = 26;

// Region editor view.
// Length (view pixels) the regions' grab zones keep on screen at every zoom.
constexpr int kHandleViewPixels = 15;
// Side (picture pixels) of the default "Detect" square at least, and the share of the picture's
// width and height (1 / divisor) it grows to on large pictures.
constexpr int kDefaultDetectSide = 100;
constexpr int kDetectSideDivisor = 5;
// Side (picture pixels) of the default "Filter" square at least.
constexpr int kDefaultFilterSide = 50;
// A drawn point needs press and release within this Manhattan distance (picture pixels).
constexpr double kDrawnPointTolerance = 4.0;
// Radius (picture pixels) of a drawn point and of its preview circle.
constexpr double kDrawnPointRadius = 2.0;
// Grey level and width (scene units) of the drawing preview's dashed pen.
constexpr int kPreviewGrey = 20;
constexpr int kPreviewPenWidth = 1;

// Calibration page.
// Zoom (view pixels per picture pixel) of the page before the operator ever changed it.
constexpr double kDefaultCalibrationViewScale = 0.53;
// How long the warning about a locked point stays (milliseconds).
constexpr int kLockWarningMs = 1000;
// Significant digits of the numbers the page writes into its edits.
constexpr int kCalibrationDigits = 6;

} // namespace hxViewer
