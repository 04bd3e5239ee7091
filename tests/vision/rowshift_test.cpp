/*
 * Checks the row shift, the tiling and the list helpers against a second formula or values worked
 * out by hand. Each test builds its own data, so the tests can run in any order.
 */
#include "rowshift.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(ShiftRows, MovesEachRowRightCircularlyByItsShift)
{
    cv::RNG rng(2);
    cv::Mat original(6, 9, CV_8UC3);
    rng.fill(original, cv::RNG::UNIFORM, 0, 256);
    const std::vector<int> shifts = {0, 1, -1, 9, -9, 23};
    cv::Mat shifted = original.clone();
    const uchar *buffer = shifted.data;
    shiftRows(shifted, shifts);
    EXPECT_EQ(shifted.data, buffer);
    for (int y = 0; y < original.rows; ++y) {
        for (int x = 0; x < original.cols; ++x) {
            // The first % can leave a negative remainder, so 9 is added before the second. For x 0
            // and shift 23, -23 % 9 is -5, plus 9 is 4: column 4 comes to the front.
            const int from = (((x - shifts[static_cast<size_t>(y)]) % 9) + 9) % 9;
            EXPECT_EQ(shifted.at<cv::Vec3b>(y, x), original.at<cv::Vec3b>(y, from)) << y << ", " << x;
        }
    }
    // Shift 1 brings the last pixel to the front.
    EXPECT_EQ(shifted.at<cv::Vec3b>(1, 0), original.at<cv::Vec3b>(1, 8));

    cv::Mat untouched = original.clone();
    // Two shifts for six rows: the picture must stay whole, not be shifted in part.
    shiftRows(untouched, {1, 1});
    EXPECT_EQ(cv::norm(untouched, original, cv::NORM_INF), 0.0);
}

TEST(TileHorizontally, PutsCopiesSideBySide)
{
    const cv::Mat src = (cv::Mat_<uchar>(2, 2) << 1, 2, 3, 4);
    const cv::Mat tiled = tileHorizontally(src, 3);
    ASSERT_EQ(tiled.size(), cv::Size(6, 2));
    // Column 4 is column 0 of the third copy, as 4 % 2 is 0.
    EXPECT_EQ(tiled.at<uchar>(1, 4), 3);
    EXPECT_EQ(tiled.at<uchar>(0, 5), 2);
    EXPECT_TRUE(tileHorizontally(src, 0).empty());
}

TEST(ListHelpers, SumAndOffset)
{
    EXPECT_EQ(listSum({}), 0);
    EXPECT_EQ(listSum({3, -1, 5}), 7);
    std::vector<int> values = {1, 2};
    addToAll(values, -3);
    EXPECT_EQ(values, (std::vector<int>{-2, -1}));
}

} // namespace
