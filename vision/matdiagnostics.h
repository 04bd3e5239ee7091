#pragma once

#include <opencv2/core.hpp>

#include <string>

// Diagnostic text about matrices on the standard output stream, and the names
// of OpenCV's template-matching methods.
namespace TrelmoUtils {

// level × width spaces to std::cout, no line end.
void printIndent(int level, int width);

// The indent, then "rows: R, cols: C, channels: N, elementSize: B; " (B in
// bytes) to std::cout, no line end.
void printMatInfo(const cv::Mat &m, int level, int width);

// "TM_SQDIFF", "TM_SQDIFF_NORMED", "TM_CCORR", "TM_CCORR_NORMED", "TM_CCOEFF"
// or "TM_CCOEFF_NORMED" for the method codes 0 to 5 (cv::TM_SQDIFF ..
// cv::TM_CCOEFF_NORMED); an empty string for any other code.
std::string templateMatchMethodName(int method);

} // namespace TrelmoUtils
