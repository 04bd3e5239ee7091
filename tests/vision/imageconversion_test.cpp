/*
 * Checks pixel type and colour conversions, above all which results share a buffer with their
 * source and what happens to a picture that does not fit. Data pointers are compared besides
 * pixels, because callers may hold other headers onto the same buffer.
 */
#include "imageconversion.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

using namespace TrelmoUtils;

TEST(ConvertInPlace, RoundsAndSaturatesOntoANewBufferLeavingOtherHoldersAlone)
{
    cv::Mat m = (cv::Mat_<float>(1, 4) << 1.4f, 2.6f, -3.6f, 300.0f);
    // Copying a cv::Mat copies the header only, so holder shares the pixels of m. A conversion
    // written into that buffer would change holder too.
    const cv::Mat holder = m;
    convertInPlace(m, CV_8U);
    ASSERT_EQ(m.type(), CV_8UC1);
    EXPECT_NE(m.data, holder.data);
    const cv::Mat expected = (cv::Mat_<uchar>(1, 4) << 1, 3, 0, 255);
    EXPECT_EQ(cv::norm(m, expected, cv::NORM_INF), 0.0);
    EXPECT_FLOAT_EQ(holder.at<float>(1), 2.6f);
}

TEST(FirstChannel, CopiesChannelZeroAlsoOfAOneChannelSource)
{
    cv::Mat colour(2, 3, CV_8UC3, cv::Scalar(7, 8, 9));
    const cv::Mat first = firstChannel(colour);
    ASSERT_EQ(first.type(), CV_8UC1);
    EXPECT_EQ(cv::norm(first, cv::Mat(2, 3, CV_8U, cv::Scalar(7)), cv::NORM_INF), 0.0);

    cv::Mat grey(2, 3, CV_32F, cv::Scalar(1.5));
    // Even without other channels to drop the result is a deep copy, so writing to it leaves the
    // source alone.
    cv::Mat copy = firstChannel(grey);
    EXPECT_NE(copy.data, grey.data);
    copy.setTo(0);
    EXPECT_FLOAT_EQ(grey.at<float>(0, 0), 1.5f);

    EXPECT_TRUE(firstChannel(cv::Mat()).empty());
}

TEST(ToGray, ConvertsColourAndSharesAOneChannelPicture)
{
    const cv::Mat bgr(2, 2, CV_8UC3, cv::Scalar(10, 100, 200));
    cv::Mat expected;
    cv::cvtColor(bgr, expected, cv::COLOR_BGR2GRAY);
    cv::Mat grey;
    EXPECT_TRUE(toGray(bgr, grey));
    EXPECT_EQ(cv::norm(grey, expected, cv::NORM_INF), 0.0);

    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    EXPECT_TRUE(toGray(bgra, grey));
    EXPECT_EQ(cv::norm(grey, expected, cv::NORM_INF), 0.0);

    const cv::Mat one(3, 3, CV_8UC1, cv::Scalar(5));
    // The result is true only when a conversion took place. False covers both a shared one-channel
    // picture and, below, a two-channel source that leaves the output as it was.
    EXPECT_FALSE(toGray(one, grey));
    EXPECT_EQ(grey.data, one.data);

    cv::Mat untouched(1, 1, CV_8UC1, cv::Scalar(1));
    EXPECT_FALSE(toGray(cv::Mat(2, 2, CV_8UC2), untouched));
    EXPECT_EQ(untouched.size(), cv::Size(1, 1));
}

TEST(ConvertColorInPlace, ConvertsOrLeavesAMisfitAsItWas)
{
    cv::Mat m(2, 2, CV_8UC3, cv::Scalar(255, 0, 0));
    convertColorInPlace(m, cv::COLOR_BGR2HSV);
    // Pure blue has hue 240 degrees, which OpenCV halves to 120 to fit a byte.
    EXPECT_EQ(m.at<cv::Vec3b>(0, 0), cv::Vec3b(120, 255, 255));
    cv::Mat grey(2, 2, CV_8UC1, cv::Scalar(9));
    const uchar *before = grey.data;
    convertColorInPlace(grey, cv::COLOR_BGR2HSV);
    EXPECT_EQ(grey.data, before);
    EXPECT_EQ(grey.type(), CV_8UC1);
}

} // namespace
