#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Horizontal steps: a step filter with its two-valued mask, and the search
// for clean steps between runs of zeros and ones. OpenCV's exceptions on
// unsupported input (a window or rectangle outside the picture) pass to the
// caller.
namespace TrelmoUtils {

// A 1 × n matrix of `type`: the first n / 2 entries x, the centre 0, the last
// n / 2 entries -x. n: odd and positive, else cv::Exception.
cv::Mat stepKernel(int n, int type, double x);

// CV_32F: at every pixel the sum of the n / 2 pixels left of it minus the sum
// of the n / 2 pixels right of it along its row (reflected border, 101).
cv::Mat stepFilter(const cv::Mat &src, int n);

// 1.0 where the picture gets darker from left to right (stepFilter with n = 3
// is positive), 0.0 elsewhere; CV_32F.
cv::Mat stepEdgeMask(const cv::Mat &src);

// Appends (x, y) for every element of the CV_32FC1 m within 1e-4 of `value`,
// row by row, skipping `margin` columns at the left and at the right edge.
void findValuePositions(const cv::Mat &m, std::vector<cv::Point> &out, float value, int margin);

// Channel 0 of the sum of src inside `rect` (which must lie inside src).
double roiSum(const cv::Mat &src, const cv::Rect &rect);

// out = the places (x, y) in the CV_32FC1 src of zeros and ones where a run of
// (nearly) 30 ones meets a run of 30 zeros: the pixels x - 30 .. x - 1 sum to
// within 5 of 30 and x .. x + 29 to 0, or the other way round. Positions
// within `margin` of the left or right edge are not looked at; margin must be
// at least 30, as the runs are read on both sides.
void findCleanSteps(const cv::Mat &src, std::vector<cv::Point> &out, int margin);

} // namespace TrelmoUtils
