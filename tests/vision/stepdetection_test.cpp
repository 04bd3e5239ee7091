/*
 * Checks the chain that finds dark and bright steps along rows. A kernel with a positive left and
 * a negative right half feeds the step filter, whose sign tells on which side the larger sum lies,
 * and the mask marks falls in brightness. Positions are then read off such float matrices, either
 * by value or as clean changes between runs of 1 and 0.
 */
#include "stepdetection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(StepKernel, PositiveHalfZeroCentreNegativeHalf)
{
    const cv::Mat kernel = stepKernel(5, CV_32F, 2.5);
    const cv::Mat expected = (cv::Mat_<float>(1, 5) << 2.5f, 2.5f, 0.0f, -2.5f, -2.5f);
    EXPECT_EQ(cv::norm(kernel, expected, cv::NORM_INF), 0.0);
    // With size 1 there is only the centre, which is 0. Unlike stepFilter, the kernel itself
    // refuses an even size.
    EXPECT_EQ(stepKernel(1, CV_8U, 3.0).at<uchar>(0, 0), 0);
    EXPECT_THROW(stepKernel(4, CV_32F, 1.0), cv::Exception);
}

TEST(StepFilter, IsTheSumLeftOfEachPixelLessTheSumRightOfIt)
{
    const cv::Mat row = (cv::Mat_<float>(1, 7) << 1, 2, 4, 8, 16, 32, 64);
    const cv::Mat filtered = stepFilter(row, 5);
    // At x = 3: (2 + 4) - (16 + 32).
    EXPECT_FLOAT_EQ(filtered.at<float>(0, 3), -42.0f);
    // At x = 0 reflected: (4 + 2) - (2 + 4).
    EXPECT_FLOAT_EQ(filtered.at<float>(0, 0), 0.0f);
    // An even size counts as the next odd one.
    EXPECT_EQ(cv::norm(stepFilter(row, 4), filtered, cv::NORM_INF), 0.0);
}

TEST(StepEdgeMask, MarksWhereThePictureGetsDarkerToTheRight)
{
    const cv::Mat mask = stepEdgeMask((cv::Mat_<uchar>(1, 4) << 9, 9, 1, 1));
    ASSERT_EQ(mask.type(), CV_32FC1);
    // Left neighbour less right neighbour is 9 - 1 = 8 at x 1 and x 2, so both sides of the fall
    // are marked; at the two ends it is 0.
    const cv::Mat expected = (cv::Mat_<float>(1, 4) << 0, 1, 1, 0);
    EXPECT_EQ(cv::norm(mask, expected, cv::NORM_INF), 0.0);
}

TEST(FindValuePositions, AppendsMatchesOutsideTheMarginsRowByRow)
{
    const cv::Mat m = (cv::Mat_<float>(2, 6) << 1, 1, 0, 1.00005f, 1, 1, 1, 0, 1, 0.9f, 0, 1);
    std::vector<cv::Point> out = {cv::Point(-1, -1)};
    // Margin 1 leaves x 1 to 4 of the six columns. 1.00005 still counts as 1, 0.9 does not, and
    // the entry already in the list stays in front.
    findValuePositions(m, out, 1.0f, 1);
    const std::vector<cv::Point> expected = {{-1, -1}, {1, 0}, {3, 0}, {4, 0}, {2, 1}};
    EXPECT_EQ(out, expected);
    std::vector<cv::Point> wide;
    // Three columns off each end of six leave nothing to visit.
    findValuePositions(m, wide, 1.0f, 3);
    EXPECT_TRUE(wide.empty());
}

// A row written as lengths and values; a step is the first column of the new run.
struct StepCase
{
    std::string name;
    std::vector<std::pair<int, float>> runs; // run length, value
    std::vector<int> steps;
};

TEST(FindCleanSteps, ReportsWhereThirtyOnesMeetThirtyZeros)
{
    const std::vector<StepCase> cases = {
        {"ones then zeros", {{40, 1.0f}, {40, 0.0f}}, {40}},
        {"zeros then ones", {{40, 0.0f}, {40, 1.0f}}, {40}},
        {"a short run of ones is not clean", {{40, 0.0f}, {20, 1.0f}, {40, 0.0f}}, {}},
        {"a one among the zeros spoils the step", {{40, 1.0f}, {10, 0.0f}, {1, 1.0f}, {29, 0.0f}}, {}},
        {"a few zeros among the ones still pass", {{20, 1.0f}, {3, 0.0f}, {17, 1.0f}, {40, 0.0f}}, {40}},
        {"two steps", {{35, 0.0f}, {40, 1.0f}, {45, 0.0f}}, {35, 75}},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with no columns and grows by one run at a time.
        cv::Mat row(1, 0, CV_32F);
        for (const auto &[length, value] : c.runs)
            cv::hconcat(row, cv::Mat(1, length, CV_32F, cv::Scalar(value)), row);
        // The point put in here must disappear: findCleanSteps replaces the list, where
        // findValuePositions appends.
        std::vector<cv::Point> out = {cv::Point(0, 0)};
        findCleanSteps(row, out, 30);
        std::vector<cv::Point> expected;
        for (const int x : c.steps)
            expected.emplace_back(x, 0);
        EXPECT_EQ(out, expected);
    }
}

TEST(RoiSum, SumsChannelZeroInsideTheRectangle)
{
    const cv::Mat m(4, 5, CV_32FC2, cv::Scalar(2.0f, 7.0f));
    // Six cells of 2 give 12; adding the second channel would give 54.
    EXPECT_DOUBLE_EQ(roiSum(m, cv::Rect(1, 1, 3, 2)), 12.0);
    // Columns 3 to 5 reach one past the last column, 4.
    EXPECT_THROW(roiSum(m, cv::Rect(3, 0, 3, 1)), cv::Exception);
}

} // namespace
