/*
 * Checks three operations that move pixel values towards a target: localContrastNormalize by the
 * mean and deviation of a window, shiftMeanTo by one offset for the whole picture, and
 * rowNormalizeByMax by each row's largest value. The first is compared with a direct summation
 * over each window, the others with small matrices whose results can be worked out by hand.
 * Further cases cover clamping, flat windows, windows that are refused, a NaN target and rows
 * whose maximum is zero.
 */
#include "localstatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// Slow reference: the window statistics summed pixel by pixel.
cv::Mat referenceLocalContrast(const cv::Mat &src, int r, double targetMean, double targetStd)
{
    // Starting from a copy leaves the frame of r pixels, where no full window fits, at its source
    // values.
    cv::Mat dst = src.clone();
    const int w = 2 * r + 1;
    for (int y = r; y < src.rows - r; ++y) {
        for (int x = r; x < src.cols - r; ++x) {
            double sum = 0.0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx)
                    sum += src.at<uchar>(y + dy, x + dx);
            }
            const double mean = sum / (w * w);
            double squares = 0.0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const double d = src.at<uchar>(y + dy, x + dx) - mean;
                    squares += d * d;
                }
            }
            const double deviation = std::sqrt(squares / (w * w));
            // The pixel's distance from the window mean is scaled to the target deviation and then
            // moved to the target mean. With mean 100, deviation 10, targets 128 and 20, a pixel
            // of 105 gives 2 * 105 + 128 - 2 * 100 = 138. A flat window has no deviation to divide
            // by and takes the target mean itself.
            const double v = deviation == 0.0 ? targetMean
                                              : targetStd / deviation * src.at<uchar>(y, x) + targetMean
                    - targetStd / deviation * mean;
            // The fraction is cut off first, then the integer is clamped, and only then narrowed:
            // 300 turned straight into a uchar would wrap to 44.
            dst.at<uchar>(y, x) = static_cast<uchar>(std::clamp(static_cast<int>(v), 0, 255));
        }
    }
    return dst;
}

TEST(LocalContrastNormalize, MatchesTheWindowStatisticsAndHoldsValuesToAByte)
{
    cv::RNG rng(6);
    cv::Mat src(20, 24, CV_8U);
    rng.fill(src, cv::RNG::UNIFORM, 0, 256);
    // A target deviation of 400 multiplies the random values' spread several times over, so many
    // pixels reach the clamp at 0 or 255; 20 shrinks the spread instead.
    for (const double targetStd : {20.0, 400.0}) {
        SCOPED_TRACE("target deviation " + std::to_string(targetStd));
        cv::Mat dst;
        ASSERT_TRUE(localContrastNormalize(src, dst, 2, 128.0, targetStd));
        const cv::Mat expected = referenceLocalContrast(src, 2, 128.0, targetStd);
        // Sums in the integral image may round a value across an integer.
        cv::Mat diff;
        cv::absdiff(dst, expected, diff);
        EXPECT_LE(cv::norm(diff, cv::NORM_INF), 1.0);
        EXPECT_LE(cv::countNonZero(diff), 3);
        // With radius 2 the outer two rows and columns have no full window, so row 0 and the last
        // column, 23, must equal the source exactly.
        EXPECT_EQ(cv::norm(dst.row(0), src.row(0), cv::NORM_INF), 0.0);
        EXPECT_EQ(cv::norm(dst.col(23), src.col(23), cv::NORM_INF), 0.0);
    }
}

TEST(LocalContrastNormalize, ClampsBelowZeroAndAbove255)
{
    // Targets far outside 0 .. 255 push the computed value below 0 and above 255.
    cv::Mat src = (cv::Mat_<uchar>(3, 3) << 80, 120, 80, 120, 100, 120, 80, 120, 60);
    cv::Mat padded;
    cv::copyMakeBorder(src, padded, 1, 1, 1, 1, cv::BORDER_REPLICATE);
    cv::Mat dst;
    // The window around (2, 2) is the original 3 x 3 block with mean 880 / 9 = 97.8. The centre,
    // 100, lies so close to it that the result stays within one of the target mean, here near -500
    // and below near 800.
    ASSERT_TRUE(localContrastNormalize(padded, dst, 1, -500.0, 1.0));
    EXPECT_EQ(dst.at<uchar>(2, 2), 0);
    ASSERT_TRUE(localContrastNormalize(padded, dst, 1, 800.0, 1.0));
    EXPECT_EQ(dst.at<uchar>(2, 2), 255);
}

TEST(LocalContrastNormalize, AFlatWindowDividedByZeroDeviation)
{
    cv::Mat src(7, 7, CV_8U, cv::Scalar(90));
    // The odd pixel sits in the untouched frame and outside the window of (4, 4), which covers
    // rows and columns 3 to 5 and stays flat.
    src.at<uchar>(0, 0) = 10;
    cv::Mat dst;
    ASSERT_TRUE(localContrastNormalize(src, dst, 1, 128.0, 30.0));
    EXPECT_EQ(dst.at<uchar>(4, 4), 128);
    EXPECT_EQ(dst.at<uchar>(0, 0), 10);
}

