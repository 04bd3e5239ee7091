/*
 * Checks the channel helpers on matrices small enough to work out by hand: reading and replacing
 * one channel, scaling columns, drawing random pixel pairs and forming channel ratios. Whole
 * matrices are compared through the infinity norm, where 0 means that no element differs. Input
 * that does not fit is expected to give an empty matrix or to leave the target as it was. The
 * sampling test replays the generator, so it fixes the order of the draws as well as their number.
 */
#include "channeloperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(ChannelAt, ReturnsACopyOfTheChannelOrNothingOutsideTheChannels)
{
    const cv::Mat colour(2, 3, CV_8UC3, cv::Scalar(7, 8, 9));
    const cv::Mat second = channelAt(colour, 1);
    ASSERT_EQ(second.type(), CV_8UC1);
    EXPECT_EQ(cv::norm(second, cv::Mat(2, 3, CV_8U, cv::Scalar(8)), cv::NORM_INF), 0.0);
    // -1 lies below the range and 3 is one past the last of the three channels.
    for (const int index : {-1, 3, 100})
        EXPECT_TRUE(channelAt(colour, index).empty()) << index;
    EXPECT_TRUE(channelAt(cv::Mat(), 0).empty());
}

TEST(ReplaceChannel, PutsTheNewChannelInPlaceOrLeavesAMisfitAlone)
{
    cv::Mat m(2, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    replaceChannel(m, 2, cv::Mat(2, 2, CV_8U, cv::Scalar(40)));
    EXPECT_EQ(m.at<cv::Vec3b>(1, 1), cv::Vec3b(1, 2, 40));
    // The helper writes in place, so this has to be a deep copy: a plain assignment would share
    // the pixels and compare equal whatever happened to them.
    const cv::Mat before = m.clone();
    // Three misfits in turn: a channel past the end, three rows for two, and floats for bytes.
    replaceChannel(m, 3, cv::Mat(2, 2, CV_8U, cv::Scalar(9)));
    replaceChannel(m, 0, cv::Mat(3, 2, CV_8U, cv::Scalar(9)));
    replaceChannel(m, 0, cv::Mat(2, 2, CV_32F, cv::Scalar(9)));
    EXPECT_EQ(cv::norm(m, before, cv::NORM_INF), 0.0);
}

TEST(ScaleColumns, TruncatesEachProductAndHoldsItToAByte)
{
    cv::Mat m = (cv::Mat_<uchar>(2, 5) << 10, 10, 200, 100, 50, 3, 7, 255, 1, 9);
    // One weight per column, used in both rows. 10 × 0.55 = 5.5 gives 5 and 3 × 0.55 = 1.65 gives
    // 1, so nothing rounds up. 200 × 2 stops at 255, the negative weight stops at 0 and NaN gives
    // 0.
    const cv::Mat w = (cv::Mat_<double>(1, 5) << 0.55, 1.0, 2.0, -1.0, std::numeric_limits<double>::quiet_NaN());
    scaleColumns(m, w);
    const cv::Mat expected = (cv::Mat_<uchar>(2, 5) << 5, 10, 255, 0, 0, 1, 7, 255, 0, 0);
    EXPECT_EQ(cv::norm(m, expected, cv::NORM_INF), 0.0);

    cv::Mat untouched = (cv::Mat_<uchar>(1, 3) << 1, 2, 3);
    // Two weights for three columns do not fit; the last column must keep its 3.
    scaleColumns(untouched, (cv::Mat_<double>(1, 2) << 2.0, 2.0));
    EXPECT_EQ(untouched.at<uchar>(0, 2), 3);
}

TEST(SamplePixelPairs, OneSeedGivesOneSampleAndTheCallersGeneratorStays)
{
    // 5 × 4 makes 20 pixels, the limit that the request for 1000 pairs meets below.
    cv::Mat src(5, 4, CV_8UC3);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x)
            src.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(y), static_cast<uchar>(x), 99);
    }
    cv::RNG rng(123);
    // Copying a cv::RNG copies its state, so comparing the two states shows whether a call moved
    // the caller's generator on.
    const cv::RNG before = rng;
    std::vector<std::pair<int, int>> first;
    samplePixelPairs(src, first, rng, 12);
    EXPECT_EQ(rng.state, before.state);
    // Starts with one pair, so a size of 13 shows that samples are appended and the old entry
    // stays.
    std::vector<std::pair<int, int>> second = {{-1, -1}};
    samplePixelPairs(src, second, rng, 12);
    ASSERT_EQ(first.size(), 12u);
    ASSERT_EQ(second.size(), 13u);
    const std::vector<std::pair<int, int>> appended(second.begin() + 1, second.end());
    EXPECT_EQ(appended, first);

    // Draws row first, then column, with the same generator.
    cv::RNG replay(123);
    for (const auto &[row, column] : first) {
        // The two draws must keep this order, since each one moves the generator on. uniform
        // leaves out its upper bound, so both indices stay inside the picture.
        EXPECT_EQ(row, replay.uniform(0, src.rows));
        EXPECT_EQ(column, replay.uniform(0, src.cols));
    }

    std::vector<std::pair<int, int>> capped;
    samplePixelPairs(src, capped, rng, 1000);
    EXPECT_EQ(capped.size(), 20u);
}

