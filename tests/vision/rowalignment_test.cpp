/*
 * Checks functions that shift each row of a grey picture sideways, so that an edge, the middle of
 * an edge pair, a centroid or a bright span ends up in one column, and one that draws a path with
 * a position per row. The test pictures have a known position in each row, and the alignment
 * functions change them in place, so the originals are cloned where they are needed again. The
 * list of shifts is checked together with the pixels.
 */
#include "rowalignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// Every row: dark, with a bright band of `bandWidth` pixels centred on a
// column that wanders with the row.
cv::Mat wanderingBand(int rows, int cols, int centre, int bandWidth)
{
    cv::Mat m(rows, cols, CV_8U, cv::Scalar(20));
    for (int y = 0; y < rows; ++y) {
        // The sine moves the band by up to 5 columns and is 0 in row 0. The band must fit in the
        // picture on both sides, because colRange does not accept columns outside: centre 60 and
        // width 30 use columns 40 to 79.
        const int c = centre + static_cast<int>(std::lround(5.0 * std::sin(y / 6.0)));
        m.row(y).colRange(c - bandWidth / 2, c + bandWidth / 2).setTo(200);
    }
    return m;
}

// The mean column of the bright pixels of a row (the band never wraps here).
double brightCentre(const cv::Mat &image, int y)
{
    double sum = 0.0;
    int count = 0;
    for (int x = 0; x < image.cols; ++x) {
        if (image.at<uchar>(y, x) > 100) {
            sum += x;
            ++count;
        }
    }
    // -1 is no column, so a row that lost its band fails any comparison with a real position.
    return count ? sum / count : -1.0;
}

void expectAllRowsAlike(const cv::Mat &image)
{
    for (int y = 1; y < image.rows; ++y)
        EXPECT_EQ(cv::norm(image.row(y), image.row(0), cv::NORM_INF), 0.0) << "row " << y;
}

TEST(AlignRowsToEdge, MovesTheMidpointOfTheEdgePairToTheTarget)
{
    const cv::Mat original = wanderingBand(40, 120, 60, 30);
    cv::Mat image = original.clone();
    std::vector<int> shifts;
    // The band of row 0 starts with its mean at column 59.5 and moves right by about ten. The edge
    // pair need not match the mean exactly, hence the tolerance of 4, but the rows must agree with
    // each other exactly.
    alignRowsToEdge(image, 70, shifts);
    ASSERT_EQ(shifts.size(), 40u);
    expectAllRowsAlike(image);
    EXPECT_NEAR(brightCentre(image, 0), 70.0, 4.0);

    cv::Mat kept = original.clone();
    // A target of -1 takes the position of the first row, which therefore keeps its place. Its
    // shift of 0 also shows that the list is refilled, since the entry from the call before was
    // not 0.
    alignRowsToEdge(kept, -1, shifts);
    EXPECT_EQ(shifts[0], 0);
    EXPECT_EQ(cv::norm(kept.row(0), original.row(0), cv::NORM_INF), 0.0);
    expectAllRowsAlike(kept);
}

TEST(AlignRowsToEdgeMidpoint, BringsEveryRowsMidpointToTheFirstRows)
{
    const cv::Mat original = wanderingBand(40, 120, 60, 30);
    cv::Mat image = original.clone();
    alignRowsToEdgeMidpoint(image);
    EXPECT_EQ(cv::norm(image.row(0), original.row(0), cv::NORM_INF), 0.0);
    // Row 0 is the reference and was compared exactly above; the others only have to come within
    // 1.5 columns of it.
    for (int y = 1; y < image.rows; ++y)
        EXPECT_NEAR(brightCentre(image, y), brightCentre(original, 0), 1.5) << "row " << y;
}

