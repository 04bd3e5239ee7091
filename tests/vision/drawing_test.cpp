/*
 * Checks the drawing helpers by looking at single pixels of small black pictures. Some helpers
 * draw into the picture they are given and others return a drawn copy; for the copies of points
 * and segments the tests also check that the source stays black. Expected positions follow from
 * how each helper turns fractions into pixels, which is not the same for all of them: some round
 * and some cut. Coordinates that are NaN must leave the picture as it was.
 */
#include "drawing.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TrelmoUtils;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Collects the (x, y) position of each pixel with a non-zero channel. The set holds a pixel once
// even if several of its channels are lit. Elements are read as bytes, so the picture must have
// 8-bit depth.
std::set<std::pair<int, int>> litPixels(const cv::Mat &image)
{
    std::set<std::pair<int, int>> lit;
    // A view of the same data with one channel, in which a row is cols × channels wide. With three
    // channels, channel 2 of pixel 4 is cell 4 × 3 + 2 = 14.
    const cv::Mat cells = image.reshape(1);
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            for (int c = 0; c < image.channels(); ++c) {
                if (cells.at<uchar>(y, x * image.channels() + c) != 0)
                    lit.insert({x, y});
            }
        }
    }
    return lit;
}

// Expected positions are (x, y). A half width of h gives a rectangle 2h + 1 pixels wide, so 1
// gives 3.
struct PointsCase
{
    std::string name;
    int halfWidth;
    int halfHeight;
    std::set<std::pair<int, int>> lit;
};

TEST(DrawPoints, SinglePixelsOrRectangleOutlinesOnACopy)
{
    // Two points lie outside the 10 × 8 picture. (20, 20) never shows, but with a half width of 1
    // the point (-1, 3) reaches x = 0, hence {0, 3} in the second case.
    const std::vector<cv::Point> points = {{2, 2}, {6, 4}, {20, 20}, {-1, 3}};
    const std::vector<PointsCase> cases = {
        {"single pixels, points outside left out", 0, 0, {{2, 2}, {6, 4}}},
        {"3 × 1 rectangles, clipped at the edge", 1, 0, {{1, 2}, {2, 2}, {3, 2}, {5, 4}, {6, 4}, {7, 4}, {0, 3}}},
        {"1 × 3 rectangles", 0, 1, {{2, 1}, {2, 2}, {2, 3}, {6, 3}, {6, 4}, {6, 5}}},
    };
    const cv::Mat src = cv::Mat::zeros(8, 10, CV_8UC1);
    for (const PointsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const cv::Mat drawn = drawPoints(src, points, 200, c.halfWidth, c.halfHeight);
        EXPECT_EQ(litPixels(drawn), c.lit);
        EXPECT_EQ(cv::countNonZero(src), 0);
    }
    const cv::Mat colour = drawPoints(cv::Mat::zeros(4, 4, CV_8UC3), {{1, 2}}, 90, 0, 0);
    EXPECT_EQ(colour.at<cv::Vec3b>(2, 1), cv::Vec3b(90, 90, 90));
    EXPECT_EQ(litPixels(colour).size(), 1u);
}

TEST(DrawSquare, CoversSidePixelsFromHalfTheSideBeforeThePoint)
{
    // Each tuple holds the side and the first and last covered pixel on both axes. The start is 5
    // - side / 2 in whole numbers: side 4 covers 3 to 6 and side 5 covers 3 to 7.
    for (const auto &[side, first, last] : {std::tuple{1, 5, 5}, std::tuple{4, 3, 6}, std::tuple{5, 3, 7}}) {
        SCOPED_TRACE("side " + std::to_string(side));
        cv::Mat image = cv::Mat::zeros(12, 12, CV_8UC1);
        drawSquare(image, 5, 5, cv::Scalar(255), side);
        EXPECT_EQ(cv::countNonZero(image), side * side);
        EXPECT_EQ(image.at<uchar>(first, first), 255);
        EXPECT_EQ(image.at<uchar>(last, last), 255);
    }
    cv::Mat image = cv::Mat::zeros(4, 4, CV_8UC1);
    drawSquare(image, 2, 2, cv::Scalar(255), 0);
    EXPECT_EQ(cv::countNonZero(image), 0);
}

