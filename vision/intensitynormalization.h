#pragma once

#include <opencv2/core.hpp>

// Linear intensity normalisation with statistics taken under a mask.
namespace TrelmoUtils {

// dst = src × scale + offset with the scale and offset that bring the mean and
// standard deviation of src under `mask` (channel 0) to `mean` and `stddev`.
// Every pixel is mapped, also those outside the mask; dst has src's size and
// type (integer types saturate). `mask`: CV_8U of src's size, non-zero inside;
// empty means the whole image. A region without spread (deviation 0, or below
// what the statistics resolve: 1e-5 of the mean), or a mask that selects
// nothing, gives dst filled with `mean` instead of a division by zero. An
// empty src gives an empty dst.
void normalizeMeanStd(const cv::Mat &src, cv::Mat &dst, double mean, double stddev,
                      const cv::Mat &mask = cv::Mat());

// src mapped linearly so that its minimum and maximum under `mask` become `lo`
// and `hi`; pixels outside the mask follow the same map and may leave [lo, hi].
// Result of src's type and size. `mask` as for normalizeMeanStd. A constant
// region (max = min), or a mask that selects nothing, gives a matrix filled
// with `lo`. An empty src gives an empty matrix.
cv::Mat normalizeMinMax(const cv::Mat &src, double lo, double hi, const cv::Mat &mask = cv::Mat());

} // namespace TrelmoUtils
