#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace TrelmoUtils {

// The best path through a cost image by dynamic programming: the
// accumulations add to every cell the best value among a window of cells of
// the previous row (or column), in place; the backtracking then follows the
// largest accumulated values from the last row (or column) back. In every
// search the best value starts at -1 and is replaced only by a strictly
// greater one, so the leftmost (topmost) of equal values wins and a window
// without a value above -1 adds -1 (and gives the path entry -1).
// Cost images are CV_32FC1; one that is not, or a guide that does not fit,
// leaves everything as it was.
namespace optimalPathDP {

// For row i = 1 .. rows - 1, cost(i, k) += the best over the columns
// l = k - window .. k + window (cut to the image) of cost(i - 1, l) +
// (255 - |guide(i - 1, l) - guide(i, k)|) × weight. guide: CV_32FC1 of the
// cost's size, or empty for 0 everywhere (the term is then 255 × weight).
void accumulateRows(cv::Mat &cost, int window, float weight, const cv::Mat &guide);

// The accumulation of a pair of edges `width` columns apart, the left edge
// in cost1 and the right one in cost2 (its columns counted from cost1's right
// end): only cost1 accumulates, over the columns j whose partner
// j + width - cost1.cols lies in cost2, taking both edges' costs and guide
// terms of the predecessor k (also with a partner in cost2) into account.
// Columns without a partner keep their value. guide1, guide2: CV_32FC1 of
// cost1's and cost2's sizes, or empty for 0. Both costs need the same rows.
void accumulateRowsPair(cv::Mat &cost1, const cv::Mat &cost2, const cv::Mat &guide1, const cv::Mat &guide2,
                        int width, int window, float weight);

// As accumulateRows without the guide term.
void accumulateRowsPlain(cv::Mat &cost, int window);

// The same along the columns: for column i = 1 .. cols - 1, every row j takes
// the best of the rows j - window .. j + window of column i - 1.
void accumulateColumnsPlain(cv::Mat &cost, int window);

// path and scores: one entry per row (resized), from the last row to the
// first: the column of the largest value within `window` columns of the next
// row's column (the whole row for the last one), and that value.
void backtrackRows(const cv::Mat &cost, std::vector<int> &path, std::vector<float> &scores, int window);

// The same with rows and columns exchanged: one row per column.
void backtrackColumns(const cv::Mat &cost, std::vector<int> &path, std::vector<float> &scores, int window);

// scores[k] = scores[k] - scores[k + 1] for k = 0 .. n - 2 in increasing
// order; the last entry keeps its value. Turns accumulated scores into the
// score of each step.
void differenceScores(std::vector<float> &scores);

} // namespace optimalPathDP

} // namespace TrelmoUtils
