/*
 * Checks gradient magnitude, the binning of gradient directions and the colouring of those bins.
 * Magnitude is tested on a plane, where the right answer is the same at each inner pixel; the bins
 * are tested first on chosen directions and then on random ones against atan2. The magnitude and
 * orientation helpers overwrite the picture they are given and can change its element type, so the
 * tests build a fresh picture for each call and read the result with the new type.
 */
#include "gradients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// f(x, y) = 3x + 4y: a plane whose gradient is (3, 4) per pixel everywhere.
cv::Mat plane()
{
    cv::Mat m(9, 11, CV_32F);
    for (int y = 0; y < m.rows; ++y) {
        for (int x = 0; x < m.cols; ++x)
            m.at<float>(y, x) = static_cast<float>(3 * x + 4 * y);
    }
    return m;
}

// Reads the centre of a float picture, where a 3 × 3 filter does not touch the border; at the
// edges the extrapolated pixels would change the derivative.
float interiorValue(const cv::Mat &m)
{
    return m.at<float>(m.rows / 2, m.cols / 2);
}

TEST(GradientMagnitude, PlainAndScharrDerivativesOfAPlane)
{
    cv::Mat plain = plane();
    cv::Mat gx;
    cv::Mat gy;
    // The picture itself becomes the magnitude, while the two derivatives come back through the
    // pointers, which may be left out as in the calls below.
    sobelMagnitude(plain, &gx, &gy);
    ASSERT_EQ(plain.type(), CV_32FC1);
    // The plain derivative spans two pixels: (6, 8), magnitude 10.
    EXPECT_FLOAT_EQ(interiorValue(gx), 6.0f);
    EXPECT_FLOAT_EQ(interiorValue(gy), 8.0f);
    EXPECT_FLOAT_EQ(interiorValue(plain), 10.0f);

    // Scharr weighs the three rows 3, 10, 3: 16 times the plain derivative.
    cv::Mat scharr = plane();
    scharrMagnitude(scharr);
    EXPECT_FLOAT_EQ(interiorValue(scharr), 160.0f);

    cv::Mat bytes(5, 5, CV_8U, cv::Scalar(9));
    sobelMagnitude(bytes);
    EXPECT_EQ(bytes.type(), CV_32FC1);
    EXPECT_EQ(cv::norm(bytes, cv::NORM_INF), 0.0);
}

struct DirectionCase
{
    std::string name;
    float gx;
    float gy;
    int bin;
};

TEST(OrientationBins, TwoDegreesPerBinFromThePositiveXAxis)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // The bin is the angle over 2, cut: 45 degrees gives 22. (1, -0.01) lies near 359.4 degrees,
    // bin 179. For -1e-30, adding 360 rounds to 360 itself, which would be bin 180, so it wraps to
    // 0. atan2 of two negative zeros is -180 degrees and would land in bin 90 without a check for
    // a missing gradient.
    const std::vector<DirectionCase> cases = {
        {"0 degrees", 1.0f, 0.0f, 0},
        {"90 degrees", 0.0f, 1.0f, 45},
        {"180 degrees", -1.0f, 0.0f, 90},
        {"270 degrees", 0.0f, -1.0f, 135},
        {"45 degrees", 1.0f, 1.0f, 22},
        {"just below 360 degrees", 1.0f, -0.01f, 179},
        {"a hair below 360 degrees is 0, not bin 180", 1.0f, -1e-30f, 0},
        {"no gradient", 0.0f, 0.0f, 0},
        {"negative zeros are no gradient", -0.0f, -0.0f, 0},
        {"NaN has no direction", kNaN, 1.0f, 0},
    };
    for (const DirectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const cv::Mat bins = orientationBins(cv::Mat(1, 1, CV_32F, cv::Scalar(c.gx)), cv::Mat(1, 1, CV_32F, cv::Scalar(c.gy)));
        ASSERT_EQ(bins.type(), CV_8UC1);
        EXPECT_EQ(bins.at<uchar>(0, 0), c.bin);
    }
}

TEST(OrientationBins, AgreesWithTheAngleOfRandomGradients)
{
    cv::RNG rng(8);
    cv::Mat gx(20, 20, CV_32F);
    cv::Mat gy(20, 20, CV_32F);
    rng.fill(gx, cv::RNG::UNIFORM, -5, 5);
    rng.fill(gy, cv::RNG::UNIFORM, -5, 5);
    const cv::Mat bins = orientationBins(gx, gy);
    for (int y = 0; y < gx.rows; ++y) {
        for (int x = 0; x < gx.cols; ++x) {
            // atan2 answers between -180 and 180 degrees; negative angles move up by a full turn
            // to match the bins.
            double degrees = std::atan2(gy.at<float>(y, x), gx.at<float>(y, x)) * 180.0 / CV_PI;
            if (degrees < 0)
                degrees += 360.0;
            EXPECT_EQ(bins.at<uchar>(y, x), static_cast<int>(degrees / 2.0)) << degrees;
        }
    }
    // Inputs of different widths throw here instead of giving an empty result.
    EXPECT_THROW(orientationBins(gx, gy.colRange(0, 5)), cv::Exception);
}

TEST(GradientOrientation, BinsTheDirectionOfTheStrongestIncrease)
{
    cv::Mat rightward(6, 6, CV_32F);
    cv::Mat downward(6, 6, CV_32F);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            rightward.at<float>(y, x) = static_cast<float>(x);
            downward.at<float>(y, x) = static_cast<float>(y);
        }
    }
    // Replaces the floats with byte bins, so at<uchar> is the right access only after this call.
    gradientOrientation(rightward);
    gradientOrientation(downward);
    EXPECT_EQ(rightward.type(), CV_8UC1);
    EXPECT_EQ(rightward.at<uchar>(3, 3), 0);
    // Rows are numbered downward, so brightness growing toward the bottom has a positive y
    // derivative: 90 degrees, bin 45.
    EXPECT_EQ(downward.at<uchar>(3, 3), 45);
}

TEST(OrientationToColor, HueFromTheBinAndValueFromTheGivenChannel)
{
    // Bins of two degrees use the same scale as OpenCV's 8-bit hue: 0 is red, 60 is 120 degrees or
    // green, and 120 is 240 degrees or blue, written below in BGR order.
    const cv::Mat bins = (cv::Mat_<uchar>(1, 3) << 0, 60, 120);
    const cv::Mat colour = orientationToColor(bins);
    ASSERT_EQ(colour.type(), CV_8UC3);
    EXPECT_EQ(colour.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(colour.at<cv::Vec3b>(0, 1), cv::Vec3b(0, 255, 0));
    EXPECT_EQ(colour.at<cv::Vec3b>(0, 2), cv::Vec3b(255, 0, 0));
    // Value 0 turns the first pixel black whatever its hue.
    const cv::Mat value = (cv::Mat_<uchar>(1, 3) << 0, 255, 255);
    EXPECT_EQ(orientationToColor(bins, &value).at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 0));
}

} // namespace
