#pragma once

#include <opencv2/core.hpp>

// Ring-shaped pictures about a centre: the tent weight of the rotation profile
// and the ring masks of a comparison model. Only the picture's size is used.

// A CV_32F picture of `picture`'s size: 0 outside the ring r1 <= d <= r2 (d the
// single-precision distance of a pixel from `centre`), min(r2 - d, d - r1) on it,
// a tent that is 0 on both circles and largest half way. Radii in pixels; a
// negative radius means the default, rows x 0.175 for r1 and rows x 0.475 for r2.
// An empty picture gives an empty result.
cv::Mat ringWeight(const cv::Mat &picture, cv::Point2f centre, float r1 = -1.0f, float r2 = -1.0f);

// A picture of `picture`'s size holding a filled disc of radius trunc(r2) with a
// hole of radius trunc(r1), both about `centre` rounded to whole pixels, drawn
// 8-connected. Radii in pixels; a negative radius means the default, rows x 0.178
// for r1 and rows x 0.425 for r2. type 0 (CV_8U): 255 on the ring, 0 elsewhere;
// any other OpenCV depth: that type holding 1 on the ring and 0 elsewhere.
// An empty picture gives an empty result.
cv::Mat ringMask(const cv::Mat &picture, cv::Point2f centre, float r1, float r2, int type);
