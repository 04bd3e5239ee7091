#pragma once

#include <opencv2/core.hpp>

// One-channel histograms and the clearing of their bright tail.
namespace TrelmoUtils {

// Histogram of channel 0 of src under `mask` (CV_8U of src's size, non-zero
// inside; empty = whole image): `bins` uniform bins over [lo, hi), upper end
// exclusive. Result: bins × 1, CV_32F, each entry a pixel count.
cv::Mat calcHist1D(const cv::Mat &src, const cv::Mat &mask, int bins, int lo, int hi);

// hist = the 256-bin histogram (one bin per grey value, 256 × 1 CV_32F) of the
// 8-bit src under `mask` with its brightest occupied bins cleared, walking down
// from bin 254, until the share of counted pixels left is at most `keep`
// (0..1). Bins 255 and 0 are never cleared: stored models were trained with
// this walk. At least one occupied bin in 1..254 is cleared when there is one,
// even for keep >= 1. A mask that selects nothing clears nothing.
void clipHistTail(const cv::Mat &src, const cv::Mat &mask, cv::Mat &hist, float keep);

// A copy of `mask` without the pixels whose grey value lies in a bin that
// clipHistTail(src, mask, keep) cleared. src: CV_8UC1; mask: CV_8UC1 of src's
// size (required, not empty). Throws cv::Exception on other inputs.
cv::Mat clipBrightTail(const cv::Mat &src, const cv::Mat &mask, float keep);

} // namespace TrelmoUtils