TEST(LocalContrastNormalize, AWindowThatDoesNotFitLeavesTheDestinationAlone)
{
    const cv::Mat src(3, 3, CV_8U, cv::Scalar(5));
    cv::Mat dst(1, 1, CV_8U, cv::Scalar(42));
    // One side of 3 is already too small for radius 1, although a single window would just cover
    // it. The call returns false and the 42 in dst must survive.
    EXPECT_FALSE(localContrastNormalize(src, dst, 1, 128.0, 30.0));
    EXPECT_FALSE(localContrastNormalize(cv::Mat(10, 3, CV_8U), dst, 1, 128.0, 30.0));
    EXPECT_EQ(dst.at<uchar>(0, 0), 42);
}

// One call of shiftMeanTo together with the whole-number offset that every pixel is expected to
// receive.
struct ShiftCase
{
    std::string name;
    int mode;
    float target;
    int shift;
};

TEST(ShiftMeanTo, AddsTheTruncatedDistanceFromTheChosenMeanToTheTarget)
{
    // Masked mean 100.6: five masked pixels 100, 100, 101, 101, 101.
    cv::Mat src = (cv::Mat_<uchar>(1, 6) << 100, 100, 101, 101, 101, 7);
    // The zero keeps the last pixel, 7, out of the mean; with it the mean would be 510 / 6 = 85.
    // The pixel is still shifted with the others.
    const cv::Mat mask = (cv::Mat_<uchar>(1, 6) << 255, 255, 255, 255, 255, 0);
    // The offset is target minus mean, cut towards zero: 128 - 100.6 = 27.4 gives 27 and 90 -
    // 100.6 = -10.6 gives -10. With the mean counted as 0, a target of 12.9 gives 12.
    const std::vector<ShiftCase> cases = {
        {"plain masked mean 100.6", 0, 128.0f, 27},
        {"plain mean above the target", 0, 90.0f, -10},
        {"other modes count the mean as 0", 5, 12.9f, 12},
        {"NaN target shifts nothing", 0, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const ShiftCase &c : cases) {
        SCOPED_TRACE(c.name);
        const cv::Mat shifted = shiftMeanTo(src, mask, c.target, 0.9f, c.mode);
        cv::Mat expected;
        // convertTo saturates, so a shifted value that left 0 .. 255 would be held at the end of
        // the range.
        src.convertTo(expected, CV_8U, 1.0, c.shift);
        EXPECT_EQ(cv::norm(shifted, expected, cv::NORM_INF), 0.0);
    }
    // Clipped modes: both tails of the masked values go first.
    const cv::Mat spread = (cv::Mat_<uchar>(1, 5) << 10, 100, 100, 100, 250);
    // All five values average 112, which would move 100 only to 108. Reaching 120 needs a mean of
    // 100, so neither 10 nor 250 may weigh in.
    for (const int mode : {1, 2}) {
        const cv::Mat shifted = shiftMeanTo(spread, cv::Mat(), 120.0f, 0.7f, mode);
        EXPECT_EQ(shifted.at<uchar>(0, 1), 120) << "mode " << mode;
    }
}

TEST(RowNormalizeByMax, DividesEachRowInPlaceAndReturnsACopy)
{
    // The divisor is the signed maximum, not the largest magnitude: row 1 is divided by 0.5, which
    // turns -1 into -2.
    cv::Mat src = (cv::Mat_<float>(2, 2) << 2.0f, 4.0f, -1.0f, 0.5f);
    const cv::Mat result = rowNormalizeByMax(src);
    const cv::Mat expected = (cv::Mat_<float>(2, 2) << 0.5f, 1.0f, -2.0f, 1.0f);
    EXPECT_EQ(cv::norm(result, expected, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(src, expected, cv::NORM_INF), 0.0);
    // The result has its own pixels, so a later write to src does not reach it.
    EXPECT_NE(result.data, src.data);
}

TEST(RowNormalizeByMax, ARowWhoseMaximumIsZeroDividedByZero)
{
    // Both rows have the maximum 0, the second one in spite of its negative values.
    cv::Mat src = (cv::Mat_<float>(2, 3) << 0.0f, 0.0f, 0.0f, -4.0f, -2.0f, 0.0f);
    const cv::Mat result = rowNormalizeByMax(src);
    const cv::Mat expected = src.clone();
    EXPECT_EQ(cv::norm(result, expected, cv::NORM_INF), 0.0);
    // checkRange fails on NaN and infinity, which 0 / 0 and -4 / 0 would produce.
    EXPECT_TRUE(cv::checkRange(result));
}

} // namespace
