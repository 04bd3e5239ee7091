/*
 * Checks small matrix helpers on inputs whose results can be worked out by hand: shifting,
 * cropping, channel copying, masked sums, point distances and block means. Beside the normal
 * result, several tests fix what comes back for input that is not served, which is an empty matrix
 * or a zero sum and not an exception.
 */
#include "matrixhelpers.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(TranslationMatrix, MovesAPictureRightAndUp)
{
    cv::Mat src = cv::Mat::zeros(10, 10, CV_8U);
    src.at<uchar>(5, 4) = 200;
    cv::Mat moved;
    cv::warpAffine(src, moved, translationMatrix(3.0f, -2.0f), src.size());
    // The bright pixel starts at x = 4, y = 5; adding 3 and -2 puts it at x = 7, y = 3, and at()
    // takes the row first.
    EXPECT_EQ(moved.at<uchar>(3, 7), 200);
    EXPECT_EQ(cv::countNonZero(moved), 1);
}

TEST(CropBorder, GivesAViewWithoutTheBorderOrNothingWhenNothingIsLeft)
{
    const cv::Mat m(8, 10, CV_8U, cv::Scalar(3));
    cv::Mat view = m;
    cropBorder(view, 2);
    EXPECT_EQ(view.size(), cv::Size(6, 4));
    // The data pointer shows that no pixels were copied: the view starts two rows down and two
    // columns in, inside the memory of m.
    EXPECT_EQ(view.data, m.ptr<uchar>(2) + 2);
    // A border of 4 on both sides uses up all 8 rows, 5 asks for more than there is, and -1 is no
    // valid width.
    for (const int width : {4, 5, -1}) {
        cv::Mat nothing = m;
        cropBorder(nothing, width);
        EXPECT_TRUE(nothing.empty()) << width;
    }
}

TEST(ReplicateChannel, CopiesTheChannelIntoEveryChannel)
{
    const cv::Mat grey = (cv::Mat_<uchar>(1, 2) << 4, 9);
    const cv::Mat three = replicateChannel(grey, 3);
    ASSERT_EQ(three.type(), CV_8UC3);
    EXPECT_EQ(three.at<cv::Vec3b>(0, 1), cv::Vec3b(9, 9, 9));
    EXPECT_TRUE(replicateChannel(grey, 0).empty());
    // A source that already has three channels is refused, just as a count of zero is.
    EXPECT_TRUE(replicateChannel(three, 2).empty());
}

TEST(MaskedSum, SumsEachChannelUnderTheMask)
{
    cv::Mat src(2, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    src.at<cv::Vec3b>(1, 1) = cv::Vec3b(100, 100, 100);
    // The mask selects the top row, two pixels of (1, 2, 3), and so leaves out the pixel of 100s
    // at (1, 1).
    const cv::Mat mask = (cv::Mat_<uchar>(2, 2) << 255, 255, 0, 0);
    EXPECT_EQ(maskedSum(src, mask), cv::Scalar(2, 4, 6, 0));
    EXPECT_EQ(maskedSum(src, cv::Mat(3, 3, CV_8U, cv::Scalar(255))), cv::Scalar());
    EXPECT_EQ(maskedSum(cv::Mat(2, 2, CV_32FC3), mask), cv::Scalar());
}

TEST(MeanPairDistance, AveragesTheTwoDistances)
{
    // The first point is paired with the third and the second with the fourth: distances 5 and 1,
    // mean 3.
    EXPECT_DOUBLE_EQ(meanPairDistance(cv::Point(0, 0), cv::Point(10, 10), cv::Point(3, 4), cv::Point(10, 11)), 3.0);
}

TEST(BlockReduce, LeftItsOutputUnfilledInsteadOfTheBlockMeans)
{
    cv::Mat src(5, 7, CV_8UC1);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x)
            src.at<uchar>(y, x) = static_cast<uchar>(10 * y + x);
    }
    cv::Mat dst;
    // Only the rectangle's width and height count; its position, 99, lies far outside the picture.
    // Blocks 3 wide and 2 high fit twice each way into 7 x 5, leaving out the last column and row.
    blockReduce(src, dst, cv::Rect(99, 99, 3, 2));
    ASSERT_EQ(dst.type(), CV_8UC1);
    ASSERT_EQ(dst.size(), cv::Size(2, 2));
    // Block (0, 0): rows 0-1, columns 0-2: mean 6; the partial blocks are left out.
    EXPECT_EQ(dst.at<uchar>(0, 0), 6);
    // A step of one block right adds 3 to the mean, and a step of one block down adds 20.
    EXPECT_EQ(dst.at<uchar>(0, 1), 9);
    EXPECT_EQ(dst.at<uchar>(1, 0), 26);
    EXPECT_EQ(dst.at<uchar>(1, 1), 29);

    cv::Mat colour(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    colour.at<cv::Vec3b>(0, 0) = cv::Vec3b(5, 6, 7);
    blockReduce(colour, dst, cv::Rect(0, 0, 2, 2));
    ASSERT_EQ(dst.type(), CV_8UC3);
    // Every channel is averaged by itself: (5 + 1 + 1 + 1) / 4 = 2, and likewise 12 / 4 = 3 and 16
    // / 4 = 4.
    EXPECT_EQ(dst.at<cv::Vec3b>(0, 0), cv::Vec3b(2, 3, 4));

    for (const cv::Rect &block : {cv::Rect(0, 0, 0, 2), cv::Rect(0, 0, 2, -1)}) {
        blockReduce(src, dst, block);
        EXPECT_TRUE(dst.empty());
    }
}

} // namespace
