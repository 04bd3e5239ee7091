#pragma once

#include <opencv2/core.hpp>

// Morphological closing and gradients (the opening is morphOpen). Every step
// uses the kernel's centre as anchor, one iteration and a picture border that
// never wins a maximum or minimum. OpenCV's exceptions on unsupported input
// pass to the caller.
namespace TrelmoUtils {

// m dilated and then eroded once with `kernel`, in place.
void morphClose(cv::Mat &m, const cv::Mat &kernel);

// The same with a size × size CV_8U kernel of ones.
void morphClose(cv::Mat &m, int size);

// dst = the dilation of src minus its erosion with `kernel` (saturating for
// integer types): 0 wherever the picture is locally constant, its edges
// included.
void morphGradient(const cv::Mat &src, cv::Mat &dst, const cv::Mat &kernel);

// The same with a size × size CV_8U kernel of ones.
void morphGradient(const cv::Mat &src, cv::Mat &dst, int size);

// The same with a vertical kernel of `length` rows and one column.
void morphGradientVertical(const cv::Mat &src, cv::Mat &dst, int length);

} // namespace TrelmoUtils
