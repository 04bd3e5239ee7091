#pragma once

#include <opencv2/core.hpp>

// Brightness equalisation from local or masked statistics.
namespace TrelmoUtils {

// dst = src (CV_8UC1) with every pixel at least r away from each edge mapped
// so that the (2r + 1) × (2r + 1) window about it would have `targetMean` and
// `targetStd`: v = (int)(scale × src + offset), truncated, held to 0..255.
// A window without spread has no scale; its pixel becomes targetMean. The
// border pixels keep their values. Returns false, dst untouched, when the
// window is not smaller than both sides of src (or r < 0); throws
// cv::Exception for another type.
bool localContrastNormalize(const cv::Mat &src, cv::Mat &dst, int r, double targetMean, double targetStd);

// src + (int)(target - m) added as one scalar (saturating for integer types),
// the shift truncated toward zero, where m is the mean of src under `mask`
// (channel 0) for mode 0, the mean of the grey values left after clipping both
// histogram tails at `keep` (clippedHistStats, CV_8UC1 src) for modes 1 and
// 2, and 0 for any other mode. mask: CV_8UC1 of src's size or empty.
cv::Mat shiftMeanTo(const cv::Mat &src, const cv::Mat &mask, float target, float keep, int mode);

// Every row of src (one channel) divided by its largest value, in src itself
// (src's data changes), and a new copy of the result returned. A row whose
// largest value is 0 (or NaN) has no scale and is left as it is.
cv::Mat rowNormalizeByMax(cv::Mat &src);

} // namespace TrelmoUtils
