/*
 * Checks the ways of marking pixels against a level, which differ in where the level comes from:
 * the pixel's own block, its row, or a weight for its column. Small matrices worked out by hand
 * fix what happens at equality, and seeded noise shows which areas the blocks cover. keepBelow is
 * the exception in that it keeps the values themselves instead of marking them.
 */
#include "thresholds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// Grey values around 100 with a spread of 5. The same seed gives the same picture, so the exact
// pixel counts below can be relied on.
cv::Mat noise(cv::Size size, uint64_t seed)
{
    cv::RNG rng(seed);
    cv::Mat m(size, CV_8U);
    rng.fill(m, cv::RNG::NORMAL, 100, 5);
    return m;
}

// The level factor k is chosen so that a covered pixel is always beyond the level; marks tells
// whether the mode then marks it.
struct CoverageCase
{
    std::string name;
    int mode;
    float k;
    bool marks;
};

TEST(BlockThreshold, FullBlocksThenTheRightEdgeColumnWhichAloneReachesTheBottomStrip)
{
    // 120 columns, 130 rows, blocks of 50 × 50: full blocks at x 0 and 50
    // over rows 0 .. 99, the right-edge column at x 70 down to row 129.
    const cv::Mat src = noise(cv::Size(120, 130), 3);
    const std::vector<CoverageCase> cases = {
        {"bright mode with a level below every pixel", 0, -100.0f, true},
        {"dark mode with a level above every pixel", 1, 100.0f, true},
        {"any other mode marks nothing", 2, -100.0f, false},
    };
    for (const CoverageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const cv::Mat marks = blockThreshold(src, 50, 50, c.k, c.mode, 0.98f);
        ASSERT_EQ(marks.type(), CV_8UC1);
        ASSERT_EQ(marks.size(), src.size());
        for (int y = 0; y < src.rows; ++y) {
            for (int x = 0; x < src.cols; ++x) {
                // The full blocks and the right-edge column together fill rows 0 to 99. Below that
                // only x 70 to 119 is reached: (70, 100) is marked, (69, 100) stays 0.
                const bool covered = y < 100 || x >= 70;
                ASSERT_EQ(marks.at<uchar>(y, x), c.marks && covered ? 255 : 0) << x << ", " << y;
            }
        }
    }
}

TEST(BlockThreshold, MarksThePixelsBeyondTheLevelOfTheirOwnBlock)
{
    cv::Mat src = noise(cv::Size(100, 50), 5);
    // Ten bright pixels in the left block, ten dark ones in the right block.
    for (int i = 0; i < 10; ++i) {
        // The bright pixels span x 7 to 25 and the dark ones x 60 to 87, so each group stays
        // inside its own block of 50 columns.
        src.at<uchar>(5 + 3 * i, 7 + 2 * i) = 250;
        src.at<uchar>(10 + 2 * i, 60 + 3 * i) = 5;
    }
    const cv::Mat bright = blockThresholdBright(src, 50, 50, 8.0f, 0.98f);
    EXPECT_EQ(cv::countNonZero(bright), 10);
    // The count within one block equals the count of the whole picture, so the other block has no
    // marks at all.
    EXPECT_EQ(cv::countNonZero(bright(cv::Rect(0, 0, 50, 50))), 10);
    const cv::Mat dark = blockThresholdDark(src, 50, 50, -8.0f, 0.98f);
    EXPECT_EQ(cv::countNonZero(dark), 10);
    EXPECT_EQ(cv::countNonZero(dark(cv::Rect(50, 0, 50, 50))), 10);
    EXPECT_THROW(blockThreshold(src, 0, 50, 1.0f, 0, 0.98f), cv::Exception);
}

TEST(RowThresholds, EachRowIsThresholdedByItsOwnValuesOnly)
{
    cv::Mat src = (cv::Mat_<uchar>(2, 7) << 10, 10, 10, 200, 10, 10, 10, 200, 200, 200, 200, 200, 200, 200);
    const cv::Mat adaptive = rowAdaptiveThreshold(src, 3, 0);
    // Row 1 lies right under the 10s of row 0, yet none of its 200s is marked. A neighbourhood
    // reaching across rows would have marked some. Equal values never exceed their own level with
    // offset 0.
    const cv::Mat expectedAdaptive = (cv::Mat_<uchar>(2, 7) << 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(cv::norm(adaptive, expectedAdaptive, cv::NORM_INF), 0.0);

    const cv::Mat values = (cv::Mat_<float>(2, 4) << 1, 2, 3, 10, 4, 4, 4, 4);
    // The mean of row 0 is 4, so only 10 passes. In row 1 each value equals the mean, and equality
    // is not enough.
    const cv::Mat atMean = rowMeanThreshold(values, 1.0f);
    const cv::Mat expectedAtMean = (cv::Mat_<float>(2, 4) << 0, 0, 0, 255, 0, 0, 0, 0);
    EXPECT_EQ(cv::norm(atMean, expectedAtMean, cv::NORM_INF), 0.0);
    // Half the mean is 2: in row 0 the 2 itself fails while 3 and 10 pass, and the 4s of row 1 now
    // all pass.
    const cv::Mat atHalf = rowMeanThreshold(values, 0.5f);
    const cv::Mat expectedAtHalf = (cv::Mat_<float>(2, 4) << 0, 0, 255, 255, 255, 255, 255, 255);
    EXPECT_EQ(cv::norm(atHalf, expectedAtHalf, cv::NORM_INF), 0.0);
}

TEST(ColumnWeightThreshold, MarksPixelsReachingTheirColumnsWeightTimesTheFactor)
{
    const cv::Mat src = (cv::Mat_<uchar>(2, 3) << 20, 39, 61, 19, 40, 60);
    const cv::Mat weights = (cv::Mat_<double>(1, 3) << 10, 20, 30);
    // The limits are 20, 40 and 60. Unlike in rowMeanThreshold, reaching the limit is enough: 20,
    // 40 and 60 are marked, 19 and 39 are not.
    const cv::Mat marks = columnWeightThreshold(src, weights, 2.0f);
    const cv::Mat expected = (cv::Mat_<uchar>(2, 3) << 255, 0, 255, 0, 255, 255);
    EXPECT_EQ(cv::norm(marks, expected, cv::NORM_INF), 0.0);
    // Two weights for three columns must throw.
    EXPECT_THROW(columnWeightThreshold(src, weights.colRange(0, 2), 2.0f), cv::Exception);
}

TEST(KeepBelow, KeepsOnlyTheValuesUnderTheLimit)
{
    const cv::Mat src = (cv::Mat_<float>(1, 4) << 1.0f, 4.99f, 5.0f, 9.0f);
    cv::Mat dst;
    keepBelow(src, dst, 5.0f);
    // 5.0 equals the limit and is already set to 0.
    const cv::Mat expected = (cv::Mat_<float>(1, 4) << 1.0f, 4.99f, 0.0f, 0.0f);
    EXPECT_EQ(cv::norm(dst, expected, cv::NORM_INF), 0.0);
}

} // namespace
