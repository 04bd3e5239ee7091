#pragma once

#include <opencv2/core.hpp>

// Small operations on whole matrices: a translation, a cropped border,
// replicated channels, a masked sum, block means, and the mean distance of two
// point pairs. A matrix that does not fit an operation gives the empty result
// (an empty matrix, a zero sum).
namespace TrelmoUtils {

// The 2 × 3 CV_32F affine matrix that moves a picture by dx columns and dy
// rows: rows (1, 0, dx) and (0, 1, dy).
cv::Mat translationMatrix(float dx, float dy);

// m becomes the view of itself without a border of `width` pixels on each
// side, sharing its data. A width below 0, or one that leaves nothing
// (2 × width >= cols or rows), makes m empty.
void cropBorder(cv::Mat &m, int width);

// An n-channel matrix whose every channel is a copy of the one-channel src.
// n < 1 or a src with more channels gives an empty matrix.
cv::Mat replicateChannel(const cv::Mat &src, int n);

// Per channel, the sum of the CV_8UC3 src's bits where the CV_8UC1 mask (src's
// size) has them set: the sum of the pixels under a 0/255 mask. Another type or
// size gives a zero sum.
cv::Scalar maskedSum(const cv::Mat &src, const cv::Mat &mask);

// The mean of the distances a0-b0 and a1-b1, in pixels.
double meanPairDistance(cv::Point a0, cv::Point a1, cv::Point b0, cv::Point b1);

// dst: one element per whole block of block.width × block.height pixels of
// src (the block's position is not used), (rows / height) × (cols / width) of
// type CV_8U with src's channels (1 to 4), each the block's mean per channel,
// rounded and saturated. An empty src, a block side below 1 or more than four
// channels give an empty dst.
void blockReduce(const cv::Mat &src, cv::Mat &dst, const cv::Rect &block);

// A reserved operation of the library; it does nothing and touches neither matrix.
void reservedMatrixOperation(const cv::Mat &src, cv::Mat &dst, int flags);

} // namespace TrelmoUtils
