#pragma once

#include <opencv2/core.hpp>

// One-channel histograms and the clearing of their bright or dark tail.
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

// As clipHistTail, walking up from the dark end over bins 0..253 (254 and
// 255 are never cleared).
void clipHistLowTail(const cv::Mat &src, const cv::Mat &mask, cv::Mat &hist, float keep);

// As clipHistTail, walking inward from both ends: a low index from bin 0 up
// and a high index from bin 254 down (255 is never cleared) until they meet.
// An empty low bin moves the low index, else an empty high bin the high
// index, else the smaller of the two bins is cleared (the high one on a tie).
// The bin where the indices meet is never cleared, so a histogram with one
// occupied bin keeps it.
void clipHistBothTails(const cv::Mat &src, const cv::Mat &mask, cv::Mat &hist, float keep);

// dst = 255 where src is at least the darkest grey value that survives
// clipHistLowTail(src, whole image, keep), else 0: the mask of the pixels
// outside the dark tail. src: CV_8UC1; any other or an empty src gives an
// empty dst.
void clipDarkTail(const cv::Mat &src, cv::Mat &dst, float keep);

// A copy of `mask` without the pixels whose grey value lies in a bin that
// clipHistTail(src, mask, keep) cleared. src: CV_8UC1; mask: CV_8UC1 of src's
// size (required, not empty). Throws cv::Exception on other inputs.
cv::Mat clipBrightTail(const cv::Mat &src, const cv::Mat &mask, float keep);

} // namespace TrelmoUtils
