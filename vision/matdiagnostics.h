#pragma once

#include <opencv2/core.hpp>

// Diagnostic text about matrices on the standard output stream.
namespace TrelmoUtils {

// level × width spaces to std::cout, no line end.
void printIndent(int level, int width);

// The indent, then "rows: R, cols: C, channels: N, elementSize: B; " (B in
// bytes) to std::cout, no line end.
void printMatInfo(const cv::Mat &m, int level, int width);

} // namespace TrelmoUtils
