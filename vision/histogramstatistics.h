#pragma once

#include <opencv2/core.hpp>

// Statistics of grey-value histograms and histogram equalisation under a mask.
namespace TrelmoUtils {

// Mean and sample standard deviation of the grey values that the first row of
// `hist` counts: entry i holds the count of value i (CV_32FC1, as calcHist1D
// gives them, taken as one row). One counted pixel gives its value and
// deviation 0. A histogram without counts, an empty one or one of another type
// gives 0 and 0. mean, stddev: may be null; a null output is not written.
void histMeanStd(const cv::Mat &hist, double *mean, double *stddev);

// The clipping modes of clippedHistStats.
constexpr int kClipBothTailsMode = 0; // as any mode other than the two below
constexpr int kClipBrightTailMode = 1;
constexpr int kClipDarkTailMode = 2;

// Mean and standard deviation of the grey values of the 8-bit src under `mask`
// (CV_8UC1 of src's size, or empty for the whole image) that survive the
// clipping of the 256-bin histogram at the `keep` share: the bright tail for
// mode 1 (clipHistTail), the dark tail for mode 2 (clipHistLowTail), both
// tails for any other mode (clipHistBothTails). stddev may be null. An empty
// src, or a mask that selects nothing, gives 0 and 0.
void clippedHistStats(const cv::Mat &src, const cv::Mat &mask, double &mean, double *stddev, float keep, int mode);

// Histogram equalisation of the 8-bit src with the histogram taken under
// `mask` only: every pixel, inside the mask or not, becomes
// (int)(255 × the share of masked pixels at or below its value). An empty mask
// means cv::equalizeHist of the whole picture; a mask that selects nothing
// gives a zero picture. src: CV_8UC1; mask: CV_8UC1 of src's size or empty.
// Other input gives an empty dst.
void equalizeHistMasked(const cv::Mat &src, cv::Mat &dst, const cv::Mat &mask = cv::Mat());

} // namespace TrelmoUtils
