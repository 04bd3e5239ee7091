#pragma once

#include <opencv2/core.hpp>

// Thresholds per block, per row and per column. Results are 0/255 masks
// unless told otherwise. OpenCV's exceptions on unsupported input pass to
// the caller.
namespace TrelmoUtils {

// Marks (255) the pixels of every block of bw × bh pixels of the CV_8UC1 src
// above (mode 0) or below (mode 1) the block's level mean + k × deviation,
// both taken over the block's grey values that survive clipping both tails of
// its histogram at the `keep` share (clippedHistStats); any other mode marks
// nothing. The full blocks from the top-left corner are done first, then once
// more a column of blocks flush with the right edge, which overlaps the last
// full column and also covers the partial block at the bottom right. The strip
// below the last full block row is thus marked only where that column covers
// it. Result: CV_8UC1 of src's size. Block sides below 1 throw cv::Exception.
cv::Mat blockThreshold(const cv::Mat &src, int bw, int bh, float k, int mode, float keep);

// blockThreshold with mode 0: the pixels brighter than their block's level.
cv::Mat blockThresholdBright(const cv::Mat &src, int bw, int bh, float k, float keep);

// blockThreshold with mode 1: the pixels darker than their block's level.
cv::Mat blockThresholdDark(const cv::Mat &src, int bw, int bh, float k, float keep);

// A copy of the CV_8UC1 src with every row replaced by the adaptive mean
// threshold of that row alone (cv::adaptiveThreshold, ADAPTIVE_THRESH_MEAN_C,
// THRESH_BINARY, maximum 255): 255 where a pixel exceeds the mean of the
// blockSize pixels about it (odd, > 1) minus c.
cv::Mat rowAdaptiveThreshold(const cv::Mat &src, int blockSize, int c);

// A copy of src (one channel) with every row replaced by its binary threshold
// (maximum 255) at the row's mean × factor.
cv::Mat rowMeanThreshold(const cv::Mat &src, float factor);

// 255 where weights[x] × factor <= src(y, x), else 0; src's size and type.
// src: CV_8UC1; weights: CV_64FC1, one row or column of at least src.cols
// entries.
cv::Mat columnWeightThreshold(const cv::Mat &src, const cv::Mat &weights, float factor);

// dst = src where src < limit (per element), 0 elsewhere; src's size and type.
void keepBelow(const cv::Mat &src, cv::Mat &dst, float limit);

} // namespace TrelmoUtils