TEST(ChannelRatio, DividesChannelOneLessTheOffsetByChannelZero)
{
    cv::Mat src(1, 4, CV_8UC2);
    src.at<cv::Vec2b>(0, 0) = cv::Vec2b(10, 30);
    src.at<cv::Vec2b>(0, 1) = cv::Vec2b(4, 9);
    src.at<cv::Vec2b>(0, 2) = cv::Vec2b(0, 50);
    src.at<cv::Vec2b>(0, 3) = cv::Vec2b(0, 10);
    const cv::Mat ratio = channelRatio(src, 10.0f, 10.0f);
    ASSERT_EQ(ratio.type(), CV_8UC1);
    // (30 - 10) / 10 × 10 = 20; (9 - 10) / 4 × 10 saturates to 0.
    EXPECT_EQ(ratio.at<uchar>(0, 0), 20);
    EXPECT_EQ(ratio.at<uchar>(0, 1), 0);
    EXPECT_TRUE(channelRatio(cv::Mat(2, 2, CV_8UC1), 1.0f, 0.0f).empty());
}

TEST(ChannelRatio, AZeroChannelGaveNaNOrInfinityInsteadOfZero)
{
    cv::Mat src(1, 3, CV_8UC2);
    src.at<cv::Vec2b>(0, 0) = cv::Vec2b(0, 50);
    src.at<cv::Vec2b>(0, 1) = cv::Vec2b(0, 0);
    src.at<cv::Vec2b>(0, 2) = cv::Vec2b(0, 200);
    // Channel zero is 0 in all three pixels. Plain float division would give infinity for 50 / 0
    // and 200 / 0 and NaN for 0 / 0; both helpers must give 0 instead.
    for (const cv::Mat &ratio : {channelRatio(src, 1.0f, 0.0f), channelQuadraticRatio(src, 0.0f, 0.0f, 0.0f)})
        EXPECT_EQ(cv::countNonZero(ratio), 0);
}

TEST(ChannelQuadraticRatio, LeavesOutTheParameterC)
{
    cv::Mat src(1, 2, CV_32FC2);
    src.at<cv::Vec2f>(0, 0) = cv::Vec2f(1.0f, 0.5f);
    src.at<cv::Vec2f>(0, 1) = cv::Vec2f(2.0f, 1.0f);
    // (B - b A² + d) / A × 255 with b = 0.1 and d = 0.05.
    const cv::Mat ratio = channelQuadraticRatio(src, 0.1f, 123.0f, 0.05f);
    // 0.45 × 255 = 114.75 rounds to 115; the next pixel gives 0.325 × 255 = 82.875, so 83.
    EXPECT_EQ(ratio.at<uchar>(0, 0), cvRound((0.5 - 0.1 + 0.05) / 1.0 * 255));
    EXPECT_EQ(ratio.at<uchar>(0, 1), cvRound((1.0 - 0.4 + 0.05) / 2.0 * 255));
    // Going from 123 to -5 in the third argument changes nothing in the result.
    EXPECT_EQ(cv::norm(ratio, channelQuadraticRatio(src, 0.1f, -5.0f, 0.05f), cv::NORM_INF), 0.0);
}

} // namespace
