/*
 * Checks the path of a segment from detection to its float form. findZeroRuns appends one segment
 * for each run of zeros in a row, labelSegmentsByMean gives segments a mean grey value and a text
 * with their position, and toSegments2f converts them with value and label kept. The first call
 * adds to the list it is given, while the last replaces its output.
 */
#include "segmentruns.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TrelmoUtils;

// The row is one image line at y 0. The margin is the number of columns left out at each end, so a
// row of 7 with margin 1 is visited from x 1 to 5.
struct RunsCase
{
    std::string name;
    std::vector<uchar> row;
    int margin;
    std::vector<std::pair<int, int>> runs; // first and last column
};

TEST(FindZeroRuns, OneSegmentPerClosedRunOfZeros)
{
    const std::vector<RunsCase> cases = {
        {"a run at the end is never closed", {5, 0, 0, 7, 0}, 0, {{1, 2}}},
        {"margin 1 visits x 1 .. 5", {0, 0, 5, 0, 0, 9, 0}, 1, {{1, 1}, {3, 4}}},
        {"no zero", {1, 2, 3}, 0, {}},
        {"no non-zero pixel after the zeros", {4, 0, 0, 0}, 0, {}},
        {"runs of one pixel", {0, 3, 0, 3}, 0, {{0, 0}, {2, 2}}},
        {"a margin wider than half the row visits nothing", {0, 3, 0, 3}, 3, {}},
    };
    for (const RunsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The header borrows the memory of c.row without copying, so the row must outlive the
        // image. The constructor takes a non-const pointer, hence the cast.
        const cv::Mat image(1, static_cast<int>(c.row.size()), CV_8U, const_cast<uchar *>(c.row.data()));
        // A segment already in the list must survive at index 0, which is why the found runs are
        // compared from index 1.
        std::vector<LabeledSegment> segments = {LabeledSegment({9, 9}, {9, 9})};
        findZeroRuns(image, segments, c.margin);
        ASSERT_EQ(segments.size(), c.runs.size() + 1);
        EXPECT_EQ(segments[0].start, cv::Point(9, 9));
        for (size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(segments[i + 1].start, cv::Point(c.runs[i].first, 0));
            EXPECT_EQ(segments[i + 1].end, cv::Point(c.runs[i].second, 0));
            EXPECT_EQ(segments[i + 1].getValue(), 0.0f);
            EXPECT_EQ(segments[i + 1].getLabel(), "");
        }
    }
}

TEST(LabelSegmentsByMean, TheAverageLeftOutTheRunsLastPixel)
{
    cv::Mat image = cv::Mat::zeros(8, 8, CV_8U);
    const uchar values[] = {0, 0, 10, 20, 30, 60, 0, 0};
    for (int x = 0; x < 8; ++x)
        image.at<uchar>(7, x) = values[x];
    // All segments lie in the last row. The last one ends at x 9, beyond the 8 columns.
    std::vector<LabeledSegment> segments = {LabeledSegment({2, 7}, {5, 7}), LabeledSegment({4, 7}, {4, 7}),
                                            LabeledSegment({3, 7}, {3, 7}), LabeledSegment({6, 7}, {9, 7})};
    // Both ends of a run count. Without its last pixel the first run would give (10 + 20 + 30) / 3
    // = 20 instead of 30.
    labelSegmentsByMean(image, "", segments);
    // x 2 .. 5 inclusive: (10 + 20 + 30 + 60) / 4.
    EXPECT_FLOAT_EQ(segments[0].getValue(), 30.0f);
    // A run of one pixel is that pixel.
    EXPECT_FLOAT_EQ(segments[1].getValue(), 30.0f);
    EXPECT_EQ(segments[2].getLabel(), " x: 3 y: 7");
    // A run that leaves the image has no mean.
    EXPECT_FLOAT_EQ(segments[3].getValue(), 0.0f);

    // A second call replaces the labels of the first; the position is not appended again.
    labelSegmentsByMean(image, "gap", segments);
    EXPECT_EQ(segments[0].getLabel(), "gap x: 2 y: 7");
}

TEST(ToSegments2f, ConvertsInOrderAndReplacesTheOutput)
{
    LabeledSegment a({1, 2}, {3, 2});
    a.setValue(4.5f);
    a.setLabel("a");
    const LabeledSegment copy = a;
    EXPECT_EQ(copy.getValue(), 4.5f);
    EXPECT_EQ(copy.getLabel(), "a");

    // The entry placed here must be gone after the call, and an empty input must leave an empty
    // output.
    std::vector<LabeledSegment2f> out = {LabeledSegment2f({0, 0}, {0, 0})};
    toSegments2f({a, LabeledSegment({5, 6}, {7, 6})}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].start, cv::Point2f(1, 2));
    EXPECT_EQ(out[0].end, cv::Point2f(3, 2));
    EXPECT_EQ(out[0].getValue(), 4.5f);
    EXPECT_EQ(out[0].getLabel(), "a");
    EXPECT_EQ(out[1].start, cv::Point2f(5, 6));
    toSegments2f({}, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
