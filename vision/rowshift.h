#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Circular shifts of picture rows, and the small list helpers of the row
// alignment. A row is periodic: what leaves one end comes back at the other.
namespace TrelmoUtils {

// n copies of src side by side (copy i at columns i × cols .. (i + 1) × cols
// - 1), src's rows and type. An empty src or n < 1 gives an empty matrix.
cv::Mat tileHorizontally(const cv::Mat &src, int n);

// Row i of image shifted circularly by shifts[i] columns, in the image's own
// buffer: a positive shift s moves the content right, so pixel x takes the
// old value at (x - s) modulo the width. Shifts of any size are taken modulo
// the width. A list shorter than the image's rows leaves the image as it was;
// entries beyond the rows are not used.
void shiftRows(cv::Mat &image, const std::vector<int> &shifts);

// The sum of the list; 0 for an empty list.
int listSum(const std::vector<int> &values);

// Adds `offset` to every element of the list.
void addToAll(std::vector<int> &values, int offset);

} // namespace TrelmoUtils
