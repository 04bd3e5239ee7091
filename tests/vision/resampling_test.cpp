/*
 * Checks resizing by a factor, rotation about a point and the centre of a picture. The cases
 * concentrate on rounding, on half pixels, on the direction of a turn and on when a result shares
 * its pixels with the source.
 */
#include "resampling.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <string>

namespace {

using namespace TrelmoUtils;

TEST(ResizeByScale, HalvingBuildsThePyramidSizes)
{
    cv::Mat level(344, 344, CV_32F, cv::Scalar(3.0));
    // Each level is made from the one before, so rounding carries on down the pyramid. The last
    // step halves 43 to 21.5, which becomes 22.
    for (const int expected : {172, 86, 43, 22}) {
        level = resizeByScale(level, 0.5f, cv::INTER_CUBIC);
        EXPECT_EQ(level.size(), cv::Size(expected, expected));
    }
}

TEST(ResizeByScale, ReturnsTheSourceItselfWhenASideWouldVanish)
{
    struct Case
    {
        cv::Size size;
        float scale;
        cv::Size expected;
        // True when the result uses the source's own pixels. Writing to such a result would also
        // change the source.
        bool sharesData;
    };
    // For 5 x 1 the height of 0.5 truncates to 0, so the whole picture is returned unscaled,
    // including the side that could have been halved.
    const Case cases[] = {
        {{1, 1}, 0.5f, {1, 1}, true},
        {{5, 1}, 0.5f, {5, 1}, true},
        {{3, 3}, 0.5f, {2, 2}, false}, // the truncated 1.5 is 1, not 0: scaled, and OpenCV rounds to 2
        {{0, 0}, 0.5f, {0, 0}, true},
        {{10, 4}, 2.0f, {20, 8}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height) + " by "
                     + std::to_string(c.scale));
        const cv::Mat src(c.size, CV_8U, cv::Scalar(9));
        const cv::Mat result = resizeByScale(src, c.scale, cv::INTER_CUBIC);
        EXPECT_EQ(result.size(), c.expected);
        EXPECT_EQ(result.data == src.data, c.sharesData);
    }
}

TEST(RotateAboutPoint, ZeroDegreesKeepsThePicture)
{
    cv::Mat src(31, 40, CV_32F);
    cv::RNG(4).fill(src, cv::RNG::UNIFORM, 0, 255);
    // The centre (20, 15.5) lies on a half pixel vertically, so an exact match shows that a zero
    // turn brings in no interpolation there.
    EXPECT_EQ(cv::norm(rotateAboutPoint(src, imageCenter(src), 0.0f), src, cv::NORM_INF), 0.0);
}

TEST(RotateAboutPoint, QuarterTurnMovesASpotRightOfTheCentreAboveIt)
{
    cv::Mat src = cv::Mat::zeros(41, 41, CV_8U);
    const cv::Point2f centre(20.0f, 20.0f);
    // The spot is 12 columns right of the centre and must end 12 rows above it: positive angles
    // turn counterclockwise on the screen. cv::Point is (x, y), while at() takes (row, column).
    src.at<uchar>(20, 32) = 200;
    const cv::Mat rotated = rotateAboutPoint(src, centre, 90.0f);
    cv::Point brightest;
    cv::minMaxLoc(rotated, nullptr, nullptr, nullptr, &brightest);
    EXPECT_EQ(brightest, cv::Point(20, 8));
    EXPECT_EQ(rotated.at<uchar>(8, 20), 200);
}

TEST(RotateAboutPoint, CornersFromOutsideTheSourceAreZero)
{
    const cv::Mat white(40, 40, CV_8U, cv::Scalar(255));
    // A corner is about 28 px from the centre and the source reaches only 20 px along its axes, so
    // a 45 degree turn looks up the corners outside it. They are filled with zero, not with the
    // nearest edge pixel.
    const cv::Mat rotated = rotateAboutPoint(white, imageCenter(white), 45.0f);
    EXPECT_EQ(rotated.type(), CV_8UC1);
    EXPECT_EQ(rotated.at<uchar>(0, 0), 0);
    EXPECT_EQ(rotated.at<uchar>(39, 39), 0);
    EXPECT_EQ(rotated.at<uchar>(20, 20), 255);
}

TEST(ImageCenter, HalvesBothSidesSoOddSidesGiveHalfPixels)
{
    EXPECT_EQ(imageCenter(cv::Mat(220, 220, CV_8U)), cv::Point2f(110.0f, 110.0f));
    EXPECT_EQ(imageCenter(cv::Mat(221, 221, CV_8U)), cv::Point2f(110.5f, 110.5f));
    // Three rows and five columns: x comes from the width. Integer halves would give (2, 1).
    EXPECT_EQ(imageCenter(cv::Mat(3, 5, CV_8U)), cv::Point2f(2.5f, 1.5f));
}

} // namespace
