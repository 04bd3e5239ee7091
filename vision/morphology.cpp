/*
 * Builds closing and gradients from one erosion step and one dilation step, which morphOpen shares
 * through morphsteps.h. The overloads taking a size or length only make a kernel of ones and pass
 * it on.
 */
#include "morphology.h"

#include "morphsteps.h"

#include <opencv2/imgproc.hpp>

namespace TrelmoUtils {

namespace morph {

namespace {

// OpenCV reads (-1, -1) as the kernel's centre.
const cv::Point kCentreAnchor(-1, -1);
constexpr int kOneIteration = 1;

} // namespace

void erodeOnce(const cv::Mat &src, cv::Mat &dst, const cv::Mat &kernel)
{
    // The default border value is a special mark for OpenCV: outside pixels then count as the
    // largest value here and as the smallest in a dilation.
    cv::erode(src, dst, kernel, kCentreAnchor, kOneIteration, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
}

void dilateOnce(const cv::Mat &src, cv::Mat &dst, const cv::Mat &kernel)
{
    cv::dilate(src, dst, kernel, kCentreAnchor, kOneIteration, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
}

cv::Mat onesKernel(int rows, int cols)
{
    return cv::Mat::ones(rows, cols, CV_8U);
}

} // namespace morph

void morphClose(cv::Mat &m, const cv::Mat &kernel)
{
    // Dilating first fills dark gaps smaller than the kernel; the erosion then brings the outlines
    // back. The reverse order would be an opening.
    morph::dilateOnce(m, m, kernel);
    morph::erodeOnce(m, m, kernel);
}

void morphClose(cv::Mat &m, int size)
{
    morphClose(m, morph::onesKernel(size, size));
}

void morphGradient(const cv::Mat &src, cv::Mat &dst, const cv::Mat &kernel)
{
    // Both steps need the unchanged src, so each gets its own result, and dst may be src itself.
    cv::Mat dilated;
    cv::Mat eroded;
    morph::dilateOnce(src, dilated, kernel);
    morph::erodeOnce(src, eroded, kernel);
    dst = dilated - eroded;
}

void morphGradient(const cv::Mat &src, cv::Mat &dst, int size)
{
    morphGradient(src, dst, morph::onesKernel(size, size));
}

void morphGradientVertical(const cv::Mat &src, cv::Mat &dst, int length)
{
    morphGradient(src, dst, morph::onesKernel(length, 1));
}

} // namespace TrelmoUtils
