/*
 * Checks the histogram statistics and the masked equalization against values worked out by hand or
 * by slow pixel loops. Hand-made one-row histograms go straight into histMeanStd, while
 * clippedHistStats is compared with statistics of the pixels whose bins survive the matching clip
 * function. The equalization must agree exactly with a float cumulative sum, or with
 * cv::equalizeHist when the mask is empty. Random pictures use fixed seeds, so a failure can be
 * repeated.
 */
#include "histogramstatistics.h"

#include "histogramtail.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TrelmoUtils;

cv::Mat histogramRow(const std::vector<std::pair<int, float>> &counts)
{
    cv::Mat hist = cv::Mat::zeros(1, 256, CV_32F);
    // Bins not listed stay zero. A grey value listed twice would keep its last count, since the
    // loop assigns and does not add.
    for (const auto &[grey, count] : counts)
        hist.at<float>(0, grey) = count;
    return hist;
}

struct MeanStdCase
{
    std::string name;
    std::vector<std::pair<int, float>> counts;
    double mean;
    double stddev;
};

TEST(HistMeanStd, GivesTheMeanAndSampleDeviationOfTheCountedValues)
{
    // The deviation divides by the count minus one: three pixels of 10 and one of 20 have mean 50
    // / 4 = 12.5 and squares 3 × 6.25 + 56.25 = 75, so it is sqrt(75 / 3) = 5. One pixel would
    // make that divisor zero and is expected to give 0.
    const std::vector<MeanStdCase> cases = {
        {"one pixel", {{100, 1.0f}}, 100.0, 0.0},
        {"two pixels", {{100, 1.0f}, {102, 1.0f}}, 101.0, std::sqrt(2.0)},
        {"counts weigh their values", {{10, 3.0f}, {20, 1.0f}}, 12.5, 5.0},
        {"grey value 0 counts", {{0, 2.0f}, {4, 2.0f}}, 2.0, std::sqrt(16.0 / 3.0)},
        {"no counts: 0/0 was not a number", {}, 0.0, 0.0},
    };
    for (const MeanStdCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 lets the cases that expect 0 show that the outputs were really written.
        double mean = -1.0;
        double stddev = -1.0;
        histMeanStd(histogramRow(c.counts), &mean, &stddev);
        EXPECT_NEAR(mean, c.mean, 1e-12);
        EXPECT_NEAR(stddev, c.stddev, 1e-12);
    }
}

TEST(HistMeanStd, AbsentOutputsAreNotWrittenAndOnlyTheFirstRowCounts)
{
    cv::Mat hist = cv::Mat::zeros(2, 256, CV_32F);
    hist.at<float>(0, 50) = 2.0f;
    // Counted in, this second row would pull the mean to (2 × 50 + 7 × 200) / 9, about 166.7.
    hist.at<float>(1, 200) = 7.0f;
    double mean = 0.0;
    histMeanStd(hist, &mean, nullptr);
    EXPECT_EQ(mean, 50.0);
    double stddev = -1.0;
    histMeanStd(hist, nullptr, &stddev);
    EXPECT_EQ(stddev, 0.0);
}

// Mean and sample deviation of the masked pixels whose bin survives `hist`.
std::pair<double, double> referenceSurvivorStats(const cv::Mat &src, const cv::Mat &mask, const cv::Mat &hist)
{
    std::vector<double> values;
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            const int v = src.at<uchar>(y, x);
            if (mask.at<uchar>(y, x) && hist.at<float>(v) != 0.0f)
                values.push_back(v);
        }
    }
    double sum = 0.0;
    for (double v : values)
        sum += v;
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0.0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    // Needs at least two survivors: one makes the divisor zero, and with none the unsigned size
    // wraps.
    return {mean, std::sqrt(squares / static_cast<double>(values.size() - 1))};
}

