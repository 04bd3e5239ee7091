/*
 * Checks the filters that work along rows or down columns, most of them against a slow
 * pixel-by-pixel sum written out in the test. Random pictures with several different rows would
 * reveal a filter that mixes rows, and the border rule of each reference is part of what is
 * checked.
 */
#include "profilefilters.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// The fixed seed gives the same picture on every run, so a failure can be repeated. Values stay
// below 200.
cv::Mat randomRows(uint64_t seed, int type)
{
    cv::RNG rng(seed);
    cv::Mat m(6, 25, type);
    rng.fill(m, cv::RNG::UNIFORM, 0, 200);
    return m;
}

// Reflect-101 index into 0 .. n - 1.
int reflect101(int i, int n)
{
    // The edge pixel is not repeated: -1 becomes 1, and with n = 25 index 25 becomes 23. The loop
    // covers indices that need more than one reflection. For an index outside, n must be at least
    // 2, since with n = 1 it would swing between 1 and -1.
    while (i < 0 || i >= n)
        i = i < 0 ? -i : 2 * (n - 1) - i;
    return i;
}

TEST(RowGaussianBlur, SmoothsEveryRowOnItsOwn)
{
    const cv::Mat src = randomRows(2, CV_32F);
    cv::Mat dst;
    rowGaussianBlur(src, dst, 5);
    // Sigma is pinned to 1.0. The value OpenCV derives by itself for size 5 is 1.1, which gives
    // other weights.
    const cv::Mat kernel = cv::getGaussianKernel(5, 1.0, CV_64F);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            double expected = 0.0;
            for (int i = -2; i <= 2; ++i)
                expected += kernel.at<double>(i + 2) * src.at<float>(y, reflect101(x + i, src.cols));
            EXPECT_NEAR(dst.at<float>(y, x), expected, 1e-3) << y << ", " << x;
        }
    }
}

TEST(RowMedianBlur, TakesTheMedianAlongEveryRowOnItsOwn)
{
    const cv::Mat src = randomRows(3, CV_8U);
    cv::Mat dst;
    rowMedianBlur(src, dst, 5);
    ASSERT_EQ(dst.size(), src.size());
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            std::vector<uchar> window;
            // cv::medianBlur repeats the edge pixels.
            for (int i = -2; i <= 2; ++i)
                window.push_back(src.at<uchar>(y, std::clamp(x + i, 0, src.cols - 1)));
            // Of five values, index 2 is the median. nth_element puts just that one in its sorted
            // place, which is all that is read. At x = 0 the window holds columns 0, 0, 0, 1, 2.
            std::nth_element(window.begin(), window.begin() + 2, window.end());
            EXPECT_EQ(dst.at<uchar>(y, x), window[2]) << y << ", " << x;
        }
    }
}

TEST(SecondDerivativeFilter, KernelsOfEverySizeSumToZeroAndFollowTheTable)
{
    // Each kernel has size + 2 taps, so size 3 uses five. The middle tap cancels the others, as in
    // 1 + 2 - 6 + 2 + 1 = 0, which is why the constant picture below must come out as zero.
    const std::vector<std::pair<int, std::vector<float>>> kernels = {
        {1, {1, -2, 1}},
        {3, {1, 2, -6, 2, 1}},
        {5, {1, 1, 1, -6, 1, 1, 1}},
        {7, {1, 1, 1, 1, -8, 1, 1, 1, 1}},
        {9, {1, 1, 1, 1, 1, -10, 1, 1, 1, 1, 1}},
    };
    const cv::Mat src = randomRows(4, CV_32F);
    for (const auto &[size, taps] : kernels) {
        SCOPED_TRACE("size " + std::to_string(size));
        cv::Mat flat;
        secondDerivativeFilter(cv::Mat(5, 20, CV_32F, cv::Scalar(42)), flat, CV_32F, size);
        EXPECT_LT(cv::norm(flat, cv::NORM_INF), 1e-3);

        cv::Mat dst;
        secondDerivativeFilter(src, dst, CV_32F, size);
        const int half = static_cast<int>(taps.size()) / 2;
        // An inner row has different neighbours above and below, so any mixing between rows would
        // show.
        const int y = 3;
        for (int x = 0; x < src.cols; ++x) {
            double expected = 0.0;
            for (int i = -half; i <= half; ++i)
                expected += taps[static_cast<size_t>(i + half)] * src.at<float>(y, reflect101(x + i, src.cols));
            EXPECT_NEAR(dst.at<float>(y, x), expected, 1e-2) << x;
        }
    }
    cv::Mat dst;
    // Even sizes are not in the table and must throw instead of falling back to a neighbouring
    // kernel.
    EXPECT_THROW(secondDerivativeFilter(src, dst, CV_32F, 2), cv::Exception);
}

TEST(ColumnKernelFilter, FiltersDownEveryColumnWithTheGivenCoefficients)
{
    // A single 1 makes the output show the kernel itself: row 2 sees the impulse one row below its
    // middle and so picks up the last coefficient, 3. Column 0 staying zero proves that nothing
    // spreads sideways.
    cv::Mat src = cv::Mat::zeros(7, 3, CV_32F);
    src.at<float>(3, 1) = 1.0f;
    const float coefficients[] = {1.0f, 2.0f, 3.0f};
    const cv::Mat dst = columnKernelFilter(src, coefficients, 3, CV_32F);
    // Correlation: the impulse shows the coefficients upside down.
    EXPECT_FLOAT_EQ(dst.at<float>(2, 1), 3.0f);
    EXPECT_FLOAT_EQ(dst.at<float>(3, 1), 2.0f);
    EXPECT_FLOAT_EQ(dst.at<float>(4, 1), 1.0f);
    EXPECT_FLOAT_EQ(dst.at<float>(3, 0), 0.0f);
}

TEST(BackwardDifference, IsEachValueLessTheOneBeforeIt)
{
    // The first value has none before it and gives 0. The float result leaves room for negative
    // differences that bytes could not hold.
    const cv::Mat diff = backwardDifference((cv::Mat_<uchar>(1, 3) << 1, 3, 6));
    ASSERT_EQ(diff.type(), CV_32FC1);
    const cv::Mat expected = (cv::Mat_<float>(1, 3) << 0, 2, 3);
    EXPECT_EQ(cv::norm(diff, expected, cv::NORM_INF), 0.0);
}

TEST(LaplacianPosition, FindsTheColumnOfAPeakAndOfAValleyAlsoWhenStretched)
{
    cv::Mat peak = cv::Mat::zeros(1, 40, CV_32F);
    peak.at<float>(0, 23) = 10.0f;
    cv::Mat valley(1, 40, CV_32F, cv::Scalar(10.0f));
    valley.at<float>(0, 17) = 0.0f;
    // Stretching by 2 must not show in the answer: the position is expected in columns of the
    // original row, 23 and not 46.
    for (const float factor : {1.0f, 2.0f}) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        // A peak bends down (most negative), a valley up (most positive).
        EXPECT_NEAR(laplacianMinPosition(peak, factor), 23.0f, 0.5f);
        EXPECT_NEAR(laplacianPeakPosition(valley, factor), 17.0f, 0.5f);
    }
}

} // namespace
