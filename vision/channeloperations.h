#pragma once

#include <opencv2/core.hpp>

#include <utility>
#include <vector>

// Access to single channels, per-column weighting, and pictures made from the
// ratio of two channels.
namespace TrelmoUtils {

// Channel `index` of src as a new one-channel matrix, or an empty matrix when
// index is outside 0 .. channels - 1 (or src is empty).
cv::Mat channelAt(const cv::Mat &src, int index);

// Channel `index` of m replaced by `channel` (one channel, m's size and depth),
// m rebuilt on a new buffer. An index outside m's channels or a channel that
// does not fit leaves m unchanged.
void replaceChannel(cv::Mat &m, int index, const cv::Mat &channel);

// m(y, x) = (int)(m(y, x) × weights[x]) for every row: the product truncated
// toward zero, then held to 0..255 (NaN gives 0). m: CV_8UC1, changed in
// place. weights: CV_64FC1, one row or one column with at least m.cols
// entries; otherwise m is left unchanged.
void scaleColumns(cv::Mat &m, const cv::Mat &weights);

// Appends the (channel 0, channel 1) values of min(count, rows × cols) pixels
// of the CV_8UC3 src, drawn with `rng` (row first, then column, uniform). The
// generator is a copy: the caller's does not advance, and one seed gives one
// sample. Any other src appends nothing.
void samplePixelPairs(const cv::Mat &src, std::vector<std::pair<int, int>> &out, cv::RNG rng, int count);

// (channel 1 - offset) / channel 0 per pixel, times `scale`, as CV_8UC1
// (rounded and saturated). Pixels whose channel 0 is 0 give 0. src: at least
// two channels; otherwise an empty matrix.
cv::Mat channelRatio(const cv::Mat &src, float scale, float offset);

// (channel 1 - b × channel 0² + d) / channel 0 per pixel, times 255, as
// CV_8UC1 (rounded and saturated); pixels whose channel 0 is 0 give 0. The
// parameter c is accepted and takes no part. src: at least two channels;
// otherwise an empty matrix.
cv::Mat channelQuadraticRatio(const cv::Mat &src, float b, float c, float d);

} // namespace TrelmoUtils
