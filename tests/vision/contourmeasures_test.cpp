/*
 * Checks the contour measures and the masked crop on shapes whose areas, perimeters and boxes can
 * be counted by hand, with empty and single-point contours as the edge cases.
 */
#include "contourmeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

const Contour kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(AspectRatio, LongOverShortSideOrZero)
{
    // A side of 0 gives 0, whichever side it is, instead of a division by zero.
    const std::pair<cv::Size, double> cases[] = {
        {{4, 2}, 2.0}, {{2, 4}, 2.0}, {{5, 0}, 0.0}, {{0, 5}, 0.0}, {{3, 3}, 1.0}, {{0, 0}, 0.0}};
    for (const auto &[size, ratio] : cases)
        EXPECT_DOUBLE_EQ(aspectRatio(size), ratio) << size;
}

TEST(ContourPixelArea, PolygonAreaPlusPerimeter)
{
    // Area 100 plus perimeter 40. A single point has neither, yet counts as 1 below.
    EXPECT_FLOAT_EQ(contourPixelArea(kSquare), 140.0f);
    EXPECT_FLOAT_EQ(contourPixelArea({}), 0.0f);
    EXPECT_FLOAT_EQ(contourPixelArea({{7, 7}}), 1.0f);
    // The contour is closed, so its perimeter runs there and back: 4 + 4 = 8.
    EXPECT_FLOAT_EQ(contourPixelArea({{0, 0}, {4, 0}}), 8.0f);
}

TEST(CircleFillRatio, AreaOverTheCircleThroughTheBoundingBoxCorners)
{
    // Bounding box 11 × 11: R² = 121 / 4 + 121 / 4 = 30 + 30 in integers.
    EXPECT_NEAR(circleFillRatio(kSquare), 100.0 / (CV_PI * 60.0), 1e-5);
    EXPECT_FLOAT_EQ(circleFillRatio({}), 0.0f);
    EXPECT_FLOAT_EQ(circleFillRatio({{3, 3}}), 0.0f);
}

TEST(MaskedContourCrop, KeepsThePixelsOnAndInsideTheContourWithinItsBox)
{
    const cv::Mat src(20, 20, CV_8U, cv::Scalar(90));
    const Contour triangle = {{2, 3}, {12, 3}, {2, 13}};
    cv::Rect box;
    const cv::Mat crop = maskedContourCrop(src, triangle, &box);
    // Both end pixels belong to the box: columns 2 to 12 make a width of 11.
    EXPECT_EQ(box, cv::Rect(2, 3, 11, 11));
    ASSERT_EQ(crop.size(), box.size());
    EXPECT_EQ(crop.at<uchar>(0, 0), 90);
    EXPECT_EQ(crop.at<uchar>(10, 0), 90);
    EXPECT_EQ(crop.at<uchar>(10, 10), 0);
    // Rows of 11, 10, ... 1 pixels add up to 66; the tolerance allows for how the slanted side is
    // rasterised.
    EXPECT_NEAR(cv::countNonZero(crop), 66, 6);

    // This contour reaches 25 in a picture of 20 × 20, so no crop is made.
    EXPECT_TRUE(maskedContourCrop(src, {{15, 15}, {25, 15}, {25, 25}}).empty());
    EXPECT_TRUE(maskedContourCrop(cv::Mat(20, 20, CV_8UC3), triangle).empty());
    EXPECT_TRUE(maskedContourCrop(src, {}).empty());
}

} // namespace
