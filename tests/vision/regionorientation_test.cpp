/*
 * Checks how the direction of brightness about a centre is measured and how a picture is turned so
 * that this direction becomes zero. The pictures hold one bright spot at a known angle, and angles
 * are compared around the circle.
 */
#include "regionorientation.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

constexpr int kSide = 81;
const cv::Point2f kCentre(kSide / 2.0f, kSide / 2.0f);

// A dark picture with one bright spot at `degrees` (clockwise on the screen)
// and 25 pixels from the centre.
cv::Mat spotPicture(double degrees)
{
    cv::Mat m(kSide, kSide, CV_32F, cv::Scalar(10.0f));
    const double a = degrees * CV_PI / 180.0;
    // Rows grow downwards, so adding the sine makes angles run clockwise. Rounding moves the spot
    // by up to 0.71 px, about 1.6 degrees at radius 25, which the tolerance of 3 degrees has to
    // cover.
    const cv::Point spot(cvRound(kCentre.x + 25 * std::cos(a)), cvRound(kCentre.y + 25 * std::sin(a)));
    cv::circle(m, spot, 3, cv::Scalar(250.0f), cv::FILLED);
    return m;
}

double angularDistance(double a, double b)
{
    // Takes the shorter way round: 359 and 1 are 2 degrees apart, not 358.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(DominantAngle, PointsFromTheCentreToTheBrightSpot)
{
    for (const double degrees : {0.0, 90.0, 135.0, 300.0}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        EXPECT_LT(angularDistance(dominantAngle(spotPicture(degrees), kCentre), degrees), 3.0);
    }
}

TEST(IntensityCentroidAngle, WeightsWithoutSumHaveNoCentroidAndGiveZero)
{
    EXPECT_EQ(intensityCentroidAngle(cv::Mat::zeros(5, 5, CV_32F), cv::Point2f(2, 2)), 0.0f);
    cv::Mat weights = cv::Mat::zeros(5, 5, CV_32F);
    // Row 2, column 4 is right of the centre, angle 0, the same answer as without weights. The
    // later spot at row 0 lies above and must give 270, which proves that an angle is really
    // computed.
    weights.at<float>(2, 4) = 1.0f;
    EXPECT_NEAR(intensityCentroidAngle(weights, cv::Point2f(2, 2)), 0.0f, 0.1f);
    weights.at<float>(2, 4) = 0.0f;
    weights.at<float>(0, 2) = 3.0f;
    EXPECT_NEAR(intensityCentroidAngle(weights, cv::Point2f(2, 2)), 270.0f, 0.1f);
}

TEST(RotateUpright, TurnedTheSpotToTwiceItsAngleInsteadOfToZero)
{
    // The spot must end at angle 0. A turn in the wrong direction would double the angle to 120,
    // 180 or 40 degrees; a start at 180 would hide that, since twice 180 is a full circle.
    for (const double degrees : {60.0, 90.0, 200.0}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        const cv::Mat upright = rotateUpright(spotPicture(degrees));
        ASSERT_EQ(upright.size(), cv::Size(kSide, kSide));
        EXPECT_LT(angularDistance(dominantAngle(upright, kCentre), 0.0), 3.0);
    }
}

} // namespace
