/*
 * Checks the two linear normalizations, one by mean and deviation and one by minimum and maximum.
 * The statistics come from the masked pixels, but the resulting map is applied to the whole
 * picture. Regions without spread have no such map, so there the whole result is filled with the
 * target mean or the lower limit and keeps the source type.
 */
#include "intensitynormalization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(NormalizeMeanStd, MapsEveryPixelWithTheMaskedStatistics)
{
    // Masked: 80, 120, 80, 120 (mean 100, deviation 20); unmasked: 200, 10.
    const cv::Mat src = (cv::Mat_<float>(1, 6) << 80, 120, 80, 120, 200, 10);
    const cv::Mat mask = (cv::Mat_<uchar>(1, 6) << 255, 255, 255, 255, 0, 0);
    cv::Mat dst;
    normalizeMeanStd(src, dst, 127.0, 50.0, mask);
    ASSERT_EQ(dst.type(), CV_32FC1);
    // The scale is 50 / 20 = 2.5, so 80 becomes 127 - 50 = 77. The unmasked 200 and 10 become 377
    // and -98, which shows that the float result is not clamped to the byte range.
    for (int x = 0; x < src.cols; ++x)
        EXPECT_NEAR(dst.at<float>(x), 127.0 + (src.at<float>(x) - 100.0) * 2.5, 1e-3) << x;
}

TEST(NormalizeMeanStd, MatchesAReferenceOnRandomMaskedPictures)
{
    cv::RNG rng(11);
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE(trial);
        cv::Mat src(37, 53, CV_32F);
        rng.fill(src, cv::RNG::UNIFORM, -50.0, 300.0);
        cv::Mat noise(src.size(), CV_32F);
        rng.fill(noise, cv::RNG::UNIFORM, 0.0, 1.0);
        // The comparison gives 255 or 0 per pixel, which selects about 60 percent of them.
        const cv::Mat mask = noise > 0.4;
        double sum = 0.0;
        double sumSquares = 0.0;
        int count = 0;
        for (int y = 0; y < src.rows; ++y) {
            for (int x = 0; x < src.cols; ++x) {
                if (mask.at<uchar>(y, x)) {
                    sum += src.at<float>(y, x);
                    sumSquares += double(src.at<float>(y, x)) * src.at<float>(y, x);
                    ++count;
                }
            }
        }
        const double mean = sum / count;
        // This deviation divides by the count itself, not by the count minus one as histMeanStd
        // does. With the wrong divisor the scale would be slightly off.
        const double stddev = std::sqrt(sumSquares / count - mean * mean);
        cv::Mat dst;
        normalizeMeanStd(src, dst, 10.0, 3.0, mask);
        for (int y = 0; y < src.rows; ++y) {
            for (int x = 0; x < src.cols; ++x)
                ASSERT_NEAR(dst.at<float>(y, x), 10.0 + (src.at<float>(y, x) - mean) * 3.0 / stddev, 1e-3);
        }
    }
}

TEST(NormalizeMinMax, SpansLoToHiUnderTheMaskAndExtendsTheMapOutside)
{
    const cv::Mat src = (cv::Mat_<float>(1, 4) << 10, 15, 20, 30);
    const cv::Mat mask = (cv::Mat_<uchar>(1, 4) << 255, 255, 255, 0);
    const cv::Mat result = normalizeMinMax(src, 0.0, 255.0, mask);
    ASSERT_EQ(result.type(), CV_32FC1);
    EXPECT_NEAR(result.at<float>(0), 0.0, 1e-4);
    EXPECT_NEAR(result.at<float>(1), 127.5, 1e-4);
    EXPECT_NEAR(result.at<float>(2), 255.0, 1e-4);
    // The map is 25.5 per grey step from 10, so the unmasked 30 reaches 20 × 25.5 = 510, beyond
    // the upper limit.
    EXPECT_NEAR(result.at<float>(3), 510.0, 1e-4);
}

struct DegenerateCase
{
    std::string name;
    cv::Mat src;
    cv::Mat mask;
};

// Regions without spread: a division by their deviation or range would give
// infinities or NaN.
std::vector<DegenerateCase> degenerateCases()
{
    cv::Mat varyingOutside(4, 4, CV_32F, cv::Scalar(42.0));
    // This pixel lies outside the mask, so its different value must not count as spread, yet it
    // must be filled like the others.
    varyingOutside.at<float>(3, 3) = 7.0f;
    cv::Mat insideOnly = cv::Mat::zeros(4, 4, CV_8U);
    insideOnly(cv::Rect(0, 0, 2, 2)).setTo(255);
    // The float case shows why a test for a deviation of exactly zero is not enough: dividing 50
    // by about 1e-7 would blow rounding noise up into large values.
    return {
        {"constant 8-bit picture", cv::Mat(4, 4, CV_8U, cv::Scalar(90)), cv::Mat()},
        // OpenCV reports a deviation of about 1e-7 for this constant float region.
        {"constant float picture with rounding in its statistics", cv::Mat(300, 300, CV_32F, cv::Scalar(0.1)),
         cv::Mat()},
        {"mask selecting nothing", cv::Mat(4, 4, CV_32F, cv::Scalar(5.0)), cv::Mat::zeros(4, 4, CV_8U)},
        {"constant under the mask, varying outside", varyingOutside, insideOnly},
    };
}

TEST(NormalizeDegenerateRegions, FillWithTheTargetInsteadOfDividingByZero)
{
    for (const DegenerateCase &c : degenerateCases()) {
        SCOPED_TRACE(c.name);
        cv::Mat meanStd;
        normalizeMeanStd(c.src, meanStd, 127.0, 50.0, c.mask);
        // A filled result takes the source type, so the 8-bit picture gives an 8-bit result.
        EXPECT_EQ(meanStd.type(), c.src.type());
        EXPECT_EQ(cv::norm(meanStd, cv::Mat(c.src.size(), c.src.type(), cv::Scalar(127.0)), cv::NORM_INF), 0.0);

        const cv::Mat minMax = normalizeMinMax(c.src, 3.0, 255.0, c.mask);
        EXPECT_EQ(minMax.type(), c.src.type());
        EXPECT_EQ(cv::norm(minMax, cv::Mat(c.src.size(), c.src.type(), cv::Scalar(3.0)), cv::NORM_INF), 0.0);
    }
}

TEST(NormalizeDegenerateRegions, EmptyPictureGivesEmptyResult)
{
    // Starts with a size so that the check can tell an emptied output from one left alone.
    cv::Mat dst(2, 2, CV_32F);
    normalizeMeanStd(cv::Mat(), dst, 1.0, 1.0);
    EXPECT_TRUE(dst.empty());
    EXPECT_TRUE(normalizeMinMax(cv::Mat(), 0.0, 1.0).empty());
}

} // namespace
