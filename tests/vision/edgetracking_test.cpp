#include "edgetracking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

struct UniformCase
{
    std::string name;
    int kernelSize;
    int mode;
    float expected; // at every pixel; NaN: some non-zero value
};

TEST(EdgeResponse, UniformPicturesShowWhatEachModeAdds)
{
    const cv::Mat uniform(10, 30, CV_8U, cv::Scalar(30));
    const std::vector<UniformCase> cases = {
        {"even kernel, dark picture marked", 12, 4, 255.0f},
        {"even kernel, dark weight", 12, 3, 0.2f * (255.0f - 30.0f)},
        {"even kernel, derivative", 12, 1, 0.0f},
        {"even kernel, twice", 12, 2, 0.0f},
        {"Sobel", 3, 0, 0.0f},
    };
    for (const UniformCase &c : cases) {
        SCOPED_TRACE(c.name);
        cv::Mat dst;
        edgeResponse(uniform, dst, c.kernelSize, 40, c.mode);
        ASSERT_EQ(dst.type(), CV_32FC1);
        double lo = 0.0;
        double hi = 0.0;
        cv::minMaxLoc(dst, &lo, &hi);
        EXPECT_NEAR(lo, c.expected, 1e-3);
        EXPECT_NEAR(hi, c.expected, 1e-3);
    }
    // An odd kernel keeps a positive centre tap: a uniform picture answers.
    cv::Mat odd;
    edgeResponse(uniform, odd, 11, 40, 1);
    EXPECT_GT(cv::norm(odd, cv::NORM_INF), 1.0);

    cv::Mat untouched(2, 2, CV_32F, cv::Scalar(7));
    edgeResponse(uniform, untouched, 12, 40, 5);
    EXPECT_EQ(untouched.at<float>(1, 1), 7.0f);
}

TEST(EdgeResponse, PeaksAtAStepEdge)
{
    cv::Mat step(5, 40, CV_8U, cv::Scalar(20));
    step.colRange(25, 40).setTo(220);
    cv::Mat dst;
    edgeResponse(step, dst, 12, 0, 1);
    cv::Point peak;
    cv::minMaxLoc(dst.row(2), nullptr, nullptr, nullptr, &peak);
    EXPECT_EQ(peak.x, 25);
}

// A dark picture whose rows turn bright at a wavy column.
cv::Mat wavyStep(int rows, int cols, int centre, std::vector<int> &edges)
{
    cv::Mat m(rows, cols, CV_8U, cv::Scalar(20));
    edges.clear();
    for (int y = 0; y < rows; ++y) {
        const int e = centre + static_cast<int>(std::lround(4.0 * std::sin(y / 5.0)));
        m.row(y).colRange(e, cols).setTo(210);
        edges.push_back(e);
    }
    return m;
}

TEST(TrackEdge, FollowsAWavyEdgeDownTheRows)
{
    std::vector<int> edges;
    const cv::Mat image = wavyStep(40, 60, 30, edges);
    std::vector<int> path;
    std::vector<float> scores;
    trackEdge(image, path, scores, 12, 32, 1.0f, 0, 1);
    ASSERT_EQ(path.size(), edges.size());
    ASSERT_EQ(scores.size(), edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        EXPECT_NEAR(path[i], edges[i], 1) << "row " << i;
}

TEST(TrackEdgePair, FindsTheLeftEdgeOfAPairAtTheGivenDistance)
{
    // A bright band of 30 pixels whose left edge lies in the left half.
    cv::Mat image(30, 100, CV_8U, cv::Scalar(20));
    std::vector<int> lefts;
    for (int y = 0; y < image.rows; ++y) {
        const int left = 35 + static_cast<int>(std::lround(3.0 * std::sin(y / 4.0)));
        image.row(y).colRange(left, left + 30).setTo(210);
        lefts.push_back(left);
    }
    std::vector<int> path;
    std::vector<float> scores;
    trackEdgePair(image.colRange(0, 50), image.colRange(50, 100), 30, path, scores);
    ASSERT_EQ(path.size(), lefts.size());
    // The twice-smoothed response marks the flanks of an edge, so the pair is
    // found a few pixels off the edges but at one offset in every row.
    const int offset = path[0] - lefts[0];
    EXPECT_LE(std::abs(offset), 8);
    for (size_t i = 0; i < lefts.size(); ++i)
        EXPECT_NEAR(path[i] - lefts[i], offset, 1) << "row " << i;
}

} // namespace
