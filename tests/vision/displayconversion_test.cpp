/*
 * Checks the conversions that prepare pictures for display: to bytes, to a scaled three-channel
 * copy and to four channels with opaque alpha. Input that cannot be converted, and scales that
 * leave no picture, must give an empty matrix.
 */
#include "displayconversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(To8U, ScalesUnitPicturesTo255AndKeepsOthersNumbers)
{
    // Nothing exceeds 1, so the values are taken as shares of 255: 0.5 × 255 = 127.5 becomes 128.
    const cv::Mat unit = (cv::Mat_<float>(1, 3) << 0.0f, 0.5f, 1.0f);
    const cv::Mat unitBytes = (cv::Mat_<uchar>(1, 3) << 0, 128, 255);
    EXPECT_EQ(cv::norm(to8U(unit), unitBytes, cv::NORM_INF), 0.0);
    // The maximum of 200 is above 1, so the numbers are kept and only rounded: 99.6 becomes 100.
    const cv::Mat wide = (cv::Mat_<float>(1, 3) << 0.0f, 99.6f, 200.0f);
    const cv::Mat wideBytes = (cv::Mat_<uchar>(1, 3) << 0, 100, 200);
    EXPECT_EQ(cv::norm(to8U(wide), wideBytes, cv::NORM_INF), 0.0);
    const cv::Mat colour(2, 2, CV_32FC3, cv::Scalar(0.0, 0.2, 1.0));
    EXPECT_EQ(to8U(colour).at<cv::Vec3b>(1, 1), cv::Vec3b(0, 51, 255));
    EXPECT_TRUE(to8U(cv::Mat()).empty());
}

TEST(ToDisplayImage, ADeepColourCopyScaledForDisplay)
{
    const cv::Mat grey(4, 6, CV_8UC1, cv::Scalar(70));
    cv::Mat copy = toDisplayImage(grey, 1.0f);
    ASSERT_EQ(copy.type(), CV_8UC3);
    // Overwriting the result would show in the source if the two shared pixels.
    copy.setTo(0);
    EXPECT_EQ(grey.at<uchar>(0, 0), 70);

    const cv::Mat colour(4, 6, CV_8UC3, cv::Scalar(1, 2, 3));
    cv::Mat same = toDisplayImage(colour, 1.0f);
    // Three channels at scale 1 need neither conversion nor resizing, so this is where a shared
    // buffer could slip through.
    EXPECT_NE(same.data, colour.data);
    EXPECT_EQ(toDisplayImage(colour, 2.0f).size(), cv::Size(12, 8));
    EXPECT_EQ(toDisplayImage(grey, 0.5f).size(), cv::Size(3, 2));

    // 0.01 would shrink 6 × 4 to less than one pixel a side; the others are not positive or not
    // finite.
    for (const float scale : {0.0f, -1.0f, 0.01f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(toDisplayImage(grey, scale).empty()) << scale;
}

TEST(ToBgra, CopiesTheColourChannelsAndLeftAlphaUnfilled)
{
    const cv::Mat grey(2, 2, CV_8UC1, cv::Scalar(9));
    EXPECT_EQ(toBgra(grey).at<cv::Vec4b>(1, 1), cv::Vec4b(9, 9, 9, 255));
    const cv::Mat bgr(2, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    EXPECT_EQ(toBgra(bgr).at<cv::Vec4b>(0, 1), cv::Vec4b(1, 2, 3, 255));
    // The alpha of 4 in the source is replaced by 255, not carried over.
    const cv::Mat bgra(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    EXPECT_EQ(toBgra(bgra).at<cv::Vec4b>(1, 0), cv::Vec4b(1, 2, 3, 255));
    EXPECT_TRUE(toBgra(cv::Mat(2, 2, CV_8UC2)).empty());
    EXPECT_TRUE(toBgra(cv::Mat(2, 2, CV_32FC3)).empty());
}

} // namespace