TEST(RandomColor, ThreeBytesFromTheGlobalGeneratorAndOpaque)
{
    cv::theRNG().state = 77;
    const cv::Scalar first = randomColor();
    // Back to the same state, so the draws below repeat those made inside the call.
    cv::theRNG().state = 77;
    cv::RNG &rng = cv::theRNG();
    // Separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in another order. The first draw ends up in the third channel.
    const unsigned a = rng.next() % 256;
    const unsigned b = rng.next() % 256;
    const unsigned c = rng.next() % 256;
    EXPECT_EQ(first, cv::Scalar(c, b, a, 255));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(randomColor()[3], 255.0);
}

TEST(DrawPose, OutlinesTheScaledTemplateWithAnArrowAlongItsAngle)
{
    cv::Mat image = cv::Mat::zeros(100, 120, CV_8UC1);
    // The pose is x, y, angle and scale. 40 × 20 around (50, 50) reaches 20 pixels to the sides
    // and 10 up and down.
    drawPose(image, cv::Size(40, 20), cv::Vec4f(50.0f, 50.0f, 0.0f, 1.0f), cv::Scalar(255));
    // Corners at (30, 40) .. (70, 60); the arrow runs from the centre to x 80.
    for (const cv::Point corner : {cv::Point(30, 40), cv::Point(70, 40), cv::Point(70, 60), cv::Point(30, 60)})
        EXPECT_EQ(image.at<uchar>(corner), 255) << corner;
    // at takes the row first. These pixels lie just outside the outline and past the arrow's tip;
    // (45, 50), between the top edge and the arrow, shows that the shape is not filled.
    EXPECT_EQ(image.at<uchar>(39, 50), 0);
    EXPECT_EQ(image.at<uchar>(61, 50), 0);
    EXPECT_EQ(image.at<uchar>(50, 29), 0);
    EXPECT_EQ(image.at<uchar>(50, 80), 255);
    EXPECT_EQ(image.at<uchar>(50, 81), 0);
    EXPECT_EQ(image.at<uchar>(45, 50), 0);

    cv::Mat doubled = cv::Mat::zeros(100, 120, CV_8UC1);
    // Half the size at scale 2 covers the same 40 × 20, so the pictures must agree, arrow
    // included.
    drawPose(doubled, cv::Size(20, 10), cv::Vec4f(50.0f, 50.0f, 0.0f, 2.0f), cv::Scalar(255));
    EXPECT_EQ(cv::norm(doubled, image, cv::NORM_INF), 0.0);
}

TEST(DrawRotatedRect, TheArrowFollowsTheAngleDownwardForNinetyDegrees)
{
    cv::Mat image = cv::Mat::zeros(60, 60, CV_8UC1);
    drawRotatedRect(image, cv::RotatedRect(cv::Point2f(30.4f, 20.7f), cv::Size2f(6, 6), 90.0f), cv::Scalar(255), 20);
    // Row 20 is lit because the centre's 20.7 is cut, not rounded to 21. Rows grow downward, so at
    // 90 degrees the arrow of length 20 ends at row 40.
    EXPECT_EQ(image.at<uchar>(20, 30), 255);
    EXPECT_EQ(image.at<uchar>(40, 30), 255);
    EXPECT_EQ(image.at<uchar>(20, 50), 0);
}

TEST(DrawOrientedLine, AngleZeroIsVerticalWithTheCentreInTheDotColour)
{
    cv::Mat image = cv::Mat::zeros(40, 40, CV_8UC3);
    drawOrientedLine(image, cv::Point(20, 20), 0.0f, cv::Scalar(0, 255, 0), cv::Scalar(0, 0, 255), 20, 1);
    EXPECT_EQ(image.at<cv::Vec3b>(20, 20), cv::Vec3b(0, 0, 255));
    // Rows 12 and 28 lie 8 pixels either side of the centre. A threshold below 255 accepts a line
    // with blended edges.
    EXPECT_GT(image.at<cv::Vec3b>(12, 20)[1], 100);
    EXPECT_GT(image.at<cv::Vec3b>(28, 20)[1], 100);
    EXPECT_EQ(image.at<cv::Vec3b>(20, 12), cv::Vec3b(0, 0, 0));
}

