#pragma once

#include <opencv2/core.hpp>

#include <string>

// A matrix as plain text and back: the values row by row, each followed by one
// space, each row by a line end. Bytes are written as integers, floats with six
// significant digits. The text holds no size or type; the reader is told them.
namespace TrelmoUtils {

// The text form of a CV_8U, CV_32F, CV_8UC3 or CV_8UC4 matrix (colour pixels
// channel by channel); an empty string for any other type.
std::string matToString(const cv::Mat &m);

// A matrix of `rows` rows read from the text form, `valuesPerRow` numbers per
// row: CV_8U and CV_32F give rows × valuesPerRow, CV_8UC3 and CV_32FC3 rows ×
// (valuesPerRow / 3), CV_8UC4 and CV_32FC4 rows × (valuesPerRow / 4). Numbers
// left over after the last row are ignored. An empty matrix for any other
// type, sizes below 1, values per row that are no whole number of pixels, a
// text with too few numbers, a token that is not a number, or a byte outside
// 0 .. 255.
cv::Mat stringToMat(const std::string &text, int rows, int valuesPerRow, int type);

} // namespace TrelmoUtils