TEST(ClippedHistStats, DescribesTheGreyValuesThatSurviveTheChosenClipping)
{
    cv::RNG rng(17);
    cv::Mat src(40, 50, CV_8U);
    rng.fill(src, cv::RNG::NORMAL, 128, 50);
    cv::Mat mask = cv::Mat::zeros(src.size(), CV_8U);
    cv::circle(mask, cv::Point(25, 20), 18, cv::Scalar(255), cv::FILLED);
    using Clip = void (*)(const cv::Mat &, const cv::Mat &, cv::Mat &, float);
    // Mode 7 is expected to clip both tails just as mode 0 does.
    const std::vector<std::pair<int, Clip>> modes = {
        {1, clipHistTail}, {2, clipHistLowTail}, {0, clipHistBothTails}, {7, clipHistBothTails}};
    for (const auto &[mode, clip] : modes) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        cv::Mat hist;
        // Both calls need the same keep share, as it decides which bins are zero in hist and so
        // which pixels the reference counts.
        clip(src, mask, hist, 0.9f);
        const auto [expectedMean, expectedStd] = referenceSurvivorStats(src, mask, hist);
        double mean = 0.0;
        double stddev = 0.0;
        clippedHistStats(src, mask, mean, &stddev, 0.9f, mode);
        EXPECT_NEAR(mean, expectedMean, 1e-9);
        EXPECT_NEAR(stddev, expectedStd, 1e-9);
    }
}

TEST(ClippedHistStats, AMaskThatSelectsNothingGivesZeros)
{
    const cv::Mat src(5, 5, CV_8U, cv::Scalar(90));
    double mean = -1.0;
    double stddev = -1.0;
    clippedHistStats(src, cv::Mat::zeros(src.size(), CV_8U), mean, &stddev, 0.9f, 0);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(stddev, 0.0);
}

// Slow reference: the share of masked pixels at or below each value, × 255,
// summed in single precision and truncated.
cv::Mat referenceMaskedEqualization(const cv::Mat &src, const cv::Mat &mask)
{
    std::vector<float> counts(256, 0.0f);
    int inside = 0;
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            if (mask.at<uchar>(y, x)) {
                counts[src.at<uchar>(y, x)] += 1.0f;
                ++inside;
            }
        }
    }
    std::vector<float> cdf(256);
    float running = 0.0f;
    for (int i = 0; i < 256; ++i) {
        // The product is taken in double and narrowed to float before adding. The test demands an
        // exact match, and another rounding order could move a sum across a whole number before
        // truncation. With 10, 10, 20 and 30 under the mask a pixel is worth 63.75, so 10 gets
        // 127.5 and is stored as 127.
        running += static_cast<float>(counts[static_cast<size_t>(i)] * (255.0 / inside));
        cdf[static_cast<size_t>(i)] = running;
    }
    cv::Mat dst(src.size(), CV_8U);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x)
            dst.at<uchar>(y, x) = static_cast<uchar>(static_cast<int>(cdf[src.at<uchar>(y, x)]));
    }
    return dst;
}

TEST(EqualizeHistMasked, MapsEveryPixelByTheCumulativeShareInsideTheMask)
{
    cv::RNG rng(9);
    cv::Mat src(30, 40, CV_8U);
    rng.fill(src, cv::RNG::UNIFORM, 40, 120);
    cv::Mat mask(src.size(), CV_8U);
    // The upper bound is exclusive, so the mask holds 0 and 1: nonzero means inside, not just 255.
    rng.fill(mask, cv::RNG::UNIFORM, 0, 2);
    cv::Mat dst;
    equalizeHistMasked(src, dst, mask);
    ASSERT_EQ(dst.type(), CV_8UC1);
    EXPECT_EQ(cv::norm(dst, referenceMaskedEqualization(src, mask), cv::NORM_INF), 0.0);

    cv::Mat whole;
    cv::equalizeHist(src, whole);
    equalizeHistMasked(src, dst, cv::Mat());
    EXPECT_EQ(cv::norm(dst, whole, cv::NORM_INF), 0.0);
}

TEST(EqualizeHistMasked, AMaskThatSelectsNothingDividedByZero)
{
    const cv::Mat src(6, 6, CV_8U, cv::Scalar(77));
    cv::Mat dst;
    equalizeHistMasked(src, dst, cv::Mat::zeros(src.size(), CV_8U));
    ASSERT_EQ(dst.size(), src.size());
    EXPECT_EQ(cv::countNonZero(dst), 0);

    // A mask of another size must empty dst, which still holds the zeros of the call before.
    equalizeHistMasked(src, dst, cv::Mat::ones(3, 3, CV_8U));
    EXPECT_TRUE(dst.empty());
}

} // namespace
