#pragma once

#include <opencv2/core.hpp>

// The weight-map arithmetic of training: the spoke symmetry of the outer
// weights and the lowering of the final weights by each sample's differences
// from its compare base. Maps are CV_32F of one size.
namespace TrainingWeights {

// Whether the map holds two different values (its minimum is below its maximum).
bool hasTwoValues(const cv::Mat &map);

// destination = the smallest of `source` turned by k x (360 / spokes) degrees
// for k = 1 .. spokes - 1 (bicubic, about (cols / 2, rows / 2)), each dilated by
// one pixel first, and at most 255. The map itself does not take part; below 2
// spokes destination is 255 everywhere.
void symmetrizeWeight(const cv::Mat &source, cv::Mat &destination, int spokes);

// The factor that a difference `value` (0 .. scale) leaves of a weight:
// 1 - value / scale, computed in double and stored as float.
float weightFactor(float value, double scale);

// Every weight whose `difference` (same size) is not 0 multiplied by
// weightFactor(difference, scale).
void lowerWeights(const cv::Mat &difference, double scale, cv::Mat &weights);

// The outer differences that lower the final outer weights: |picture - base|
// where it is above 1000, 0 elsewhere; scaled to 0 .. 255 (minimum and maximum
// of the whole map) unless all of them are 0.
cv::Mat largeOuterDifferences(const cv::Mat &picture, const cv::Mat &base);

// The inner differences that lower the final inner weights: |picture - base| x
// ringWeights x weights; scaled to 0 .. 255 when it holds two different values,
// left as it is when all its values are equal.
cv::Mat weightedInnerDifferences(const cv::Mat &picture, const cv::Mat &base, const cv::Mat &ringWeights,
                                 const cv::Mat &weights);

} // namespace TrainingWeights
