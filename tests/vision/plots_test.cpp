/*
 * Checks how a vector of numbers becomes a square picture of points, and how that picture reaches
 * a replaceable sink. The first two tests call the picture functions directly and judge the canvas
 * they return. The other two go through the plot functions and a sink set with setPlotSink; that
 * sink outlives a single call, so they keep the one they replaced and put it back.
 */
#include "plots.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TrelmoUtils;

// A set forgets the scan order and the number of hits, so expected points can be listed in any
// order. Points are {x, y}, although at() takes the row first.
std::set<std::pair<int, int>> plottedPoints(const cv::Mat &canvas)
{
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < canvas.rows; ++y) {
        for (int x = 0; x < canvas.cols; ++x) {
            if (canvas.at<uchar>(y, x) == 255)
                points.insert({x, y});
        }
    }
    return points;
}

struct PlotCase
{
    std::string name;
    std::vector<float> values;
    float scale;
    int side;
    // Stays empty for the scale 2 case, whose hundred points the test adds in a loop.
    std::set<std::pair<int, int>> points;
};

TEST(PlotPicture, ValuesBecomePointsOnASquareCanvasAndTheRestIsLeftOut)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Value v at index i lands at x = i × scale, y = side - 1 - v × scale. Truncation comes after
    // the subtraction: 99 - 0.4 = 98.6 gives row 98, and 99 - 98.6 = 0.4 gives row 0.
    const std::vector<PlotCase> cases = {
        {"scale 1: 100 would fall at y = -1", {0, 99, 100}, 1.0f, 100, {{0, 99}, {1, 0}}},
        {"scale 2: 200 × 200, x from 200 on left out", std::vector<float>(101, 10.0f), 2.0f, 200, {}},
        {"float values are truncated", {0.4f, 98.6f}, 1.0f, 100, {{0, 98}, {1, 0}}},
        {"values that are not numbers are left out", {kNaN, 5.0f}, 1.0f, 100, {{1, 94}}},
    };
    for (const PlotCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::pair<int, int>> expected = c.points;
        if (c.scale == 2.0f) {
            // Value 10 lands at y = 199 - 20; i = 100 would be x = 200.
            for (int i = 0; i < 100; ++i)
                expected.insert({2 * i, 179});
        }
        // A Mat built from a vector is one column, so t() supplies the row form and the last check
        // of the loop the column form.
        const cv::Mat floats(c.values, true);
        const cv::Mat picture = plotFloatVectorPicture(floats.t(), c.scale);
        ASSERT_EQ(picture.type(), CV_8UC1);
        ASSERT_EQ(picture.size(), cv::Size(c.side, c.side));
        EXPECT_EQ(plottedPoints(picture), expected);
        EXPECT_EQ(plottedPoints(plotFloatVectorPicture(floats, c.scale)), expected) << "as a column";
    }
    const cv::Mat bytes = (cv::Mat_<uchar>(1, 3) << 0, 99, 100);
    EXPECT_EQ(plottedPoints(plotByteVectorPicture(bytes, 1.0f)), (std::set<std::pair<int, int>>{{0, 99}, {1, 0}}));
}

TEST(PlotPicture, InputThatIsNoVectorOfItsTypeGivesNoPicture)
{
    const cv::Mat floats(1, 5, CV_32F, cv::Scalar(1));
    EXPECT_TRUE(plotByteVectorPicture(floats, 1.0f).empty());
    EXPECT_TRUE(plotFloatVectorPicture(cv::Mat(3, 3, CV_32F, cv::Scalar(1)), 1.0f).empty());
    // A column cut from a wider picture has the shape of a vector, but its values lie four floats
    // apart in memory; it is refused as well.
    EXPECT_TRUE(plotFloatVectorPicture(cv::Mat(4, 4, CV_32F).col(1), 1.0f).empty());
    // The side is 100 × scale, so 0.005 leaves half a pixel and 1e9 exceeds an int. NaN compares
    // false with everything, so a test for scale <= 0 alone would let it through.
    for (const float scale : {0.0f, -1.0f, 0.005f, 1e9f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(plotFloatVectorPicture(floats, scale).empty()) << scale;
}

TEST(Plot, WithoutASinkAPlotGoesNowhereAndReturns)
{
    const PlotSink previous = setPlotSink(PlotSink());
    plotByteVector((cv::Mat_<uchar>(1, 3) << 1, 2, 3), 1.0f);
    plotFloatVector((cv::Mat_<float>(1, 3) << 1, 2, 3), 1.0f);
    setPlotSink(previous);
}

TEST(Plot, TheSinkReceivesTheWindowNameAndThePicture)
{
    std::vector<std::pair<std::string, cv::Mat>> received;
    const PlotSink previous = setPlotSink(
        [&](const std::string &window, const cv::Mat &picture) { received.emplace_back(window, picture); });
    const cv::Mat bytes = (cv::Mat_<uchar>(1, 3) << 0, 99, 100);
    const cv::Mat floats = (cv::Mat_<float>(3, 1) << 5, 6, 7);
    plotByteVector(bytes, 1.0f);
    plotFloatVector(floats, 0.5f);
    // Bytes are refused as a float vector, and a refused plot does not reach the sink: two
    // pictures arrive from three calls.
    plotFloatVector(bytes, 1.0f);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, "plot8uVec");
    EXPECT_EQ(cv::norm(received[0].second, plotByteVectorPicture(bytes, 1.0f), cv::NORM_INF), 0.0);
    EXPECT_EQ(received[1].first, "plot32fVec");
    EXPECT_EQ(received[1].second.size(), cv::Size(50, 50));

    // The lambda refers to the local vector, so it has to be out of place before this test ends.
    // The plot that follows shows that it no longer receives anything.
    const PlotSink ours = setPlotSink(previous);
    ASSERT_TRUE(ours);
    plotByteVector(bytes, 1.0f);
    EXPECT_EQ(received.size(), 2u);
}

} // namespace
