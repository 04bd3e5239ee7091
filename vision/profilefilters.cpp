/*
 * Runs small one-dimensional kernels over pictures through OpenCV and locates the strongest
 * Laplacian response along a profile. The filter functions choose a kernel and a border rule and
 * leave the arithmetic to cv::filter2D or the blur functions. The two position functions share one
 * search and differ only in which extreme they read. Nothing is kept between calls.
 */
#include "profilefilters.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace TrelmoUtils {

namespace {

// The sigma does not grow with k; k only decides where the tails of the Gaussian are cut off.
constexpr double kRowGaussianSigma = 1.0;
constexpr int kPlainLaplacianAperture = 1;
constexpr int kStretchedLaplacianAperture = 3;

// `size` is a selector and not the number of taps: size 5 sets sideTaps to 3 and yields 7 taps,
// size 9 yields 11.
cv::Mat secondDerivativeKernel(int size)
{
    // The side taps of the wider kernels stay 1 and the centre balances them.
    int sideTaps = 0;
    switch (size) {
    case 1:
        return (cv::Mat_<float>(1, 3) << 1, -2, 1);
    case 3:
        return (cv::Mat_<float>(1, 5) << 1, 2, -6, 2, 1);
    case 5:
        sideTaps = 3;
        break;
    case 7:
        sideTaps = 4;
        break;
    case 9:
        sideTaps = 5;
        break;
    default:
        CV_Error(cv::Error::StsBadArg, "second-derivative kernel size must be 1, 3, 5, 7 or 9");
    }
    cv::Mat kernel(1, 2 * sideTaps + 1, CV_32F, cv::Scalar(1.0f));
    // Index sideTaps is the middle of the row. With 4 side taps the eight ones are balanced by -8,
    // so a constant row gives 0.
    kernel.at<float>(0, sideTaps) = static_cast<float>(-2 * sideTaps);
    return kernel;
}

enum class Extreme { Largest, Smallest };

// Positions come in steps of 1 / factor: with factor 4, an extreme found in stretched column 42 is
// returned as 10.5.
float laplacianExtremePosition(const cv::Mat &src, float factor, Extreme extreme)
{
    cv::Mat laplacian;
    if (factor != 1.0f) {
        cv::Mat stretched;
        // The vertical factor stays 1.0, so the number of rows is kept and only columns have to be
        // scaled back.
        cv::resize(src, stretched, cv::Size(), factor, 1.0, cv::INTER_CUBIC);
        cv::Laplacian(stretched, laplacian, CV_32F, kStretchedLaplacianAperture, 1.0, 0.0, cv::BORDER_DEFAULT);
    } else {
        cv::Laplacian(src, laplacian, CV_32F, kPlainLaplacianAperture, 1.0, 0.0, cv::BORDER_DEFAULT);
    }
    int smallestAt[2] = {0, 0};
    int largestAt[2] = {0, 0};
    // The index arrays hold row first, then column, hence the [1] below.
    cv::minMaxIdx(laplacian, nullptr, nullptr, smallestAt, largestAt);
    const int column = extreme == Extreme::Largest ? largestAt[1] : smallestAt[1];
    return static_cast<float>(column) / factor;
}

} // namespace

void rowGaussianBlur(const cv::Mat &src, cv::Mat &dst, int k)
{
    // A kernel one row high never mixes rows, so one pass over the picture
    // filters each row on its own.
    cv::GaussianBlur(src, dst, cv::Size(k, 1), kRowGaussianSigma, 0.0, cv::BORDER_DEFAULT);
}

void rowMedianBlur(const cv::Mat &src, cv::Mat &dst, int k)
{
    // cv::medianBlur's aperture is square; on a picture of one row, whose
    // border repeats that row, it is the median along the row.
    cv::Mat result = cv::Mat::zeros(src.size(), src.type());
    for (int y = 0; y < src.rows; ++y) {
        // A new matrix per row, copied into `result` afterwards, keeps src unmodified while later
        // rows are still to be read.
        cv::Mat filtered;
        cv::medianBlur(src.row(y), filtered, k);
        filtered.copyTo(result.row(y));
    }
    // dst is rebound to the new matrix rather than written into. This lets dst be src itself, but
    // a dst that was a view into a larger picture no longer refers to it.
    dst = result;
}

void secondDerivativeFilter(const cv::Mat &src, cv::Mat &dst, int depth, int size)
{
    cv::filter2D(src, dst, depth, secondDerivativeKernel(size), cv::Point(-1, -1), 0.0, cv::BORDER_DEFAULT);
}

cv::Mat columnKernelFilter(const cv::Mat &src, const float *coefficients, int n, int depth)
{
    CV_Assert(coefficients != nullptr && n >= 1);
    // Wraps the caller's array without copying, so it must stay alive until the filter call
    // returns. The const_cast is there because the constructor takes a non-const pointer; the
    // kernel is only read. cv::filter2D does not flip it, so coefficients[0] applies to the
    // topmost row.
    const cv::Mat kernel(n, 1, CV_32F, const_cast<float *>(coefficients));
    cv::Mat dst;
    cv::filter2D(src, dst, depth, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_DEFAULT);
    return dst;
}

cv::Mat backwardDifference(const cv::Mat &src)
{
    // The default anchor of a two-tap kernel is index 1, which puts the 1 on x and the -1 on x -
    // 1. BORDER_REFLECT repeats the edge pixel, so the first column gives 0; the default border
    // would mirror column 1 there instead. A row 5, 8, 6 becomes 0, 3, -2.
    const cv::Mat kernel = (cv::Mat_<float>(1, 2) << -1, 1);
    cv::Mat dst;
    cv::filter2D(src, dst, CV_32F, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_REFLECT);
    return dst;
}

float laplacianPeakPosition(const cv::Mat &src, float factor)
{
    return laplacianExtremePosition(src, factor, Extreme::Largest);
}

float laplacianMinPosition(const cv::Mat &src, float factor)
{
    return laplacianExtremePosition(src, factor, Extreme::Smallest);
}

} // namespace TrelmoUtils
