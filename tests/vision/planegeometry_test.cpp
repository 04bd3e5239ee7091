/*
 * Checks normalizeAngle for int, float and double, and pointDistance for integer and float points,
 * against tables of known results.
 */
#include "planegeometry.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace TrelmoUtils;

TEST(NormalizeAngle, IntFormWrapsByWholeTurns)
{
    // In C++ the remainder keeps the sign of the dividend: -721 % 360 is -1, which needs another
    // turn added to become 359.
    const std::pair<int, int> cases[] = {{-1, 359}, {720, 0}, {-360, 0}, {0, 0}, {359, 359}, {361, 1}, {-721, 359}};
    for (const auto &[angle, expected] : cases)
        EXPECT_EQ(normalizeAngle(angle), expected) << angle;
}

TEST(NormalizeAngle, RealFormsWrapIntoZeroTo360)
{
    const std::pair<double, double> cases[] = {
        {-0.5, 359.5}, {725.25, 5.25}, {360.0, 0.0}, {-360.0, 0.0}, {359.75, 359.75}, {-1079.5, 0.5}};
    for (const auto &[angle, expected] : cases) {
        EXPECT_DOUBLE_EQ(normalizeAngle(angle), expected) << angle;
        EXPECT_FLOAT_EQ(normalizeAngle(static_cast<float>(angle)), static_cast<float>(expected)) << angle;
    }
}

TEST(NormalizeAngle, TinyNegativeAngleRoundsUpTo360Itself)
{
    // Neighbouring floats just below 360 are about 3e-5 apart, so 360 - 1e-6 rounds to 360; for
    // double the same happens at -1e-14. Callers therefore cannot count on a result strictly below
    // 360.
    EXPECT_EQ(normalizeAngle(-1e-6f), 360.0f);
    EXPECT_EQ(normalizeAngle(-1e-14), 360.0);
    EXPECT_LT(normalizeAngle(-1e-3f), 360.0f);
}

TEST(PointDistance, IsTheEuclideanNormInBothForms)
{
    EXPECT_DOUBLE_EQ(pointDistance(cv::Point(0, 0), cv::Point(3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(pointDistance(cv::Point2f(0.0f, 0.0f), cv::Point2f(3.0f, 4.0f)), 5.0);
    EXPECT_DOUBLE_EQ(pointDistance(cv::Point2f(1.5f, -2.0f), cv::Point2f(-1.5f, 2.0f)), 5.0);
}

} // namespace
