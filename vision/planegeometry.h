#pragma once

#include <opencv2/core.hpp>

// Angles in degrees and distances of points in the picture plane.
namespace TrelmoUtils {

// The angle in degrees brought into [0, 360) by whole turns: -1 → 359, 720 → 0.
int normalizeAngle(int angle);

// The same for real angles: -0.5 → 359.5, 725.25 → 5.25. A negative angle so
// close to 0 that 360 plus it rounds to 360 comes out as 360.0 itself; callers
// that index by whole degree must wrap that case.
double normalizeAngle(double angle);

// As the double form; the quotient by 360 is taken in double, the difference
// in single precision (so about -1.5e-5..0 gives 360.0f).
float normalizeAngle(float angle);

// Euclidean distance of two points in pixels, computed in double.
double pointDistance(cv::Point a, cv::Point b);
double pointDistance(cv::Point2f a, cv::Point2f b);

} // namespace TrelmoUtils
