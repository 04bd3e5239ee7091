#pragma once

#include <opencv2/core.hpp>

// Scaling and rotation of pictures, and the centre they turn about.
namespace TrelmoUtils {

// src scaled by `scale` in both directions with an OpenCV interpolation code
// (INTER_CUBIC, INTER_LINEAR, ...). The result's size is cv::resize's for a pure
// factor (each side × scale rounded to nearest). When a side × scale truncates
// to 0 (also for an empty src), src itself is returned, sharing its data.
cv::Mat resizeByScale(const cv::Mat &src, float scale, int interpolation);

// src turned by `angle` degrees about `centre` (x column, y row): a positive
// angle turns the picture counter-clockwise on the screen. Bicubic, onto src's
// size and type; pixels that come from outside src are 0.
cv::Mat rotateAboutPoint(const cv::Mat &src, cv::Point2f centre, float angle);

// (cols / 2, rows / 2): an odd side gives a half-pixel centre.
cv::Point2f imageCenter(const cv::Mat &m);

} // namespace TrelmoUtils
