#pragma once

#include <opencv2/core.hpp>

// Means of whole rows and whole columns.
namespace TrelmoUtils {

// rows × 1, of src's type: the mean of each row per channel, stored in src's
// element type (truncated toward zero for the integer depths). Depths CV_8U,
// CV_16S, CV_32S, CV_32F and CV_64F with 1 to 4 channels are served; any
// other (or an empty src) gives an empty matrix.
cv::Mat rowMean(const cv::Mat &src);

// 1 × cols, of src's type: the mean of each column per channel, as rowMean.
cv::Mat columnMean(const cv::Mat &src);

} // namespace TrelmoUtils
