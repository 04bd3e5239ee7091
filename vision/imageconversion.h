#pragma once

#include <opencv2/core.hpp>

// Type and channel conversion of matrices.
namespace TrelmoUtils {

// Converts m to the OpenCV type code `type` (CV_32F, CV_8U, ...) with scale 1 and
// offset 0; integer targets round to nearest and saturate. m ends up on a new
// buffer, so other holders of the old data keep the old values. An empty m stays
// empty.
void convertInPlace(cv::Mat &m, int type);

// Channel 0 of src as a new one-channel matrix (always a copy, also for a
// one-channel source). An empty source gives an empty matrix.
cv::Mat firstChannel(const cv::Mat &src);

} // namespace TrelmoUtils
