#include "bandalignment.h"

#include "rowshift.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace TrelmoUtils;

// A pattern of 40 columns repeated on every row.
cv::Mat patternRows(int rows, uint64_t seed)
{
    cv::RNG rng(seed);
    cv::Mat row(1, 40, CV_8U);
    rng.fill(row, cv::RNG::UNIFORM, 0, 256);
    cv::Mat m;
    cv::repeat(row, rows, 1, m);
    return m;
}

cv::Mat shiftedRight(const cv::Mat &m, int s)
{
    cv::Mat shifted = m.clone();
    shiftRows(shifted, std::vector<int>(static_cast<size_t>(m.rows), s));
    return shifted;
}

TEST(AlignBand, ShiftsTheBandBackOntoTheBandAboveInTheOppositeSenseOfShiftRows)
{
    const cv::Mat previous = patternRows(4, 1);
    const cv::Mat image = shiftedRight(previous, 5);
    const cv::Mat aligned = alignBand(image, 0, 4, 8, previous);
    ASSERT_EQ(aligned.size(), image.size());
    EXPECT_EQ(cv::norm(aligned, previous, cv::NORM_INF), 0.0);
    // Result pixel x is band pixel x + 5.
    EXPECT_EQ(aligned.at<uchar>(0, 0), image.at<uchar>(0, 5));

    // Beyond maxShift the best shift cannot be reached.
    const cv::Mat far = alignBand(shiftedRight(previous, 12), 0, 4, 8, previous);
    EXPECT_GT(cv::norm(far, previous, cv::NORM_INF), 0.0);
    EXPECT_TRUE(alignBand(image, 2, 4, 8, previous).empty());
    EXPECT_TRUE(alignBand(image, 0, 4, 41, previous).empty());
}

TEST(FindBandShift, MaxShiftZeroStaysAndTiesGoToTheSmallestShift)
{
    const cv::Mat previous = patternRows(3, 2);
    const cv::Mat tiled = tileHorizontally(shiftedRight(previous, 3), 3);
    EXPECT_EQ(findBandShift(0, 40, 80, tiled, previous), 0);
    EXPECT_EQ(findBandShift(6, 40, 80, tiled, previous), 3);
    // A constant band correlates equally everywhere.
    const cv::Mat flat(3, 120, CV_8U, cv::Scalar(9));
    EXPECT_EQ(findBandShift(4, 40, 80, flat, previous), -4);
}

TEST(SeamSimilarity, WeighsTheRowsNearestTheSeamMost)
{
    const cv::Mat previous = patternRows(3, 3);
    cv::Mat band = previous.clone();
    EXPECT_NEAR(seamSimilarity(band, previous), rowwiseSimilarity(band, previous), 1e-9);
    // Spoiling band row 0 (against the last row above) costs more than row 2.
    cv::Mat spoiledFirst = band.clone();
    patternRows(1, 9).copyTo(spoiledFirst.row(0));
    cv::Mat spoiledLast = band.clone();
    patternRows(1, 9).copyTo(spoiledLast.row(2));
    EXPECT_LT(seamSimilarity(spoiledFirst, previous), seamSimilarity(spoiledLast, previous));
    EXPECT_EQ(seamSimilarity(band, previous.rowRange(0, 2)), 0.0);
}

TEST(AlignRowBands, StraightensBandByBandAndBlanksTheRemainder)
{
    // Three bands of 4 rows and a remainder of 2, each band shifted apart.
    const cv::Mat straight = patternRows(14, 4);
    cv::Mat image = straight.clone();
    const std::vector<int> shifts = {0, 0, 0, 0, 3, 3, 3, 3, -2, -2, -2, -2, 5, 5};
    shiftRows(image, shifts);
    const cv::Mat before = image.clone();

    alignRowBands(image, 6, 4, cv::Mat());
    EXPECT_EQ(cv::norm(image.rowRange(0, 12), straight.rowRange(0, 12), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::countNonZero(image.rowRange(12, 14)), 0);

    // With a reference the first band is aligned to it too.
    cv::Mat referenced = before.clone();
    alignRowBands(referenced, 10, 4, shiftedRight(straight, -4));
    EXPECT_EQ(cv::norm(referenced.rowRange(0, 12), shiftedRight(straight, -4).rowRange(0, 12), cv::NORM_INF), 0.0);

    cv::Mat untouched = before.clone();
    alignRowBands(untouched, 6, 15, cv::Mat());
    alignRowBands(untouched, 41, 4, cv::Mat());
    alignRowBands(untouched, 6, 4, cv::Mat(2, 40, CV_8U));
    EXPECT_EQ(cv::norm(untouched, before, cv::NORM_INF), 0.0);
}

} // namespace
