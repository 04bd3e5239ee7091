#pragma once

#include <opencv2/core.hpp>

// Pictures made ready for display: 8 bits, scaled, three or four channels.
namespace TrelmoUtils {

// src as CV_8U (its channels kept), rounded and saturated: values of a
// picture whose largest value is at most 1 are multiplied by 255 first (a
// 0 .. 1 float picture gives 0 .. 255); any other picture keeps its numbers.
// An empty src gives an empty matrix.
cv::Mat to8U(const cv::Mat &src);

// A new picture scaled by `scale` in both directions (bilinear; a deep copy
// for scale 1), a one-channel picture converted to three grey channels. An
// empty src, a scale that is not positive and finite or that leaves no pixel,
// or a one-channel src of a depth other than 8U, 16U or 32F give an empty
// matrix.
cv::Mat toDisplayImage(const cv::Mat &src, float scale);

// A new CV_8UC4 picture of the 8-bit src: a one-channel src in channels 0 .. 2,
// a three- or four-channel src with its channels 0 .. 2 copied; channel 3 is
// opaque (255). Any other src gives an empty matrix.
cv::Mat toBgra(const cv::Mat &src);

} // namespace TrelmoUtils
