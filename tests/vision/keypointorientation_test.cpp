/*
 * Checks the orientation of circular patches around keypoints. computeUmax gives the half-width of
 * the patch for each row distance, and icAngle uses that table to find the direction of the bright
 * side. The keypoint functions are then compared with each other, so the table, the half size and
 * the detector's patch size must describe the same patch.
 */
#include "keypointorientation.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// The table holds the largest |u| per row distance, so |v| must be a valid index into it.
bool insidePatch(const std::vector<int> &umax, int u, int v)
{
    return std::abs(u) <= umax[static_cast<size_t>(std::abs(v))];
}

TEST(ComputeUmax, DescribesACircularPatchSymmetricAboutTheDiagonal)
{
    for (const int h : {1, 2, 3, 7, 15, 31}) {
        SCOPED_TRACE("h = " + std::to_string(h));
        std::vector<int> umax;
        computeUmax(umax, h);
        // The table has entries for rows 0 to h and one more, which is why h = 0 gives two zeros
        // below.
        ASSERT_EQ(umax.size(), static_cast<size_t>(h) + 2);
        EXPECT_EQ(umax[0], h);
        for (int v = 1; v <= h; ++v)
            EXPECT_LE(umax[static_cast<size_t>(v)], umax[static_cast<size_t>(v) - 1]) << v;
        for (int v = -h; v <= h; ++v) {
            for (int u = -h; u <= h; ++u)
                EXPECT_EQ(insidePatch(umax, u, v), insidePatch(umax, v, u)) << u << ", " << v;
        }
    }
    std::vector<int> single;
    computeUmax(single, 0);
    EXPECT_EQ(single, (std::vector<int>{0, 0}));
    EXPECT_THROW(computeUmax(single, -1), cv::Exception);
}

struct BrightSide
{
    std::string name;
    cv::Rect region; // relative to the point
    float degrees;
};

TEST(IcAngle, PointsToTheBrightSideOfThePatchForBothPixelTypes)
{
    // Angles grow from right to below because image rows count downwards, and they run up to 360,
    // so above is 270 and not -90.
    const std::vector<BrightSide> sides = {
        {"right", cv::Rect(1, -3, 6, 7), 0.0f},
        {"below", cv::Rect(-3, 1, 7, 6), 90.0f},
        {"left", cv::Rect(-6, -3, 6, 7), 180.0f},
        {"above", cv::Rect(-3, -6, 7, 6), 270.0f},
    };
    // The point must be rounded to (20, 20), the centre the regions are placed around. Cutting
    // 19.6 down to 19 would shift the patch by a row.
    const cv::Point2f point(20.3f, 19.6f);
    std::vector<int> umax;
    computeUmax(umax, 7);
    for (const int type : {CV_8UC1, CV_32FC1}) {
        for (const BrightSide &side : sides) {
            SCOPED_TRACE(side.name + (type == CV_8UC1 ? " in bytes" : " in floats"));
            cv::Mat image = cv::Mat::zeros(40, 40, type);
            image(side.region + cv::Point(20, 20)).setTo(200);
            EXPECT_NEAR(icAngle(image, 7, point, umax), side.degrees, 1.0f);
        }
    }
}

TEST(IcAngle, RefusesAnotherTypeWithItsMessageAndAPatchOutsideTheImage)
{
    std::vector<int> umax;
    computeUmax(umax, 5);
    testing::internal::CaptureStdout();
    const float angle = icAngle(cv::Mat::zeros(20, 20, CV_16UC1), 5, cv::Point2f(10, 10), umax);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "image type " + std::to_string(CV_16UC1) + " is not supported\n");
    EXPECT_EQ(angle, FLT_MAX);

    const cv::Mat image = cv::Mat::zeros(20, 20, CV_8UC1);
    // With half size 5 in a 20-pixel image the centre may lie from 5 to 14, as 5 - 5 = 0 and 14 +
    // 5 = 19 are the outermost pixels. Below, 4 and 15 each miss by one.
    EXPECT_NO_THROW(icAngle(image, 5, cv::Point2f(5, 14), umax));
    for (const cv::Point2f near : {cv::Point2f(4, 10), cv::Point2f(10, 15), cv::Point2f(NAN, 10)})
        EXPECT_THROW(icAngle(image, 5, near, umax), cv::Exception) << near;
    // Two entries are too few for half size 5, so the table is refused before rows beyond it are
    // read.
    EXPECT_THROW(icAngle(image, 5, cv::Point2f(10, 10), std::vector<int>{5, 5}), cv::Exception);
}

TEST(KeypointAngles, EveryKeypointGetsItsPatchAngleAlsoWithTheDetectorsPatchSize)
{
    cv::Mat image = cv::Mat::zeros(100, 100, CV_8UC1);
    image(cv::Rect(30, 20, 10, 15)).setTo(255);
    image(cv::Rect(65, 65, 10, 10)).setTo(180);
    // The first point lies below its bright block and the second up and left of its own, hence
    // about 270 and 45 degrees.
    std::vector<cv::KeyPoint> keypoints = {cv::KeyPoint(35, 40, 31), cv::KeyPoint(60, 60, 31)};
    std::vector<cv::KeyPoint> expected = keypoints;
    for (cv::KeyPoint &k : expected)
        k.angle = static_cast<float>(keypointAngle(image, k.pt, 31));
    EXPECT_NEAR(expected[0].angle, 270.0f, 20.0f);
    EXPECT_NEAR(expected[1].angle, 45.0f, 20.0f);

    std::vector<int> umax;
    computeUmax(umax, 15);
    std::vector<cv::KeyPoint> computed = keypoints;
    computeKeypointAngles(image, computed, 15, umax);
    // The last argument is the patch size: 31 = 2 × 15 + 1, the same patch as the half size 15
    // above.
    const cv::Ptr<cv::ORB> detector = cv::ORB::create(500, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31);
    keypointAnglesOverRotations(keypoints, image, *detector);
    for (size_t i = 0; i < keypoints.size(); ++i) {
        EXPECT_FLOAT_EQ(computed[i].angle, expected[i].angle);
        EXPECT_FLOAT_EQ(keypoints[i].angle, expected[i].angle);
    }
}

} // namespace
