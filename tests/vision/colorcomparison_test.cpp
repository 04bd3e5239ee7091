/*
 * Checks colour distances measured in the HSV cone, where hue gives the angle, saturation times
 * value the radius and value the height, and the masks built from a table of colour ranges. The
 * distance of two pixels is held against hand-worked cases, the distance map against a formula
 * written out here, and the sample and mean variants against colours whose truncated means are
 * known. A picture with one channel or an empty sample must give an empty result.
 */
#include "colorcomparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// The cone point of an HSV pixel, written out from its definition.
cv::Vec3d referenceConePoint(cv::Vec3b hsv)
{
    // OpenCV stores 8-bit hue in steps of two degrees, 0 to 179, hence the doubling. 0.01745 is π
    // / 180 cut short; a more exact constant here would shift the expected points slightly.
    const double angle = hsv[0] * 2.0 * 0.01745;
    // Full saturation and value give 255 × 1 × 2 = 510, so two opposite hues lie up to 1020 apart.
    const double radius = hsv[1] * (hsv[2] / 255.0) * 2.0;
    return {radius * std::cos(angle), radius * std::sin(angle), static_cast<double>(hsv[2])};
}

struct HsvCase
{
    std::string name;
    cv::Vec3b p;
    cv::Vec3b q;
    double distance;
};

TEST(HsvDistance, MeasuresInTheColourCone)
{
    // Value 0 makes the radius 0 whatever the hue, and saturation 0 does the same, leaving 160 -
    // 100 = 60. The last case is the chord of a circle of radius 510: 2 × 510 × sin(half the
    // angle).
    const std::vector<HsvCase> cases = {
        {"a pixel to itself", {40, 200, 180}, {40, 200, 180}, 0.0},
        {"value 0 and hues 180 degrees apart lie on the tip", {0, 255, 0}, {90, 255, 0}, 0.0},
        {"unsaturated colours differ by value only", {10, 0, 100}, {120, 0, 160}, 60.0},
        {"opposite full colours", {0, 255, 255}, {90, 255, 255}, 1020.0 * std::sin(0.5 * 180 * 0.01745)},
    };
    for (const HsvCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(hsvDistance(c.p.val, c.q.val), c.distance, 1e-9);
        // The same pair swapped: the distance must not depend on the order.
        EXPECT_NEAR(hsvDistance(c.q.val, c.p.val), c.distance, 1e-9);
    }
}

TEST(HsvDistanceMap, MatchesTheDistanceOfEveryPixelToItsReference)
{
    cv::RNG rng(4);
    cv::Mat hsv(12, 9, CV_8UC3);
    // The upper bounds are exclusive, so hue ends at 179 and the other two at 255.
    rng.fill(hsv, cv::RNG::UNIFORM, cv::Scalar(0, 0, 0), cv::Scalar(180, 256, 256));
    const cv::Vec3b reference(33, 120, 210);

    const cv::Mat map = hsvDistanceMap(hsv, reference);
    ASSERT_EQ(map.type(), CV_32FC1);
    ASSERT_EQ(map.size(), hsv.size());
    for (int y = 0; y < hsv.rows; ++y) {
        for (int x = 0; x < hsv.cols; ++x) {
            const double expected = cv::norm(referenceConePoint(hsv.at<cv::Vec3b>(y, x)) - referenceConePoint(reference));
            // The map stores floats while the reference is worked out in doubles, hence a wider
            // tolerance than for single pairs.
            EXPECT_NEAR(map.at<float>(y, x), expected, 1e-3) << y << ", " << x;
        }
    }
    EXPECT_TRUE(hsvDistanceMap(cv::Mat(3, 3, CV_8UC1), reference).empty());
}

TEST(HsvDistanceToSample, UsesTheTruncatedMeanColourOfTheSample)
{
    cv::Mat hsv(4, 4, CV_8UC3, cv::Scalar(20, 100, 200));
    // The sample's means are 20.5, 100.5 and 200.5, truncated to 20, 100, 200.
    cv::Mat sample(2, 1, CV_8UC3);
    sample.at<cv::Vec3b>(0) = cv::Vec3b(20, 100, 200);
    sample.at<cv::Vec3b>(1) = cv::Vec3b(21, 101, 201);
    const cv::Mat toSample = hsvDistanceToSample(hsv, sample);
    ASSERT_EQ(toSample.size(), hsv.size());
    EXPECT_EQ(cv::norm(toSample, cv::NORM_INF), 0.0);

    hsv.at<cv::Vec3b>(0, 0) = cv::Vec3b(20, 100, 120);
    const cv::Mat toMean = hsvDistanceToMean(hsv);
    // The mean value is 195 after truncation (3120 / 16).
    const cv::Vec3b mean(20, 100, 195);
    // Pixel (1, 1) still has value 200. Value enters both height and radius, so the distance is
    // more than 200 - 195 = 5.
    EXPECT_NEAR(toMean.at<float>(1, 1), hsvDistance(cv::Vec3b(20, 100, 200).val, mean.val), 1e-4);
    EXPECT_TRUE(hsvDistanceToSample(hsv, cv::Mat()).empty());
}

TEST(InRangeUnion, MarksThePixelsInsideAnyRangeOfTheTable)
{
    const cv::Mat src = (cv::Mat_<cv::Vec3b>(1, 5) << cv::Vec3b(10, 10, 10), cv::Vec3b(50, 60, 70),
                         cv::Vec3b(200, 0, 0), cv::Vec3b(20, 20, 20), cv::Vec3b(255, 255, 255));
    const ColorRangeTable table = {
        {1, {cv::Scalar(0, 0, 0), cv::Scalar(20, 20, 20)}},
        {7, {cv::Scalar(190, 0, 0), cv::Scalar(210, 5, 5)}},
    };
    const cv::Mat mask = inRangeUnion(src, table);
    ASSERT_EQ(mask.type(), CV_8UC1);
    // (20, 20, 20) equals an upper bound and counts as inside; (50, 60, 70) lies in neither range.
    const cv::Mat expected = (cv::Mat_<uchar>(1, 5) << 255, 0, 255, 255, 0);
    EXPECT_EQ(cv::norm(mask, expected, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::countNonZero(inRangeUnion(src, {})), 0);
}

} // namespace