TEST(DrawSegments, DrawsWhiteLinesOnACopyRoundingFloatEnds)
{
    const cv::Mat src = cv::Mat::zeros(10, 10, CV_8UC1);
    // 1.4 and 2.6 round to 1 and 3; 6.5 goes to the even neighbour 6, so column 7 stays black.
    const std::vector<LabeledSegment2f> floats = {LabeledSegment2f({1.4f, 2.6f}, {6.5f, 2.6f})};
    const cv::Mat drawn = drawSegments(src, floats);
    EXPECT_EQ(drawn.at<uchar>(3, 1), 255);
    EXPECT_EQ(drawn.at<uchar>(3, 6), 255);
    EXPECT_EQ(drawn.at<uchar>(3, 7), 0);
    EXPECT_EQ(cv::countNonZero(src), 0);
    const std::vector<LabeledSegment> ints = {LabeledSegment({1, 3}, {6, 3})};
    EXPECT_EQ(cv::norm(drawSegments(src, ints), drawn, cv::NORM_INF), 0.0);

    cv::Mat image = cv::Mat::zeros(10, 10, CV_8UC1);
    // Here the fractions are cut instead: 0.9 becomes 0 and 5.9 becomes 5, which lights rows 0 to
    // 5 of column 0, six pixels.
    drawSegment(image, cv::Vec4f(0.9f, 0.9f, 0.9f, 5.9f), cv::Scalar(255));
    EXPECT_EQ(cv::countNonZero(image.col(0)), 6);
}

TEST(DrawPointKeypoints, ColourCirclesAtThePointsOfAColourCopy)
{
    const cv::Mat src = cv::Mat::zeros(30, 30, CV_8UC1);
    const cv::Mat drawn = drawPointKeypoints(src, {{10, 10}, {20, 5}});
    ASSERT_EQ(drawn.type(), CV_8UC3);
    // Only asks whether something is lit in the 7 × 7 window around each point, so the test does
    // not depend on the circles' colours.
    EXPECT_GT(cv::norm(drawn(cv::Rect(7, 7, 7, 7)), cv::NORM_INF), 0.0);
    EXPECT_GT(cv::norm(drawn(cv::Rect(17, 2, 7, 7)), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(drawn(cv::Rect(0, 20, 10, 10)), cv::NORM_INF), 0.0);
    EXPECT_TRUE(drawPointKeypoints(cv::Mat(5, 5, CV_8UC2, cv::Scalar(1, 1)), {{1, 1}}).empty());
}

TEST(Drawing, CoordinatesThatAreNotNumbersDrawNothing)
{
    cv::Mat image = cv::Mat::zeros(20, 20, CV_8UC1);
    // C++ does not define the conversion of NaN to an integer, so such coordinates have to be
    // caught before they become pixel positions.
    drawSegment(image, cv::Vec4f(kNaN, 1.0f, 5.0f, kNaN), cv::Scalar(255));
    drawRotatedRect(image, cv::RotatedRect(cv::Point2f(kNaN, kNaN), cv::Size2f(4, 4), kNaN), cv::Scalar(255), 10);
    drawPose(image, cv::Size(4, 4), cv::Vec4f(kNaN, 5.0f, 0.0f, 1.0f), cv::Scalar(255));
    const std::vector<LabeledSegment2f> segments = {LabeledSegment2f({kNaN, kNaN}, {kNaN, kNaN})};
    EXPECT_EQ(cv::countNonZero(drawSegments(image, segments)), 0);
    EXPECT_EQ(cv::countNonZero(image), 0);
}

} // namespace