TEST(AlignRowsToSingleEdge, PutsTheTrackedEdgeOnTheLastColumnAndAppendsTheShifts)
{
    // Dark left, bright from a wandering column in the right half on.
    cv::Mat image(30, 80, CV_8U, cv::Scalar(20));
    for (int y = 0; y < image.rows; ++y) {
        const int edge = 55 + static_cast<int>(std::lround(4.0 * std::sin(y / 4.0)));
        image.row(y).colRange(edge, 80).setTo(200);
    }
    // The entry already in the list must survive: this function appends one shift per row, so 1 +
    // 30 = 31. Row 0 has its edge at column 55 and needs 24 columns to reach 79.
    std::vector<int> shifts = {99};
    alignRowsToSingleEdge(image, shifts, 12, 32, 1.0f, 0);
    ASSERT_EQ(shifts.size(), 31u);
    EXPECT_EQ(shifts[0], 99);
    // The first bright pixel of every row now sits on the last column.
    const int last = image.cols - 1;
    for (int y = 0; y < image.rows; ++y) {
        EXPECT_EQ(image.at<uchar>(y, last), 200) << "row " << y;
        EXPECT_EQ(image.at<uchar>(y, last - 1), 20) << "row " << y;
    }
}

TEST(AlignRowsToCentroid, BringsEachRowsWeightedCentreToTheTarget)
{
    cv::Mat image = cv::Mat::zeros(3, 20, CV_8U);
    image.at<uchar>(0, 3) = 100;
    image.at<uchar>(1, 15) = 50;
    image.at<uchar>(1, 17) = 50;
    std::vector<int> shifts;
    alignRowsToCentroid(image, 10, shifts);
    // Row 2 has no weight and stays.
    EXPECT_EQ(shifts, (std::vector<int>{7, -6, 0}));
    EXPECT_EQ(image.at<uchar>(0, 10), 100);
    EXPECT_EQ(image.at<uchar>(1, 9), 50);
    EXPECT_EQ(image.at<uchar>(1, 11), 50);
}

TEST(AlignRowsToOtsuSpan, CentresEachRowsForegroundOnTheTarget)
{
    cv::Mat image(3, 30, CV_8U, cv::Scalar(10));
    image.row(0).colRange(2, 9).setTo(240);   // span 2 .. 8, centre 5
    image.row(1).colRange(20, 24).setTo(240); // span 20 .. 23, centre 21
    image.row(2).setTo(0);
    std::vector<int> shifts;
    alignRowsToOtsuSpan(image, 15, shifts);
    // Row 2 has no foreground and stays.
    EXPECT_EQ(shifts, (std::vector<int>{10, -6, 0}));
    EXPECT_EQ(image.at<uchar>(0, 15), 240);
    EXPECT_EQ(image.at<uchar>(0, 12), 240);
    EXPECT_EQ(image.at<uchar>(0, 11), 10);
}

TEST(AlignRows, PicturesThatAreNotGreyBytesAreLeftAsTheyAre)
{
    cv::Mat floats(4, 10, CV_32F, cv::Scalar(1));
    // The entry 5 would disappear if a refused call cleared the list, and gain company if it
    // appended.
    std::vector<int> shifts = {5};
    alignRowsToCentroid(floats, 3, shifts);
    alignRowsToSingleEdge(floats, shifts, 12, 32, 1.0f, 40);
    EXPECT_EQ(shifts, (std::vector<int>{5}));
    // Bytes, but a single column cannot hold a pair of edges, so the list stays untouched here
    // too.
    cv::Mat narrow(4, 1, CV_8U, cv::Scalar(1));
    alignRowsToEdge(narrow, 0, shifts);
    alignRowsToEdgeMidpoint(narrow);
    EXPECT_EQ(shifts, (std::vector<int>{5}));
}

TEST(DrawRowPath, MarksThePathWithItsWidthAndLeavesOutWhatFallsOutside)
{
    cv::Mat image = cv::Mat::zeros(5, 6, CV_8U);
    // The path begins in row 1, and width 3 marks one pixel on either side of each position. The
    // last two entries would fall in rows 5 and 6, below the picture, and are left out like the
    // position -4.
    drawRowPath({0, 3, 5, -4, 2, 2}, image, 0, 1, 255, 3);
    const cv::Mat expected = (cv::Mat_<uchar>(5, 6) << 0, 0, 0, 0, 0, 0,    //
                              255, 255, 0, 0, 0, 0,                        // x 0: left side cut
                              0, 0, 255, 255, 255, 0,                      //
                              0, 0, 0, 0, 255, 255,                        // x 5: right side cut
                              0, 0, 0, 0, 0, 0);                           // x -4: outside
    EXPECT_EQ(cv::norm(image, expected, cv::NORM_INF), 0.0);
}

} // namespace
