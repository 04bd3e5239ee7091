#pragma once

#include <opencv2/core.hpp>

// Morphological opening in place.
namespace TrelmoUtils {

// m eroded and then dilated once with `kernel` (anchor at its centre), in
// place; the picture's border never erodes it (OpenCV's default morphology
// border value).
void morphOpen(cv::Mat &m, const cv::Mat &kernel);

// The same with a size × size CV_8U kernel of ones.
void morphOpen(cv::Mat &m, int size);

} // namespace TrelmoUtils
