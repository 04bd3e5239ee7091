#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Straightening of unwrapped pictures row by row: each row is shifted
// circularly (shiftRows) so that a tracked edge, an edge pair's midpoint, the
// intensity centroid or the foreground span lands on one column. Pictures
// are CV_8UC1; any other, or an empty one, is left as it is and no shift is
// reported.
namespace TrelmoUtils {

// Tracks one edge (response mode 4) in the right half of image and shifts
// every row so that the edge lands on the last column; one shift per row is
// appended to `shifts`. Parameters as trackEdge.
void alignRowsToSingleEdge(cv::Mat &image, std::vector<int> &shifts, int kernelSize, int smoothSize,
                           float smoothnessExponent, int darkThreshold);

// Tracks an edge in each half of image and shifts every row so that the
// midpoint of its two edges lands where the first row's midpoint is. Needs at
// least two columns.
void alignRowsToEdgeMidpoint(cv::Mat &image);

// Tracks a pair of edges, one in each half, at the mean distance the two
// single edges keep, and shifts every row so that the pair's midpoint lands
// on `targetColumn`, or where the first row's midpoint is when targetColumn
// is negative. shifts: resized to the rows, one shift each. Needs at least
// two columns.
void alignRowsToEdge(cv::Mat &image, int targetColumn, std::vector<int> &shifts);

// Shifts every row so that its intensity centroid (the mean column weighted
// by the squared grey values, taken down to the whole column) lands on
// `targetColumn`. A row without weight (all 0) is not shifted. shifts:
// resized to the rows, one shift each.
void alignRowsToCentroid(cv::Mat &image, int targetColumn, std::vector<int> &shifts);

// Shifts every row so that the middle of its foreground span (from the first
// to the last pixel above the row's Otsu level) lands on `targetColumn`. A
// row without foreground is not shifted. shifts: resized to the rows, one
// shift each.
void alignRowsToOtsuSpan(cv::Mat &image, int targetColumn, std::vector<int> &shifts);

// Marks a path of columns, one per row starting at row `rowOffset`, in
// `image` (8-bit): pixel (rowOffset + i, colOffset + path[i]) and lineWidth /
// 2 pixels to each side are set to `value` (every channel). Pixels outside
// the image are left out.
void drawRowPath(const std::vector<int> &path, cv::Mat &image, int colOffset, int rowOffset, int value,
                 int lineWidth);

} // namespace TrelmoUtils
