#pragma once

#include <opencv2/core.hpp>

// Gradient magnitude and quantised gradient direction, with a colour
// rendering of the directions.
namespace TrelmoUtils {

// m becomes sqrt(gx² + gy²) as CV_32F, gx and gy from the 3 × 3 Scharr
// operator (cv::Sobel with aperture FILTER_SCHARR, reflected border).
// OpenCV's exceptions on unsupported input pass to the caller.
void scharrMagnitude(cv::Mat &m);

// As scharrMagnitude with the plain 3 × 1 and 1 × 3 derivative (aperture 1,
// no smoothing). gx, gy (may be null): receive the CV_32F x and y gradients.
void sobelMagnitude(cv::Mat &m, cv::Mat *gx = nullptr, cv::Mat *gy = nullptr);

// The direction of every gradient (gx, gy: CV_32FC1 of one size) in bins of
// two degrees, 0..179, as CV_8UC1: the angle from the positive x axis toward
// the positive y axis in [0, 360), halved and floored. A zero (or NaN)
// gradient gives 0. Throws cv::Exception for other input.
cv::Mat orientationBins(const cv::Mat &gx, const cv::Mat &gy);

// m becomes orientationBins of its own plain derivatives (see sobelMagnitude).
void gradientOrientation(cv::Mat &m);

// A BGR picture (CV_8UC3) of direction bins (CV_8UC1, as orientationBins
// gives): hue = the bin in OpenCV's two-degree steps, saturation 255, value =
// *value (CV_8UC1 of the bins' size) or 255 when value is null. Throws
// cv::Exception for other input.
cv::Mat orientationToColor(const cv::Mat &bins, const cv::Mat *value = nullptr);

} // namespace TrelmoUtils
