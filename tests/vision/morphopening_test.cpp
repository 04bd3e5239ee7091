#include "morphopening.h"

#include <gtest/gtest.h>

namespace {

using namespace TrelmoUtils;

TEST(MorphOpen, RemovesSpecksSmallerThanTheKernelAndKeepsLargerShapes)
{
    cv::Mat m = cv::Mat::zeros(30, 30, CV_8U);
    m.at<uchar>(3, 3) = 255;
    m(cv::Rect(10, 10, 8, 6)).setTo(255);
    const cv::Mat expected = [] {
        cv::Mat e = cv::Mat::zeros(30, 30, CV_8U);
        e(cv::Rect(10, 10, 8, 6)).setTo(255);
        return e;
    }();
    cv::Mat bySize = m.clone();
    morphOpen(bySize, 3);
    EXPECT_EQ(cv::norm(bySize, expected, cv::NORM_INF), 0.0);
    morphOpen(m, cv::Mat::ones(3, 3, CV_8U));
    EXPECT_EQ(cv::norm(m, expected, cv::NORM_INF), 0.0);
}

TEST(MorphOpen, ShapeCutByThePictureEdgeCountsAsContinuingBeyondIt)
{
    // A bar two pixels wide along the left edge: only the edge column keeps it
    // alive through the 3 x 3 erosion.
    cv::Mat m = cv::Mat::zeros(12, 12, CV_8U);
    m(cv::Rect(0, 0, 2, 12)).setTo(200);
    const cv::Mat original = m.clone();
    morphOpen(m, 3);
    EXPECT_EQ(cv::norm(m, original, cv::NORM_INF), 0.0);
}

} // namespace
