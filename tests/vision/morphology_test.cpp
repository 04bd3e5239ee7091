/*
 * Checks morphGradient, morphGradientVertical and morphClose on flat pictures, a single straight
 * edge and a bar with a gap. The calls that take a size and those that take a kernel are held to
 * the same expectations.
 */
#include "morphology.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(MorphGradient, IsZeroOnAConstantPictureBorderIncludedInEveryForm)
{
    const cv::Mat flat(9, 12, CV_8U, cv::Scalar(77));
    // Wrapping each call in a function of one argument lets a single loop test all the signatures.
    const std::vector<std::pair<std::string, std::function<void(cv::Mat &)>>> forms = {
        {"kernel", [&](cv::Mat &dst) { morphGradient(flat, dst, cv::Mat::ones(3, 3, CV_8U)); }},
        {"size", [&](cv::Mat &dst) { morphGradient(flat, dst, 5); }},
        {"vertical", [&](cv::Mat &dst) { morphGradientVertical(flat, dst, 3); }},
    };
    for (const auto &[name, form] : forms) {
        SCOPED_TRACE(name);
        cv::Mat dst;
        form(dst);
        ASSERT_EQ(dst.size(), flat.size());
        // Border pixels count as well: if the outside were taken as 0, the frame would show a
        // gradient of 77.
        EXPECT_EQ(cv::countNonZero(dst), 0);
    }
}

TEST(MorphGradient, MarksBothSidesOfAnEdgeAndTheVerticalFormOnlyHorizontalEdges)
{
    cv::Mat halves = cv::Mat::zeros(10, 10, CV_8U);
    halves(cv::Rect(5, 0, 5, 10)).setTo(100);
    cv::Mat dst;
    morphGradient(halves, dst, 3);
    // A window 3 wide sees both 0 and 100 only when centred on column 4 or 5; at column 3 it
    // covers columns 2 to 4, all 0.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(dst.at<uchar>(5, x), (x == 4 || x == 5) ? 100 : 0) << x;
    morphGradientVertical(halves, dst, 3);
    EXPECT_EQ(cv::countNonZero(dst), 0);
    // Transposing turns the edge to lie between rows 4 and 5, where a vertical window crosses it.
    morphGradientVertical(halves.t(), dst, 3);
    EXPECT_EQ(dst.at<uchar>(4, 2), 100);
    EXPECT_EQ(dst.at<uchar>(5, 2), 100);
    EXPECT_EQ(dst.at<uchar>(3, 2), 0);
}

TEST(MorphClose, FillsGapsNarrowerThanTheKernelAndKeepsTheShapeOtherwise)
{
    cv::Mat bar = cv::Mat::zeros(15, 20, CV_8U);
    bar(cv::Rect(3, 5, 14, 4)).setTo(255);
    // The copy must be taken before the gap is cut, because the cut writes into bar itself.
    const cv::Mat whole = bar.clone();
    bar(cv::Rect(9, 5, 1, 4)).setTo(0);
    cv::Mat bySize = bar.clone();
    morphClose(bySize, 3);
    EXPECT_EQ(cv::norm(bySize, whole, cv::NORM_INF), 0.0);
    cv::Mat byKernel = bar.clone();
    // One row by three columns is enough, since the gap is one column wide and has to be bridged
    // sideways.
    morphClose(byKernel, cv::Mat::ones(1, 3, CV_8U));
    EXPECT_EQ(cv::norm(byKernel, whole, cv::NORM_INF), 0.0);
}

} // namespace
