#pragma once

#include <opencv2/core.hpp>

// Type, colour and channel conversion of matrices.
namespace TrelmoUtils {

// Converts m to the OpenCV type code `type` (CV_32F, CV_8U, ...) with scale 1 and
// offset 0; integer targets round to nearest and saturate. m ends up on a new
// buffer, so other holders of the old data keep the old values. An empty m stays
// empty.
void convertInPlace(cv::Mat &m, int type);

// Channel 0 of src as a new one-channel matrix (always a copy, also for a
// one-channel source). An empty source gives an empty matrix.
cv::Mat firstChannel(const cv::Mat &src);

// m replaced by cv::cvtColor(m, code) (an OpenCV colour-conversion code such as
// COLOR_BGR2HSV), on a new buffer. An empty m stays empty; a code that does not
// fit m's channels or depth leaves m unchanged and writes why to std::cout.
void convertColorInPlace(cv::Mat &m, int code);

// dst = the grey picture of a 3-channel (BGR) or 4-channel (BGRA) src, and
// true. A one-channel src is assigned to dst, sharing its data, and false is
// returned; any other channel count (or an empty src) leaves dst alone and
// returns false.
bool toGray(const cv::Mat &src, cv::Mat &dst);

} // namespace TrelmoUtils
