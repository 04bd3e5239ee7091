#pragma once

#include <opencv2/core.hpp>

// The single erosion and dilation steps that every morphological operation of
// the library is built from: anchor at the kernel centre, one iteration, and
// a border that never wins (OpenCV's default morphology border value).
// Internal to the library.
namespace TrelmoUtils::morph {

void erodeOnce(const cv::Mat &src, cv::Mat &dst, const cv::Mat &kernel);
void dilateOnce(const cv::Mat &src, cv::Mat &dst, const cv::Mat &kernel);

// A rows × cols CV_8U kernel of ones.
cv::Mat onesKernel(int rows, int cols);

} // namespace TrelmoUtils::morph
