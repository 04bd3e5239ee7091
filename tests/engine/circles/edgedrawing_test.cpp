/*
 * Runs the edge segment detector and its validating subclass on drawn pictures and compares the
 * results with OpenCV filters or with properties that edge chains must have. Detection happens
 * entirely in the constructor, so a test builds a probe from a picture and then just reads its
 * results. The validating detector is often set beside the plain one, whose segments are the
 * candidates it starts from.
 */
#include "edgedrawingpf.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace {

// Read access to the detectors' results.
struct EdgeDrawingProbe : EdgeDrawing
{
    using EdgeDrawing::EdgeDrawing;
    using EdgeDrawing::anchorCount;
    using EdgeDrawing::edgeImage;
    using EdgeDrawing::gradImage;
    using EdgeDrawing::segmentCount;
    using EdgeDrawing::segments;
    using EdgeDrawing::smoothImage;
};

// The using declarations change access only; the inherited constructor runs the same detection as
// in EdgeDrawingPF itself.
struct EdgeDrawingPFProbe : EdgeDrawingPF
{
    using EdgeDrawingPF::EdgeDrawingPF;
    using EdgeDrawingPF::anchorCount;
    using EdgeDrawingPF::edgeImage;
    using EdgeDrawingPF::pieceCount;
    using EdgeDrawingPF::segmentCount;
    using EdgeDrawingPF::segments;
    using EdgeDrawingPF::smoothImage;
};

// The piece count test expects EdgeDrawingPF to start from the same segments as this call, so
// these arguments must stay in step with the settings that class uses.
EdgeDrawingProbe detectWithDefaults(const cv::Mat &picture)
{
    return EdgeDrawingProbe(picture, GradientKind::prewitt, 11, 3, 1, 10, 1.0, true);
}

// Discs of random size and grey over a grey background, with a little uniform noise.
cv::Mat randomShapes(cv::RNG &rng, cv::Size size)
{
    // Discs may overlap or reach past the border, so edges also meet each other and the picture's
    // frame.
    cv::Mat picture(size, CV_8UC1, cv::Scalar(100));
    for (int k = 0; k < 6; ++k)
        cv::circle(picture, cv::Point(rng.uniform(0, size.width), rng.uniform(0, size.height)), rng.uniform(3, 30),
                   cv::Scalar(rng.uniform(0, 256)), cv::FILLED, cv::LINE_AA);
    cv::Mat noise(size, CV_8UC1);
    // The upper bound is exclusive, so the noise is 0 to 19. The 8-bit sum below saturates: 250 +
    // 19 gives 255 instead of wrapping round to 13.
    rng.fill(noise, cv::RNG::UNIFORM, 0, 20);
    return picture + noise;
}

struct GradientCase
{
    GradientKind kind;
    // Selects |gx| + |gy| instead of the Euclidean norm: gx = 3 and gy = -4 give 7 rather than 5.
    bool useSum;
    double sigma;
};

void PrintTo(const GradientCase &c, std::ostream *os)
{
    *os << "kind " << static_cast<int>(c.kind) << (c.useSum ? " sum" : " norm") << " sigma " << c.sigma;
}

class EdgeDrawingGradient : public testing::TestWithParam<GradientCase>
{
};

// The magnitudes agree with correlation kernels applied by OpenCV to the same smoothed picture.
TEST_P(EdgeDrawingGradient, MatchesKernelReference)
{
    const GradientCase c = GetParam();
    cv::RNG rng(17);
    // Width and height differ, so a mix-up of rows and columns would show.
    const cv::Mat picture = randomShapes(rng, cv::Size(48, 37));
    const int threshold = 11;
    const EdgeDrawingProbe ed(picture, c.kind, threshold, 3, 1, 10, c.sigma, c.useSum);

    cv::Mat expectedSmooth;
    cv::GaussianBlur(picture, expectedSmooth, c.sigma == 1.0 ? cv::Size(5, 5) : cv::Size(), c.sigma, c.sigma,
                     cv::BORDER_REFLECT_101);
    // The smoothed pictures must match exactly, because the expected gradients below are computed
    // from the detector's own smoothed picture.
    ASSERT_EQ(cv::norm(ed.smoothImage, expectedSmooth, cv::NORM_INF), 0.0);

    cv::Mat kx, ky;
    switch (c.kind) {
    case GradientKind::prewitt:
        kx = (cv::Mat_<double>(3, 3) << -1, 0, 1, -1, 0, 1, -1, 0, 1);
        break;
    case GradientKind::sobel:
        kx = (cv::Mat_<double>(3, 3) << -1, 0, 1, -2, 0, 2, -1, 0, 1);
        break;
    case GradientKind::scharr:
        kx = (cv::Mat_<double>(3, 3) << -3, 0, 3, -10, 0, 10, -3, 0, 3);
        break;
    case GradientKind::twoByTwo:
        // x E / G H of the 3 x 3 neighbourhood.
        kx = (cv::Mat_<double>(3, 3) << 0, 0, 0, 0, -1, 1, 0, -1, 1);
        ky = (cv::Mat_<double>(3, 3) << 0, 0, 0, 0, -1, -1, 0, 1, 1);
        break;
    }
    // The y kernel is the x kernel transposed, so its differences run down the rows.
    if (ky.empty())
        ky = kx.t();
    cv::Mat gx, gy;
    // filter2D correlates without flipping the kernel, so the weights apply to the neighbourhood
    // as written.
    cv::filter2D(ed.smoothImage, gx, CV_64F, kx);
    cv::filter2D(ed.smoothImage, gy, CV_64F, ky);
    for (int r = 0; r < picture.rows; ++r) {
        for (int col = 0; col < picture.cols; ++col) {
            const bool border = r == 0 || col == 0 || r == picture.rows - 1 || col == picture.cols - 1;
            const double ax = std::fabs(gx.at<double>(r, col)), ay = std::fabs(gy.at<double>(r, col));
            // Border pixels hold one less than the threshold, so they stay just below it. Inside,
            // the magnitude is truncated, not rounded: gx = gy = 7 has the norm 9.899 and gives 9.
            const int expected = border ? threshold - 1 : c.useSum ? int(ax + ay) : int(std::sqrt(ax * ax + ay * ay));
            ASSERT_EQ(ed.gradImage.at<short>(r, col), expected) << "row " << r << " column " << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EdgeDrawingGradient,
                         testing::Values(GradientCase{GradientKind::prewitt, true, 1.0},
                                         GradientCase{GradientKind::prewitt, false, 1.0},
                                         GradientCase{GradientKind::sobel, true, 1.5},
                                         GradientCase{GradientKind::scharr, false, 1.0},
                                         GradientCase{GradientKind::twoByTwo, true, 2.0}));

TEST(EdgeDrawingPF, PicturesWithoutUsableEdgesGiveNothing)
{
    // With Prewitt weights a step of 2 grey levels gives a gradient of at most 3 * 2 = 6, below
    // the threshold of 11 used for the plain detector.
    cv::Mat faintStep(40, 40, CV_8UC1, cv::Scalar(100));
    faintStep.colRange(20, 40).setTo(102);
    cv::Mat tiny(4, 4, CV_8UC1, cv::Scalar(0));
    tiny.at<uchar>(1, 1) = 255;
    // A single row or column has no pixel with neighbours on all sides.
    cv::Mat row(1, 60, CV_8UC1), column(60, 1, CV_8UC1);
    cv::randu(row, 0, 256);
    cv::randu(column, 0, 256);
    cv::Mat colour(40, 40, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::circle(colour, cv::Point(20, 20), 10, cv::Scalar(255, 255, 255), cv::FILLED);
    struct Case
    {
        const char *name;
        cv::Mat picture;
    };
    // The last two entries are unsuitable input, no pixels and three channels; these too must end
    // in an empty result and not in an exception.
    const Case cases[] = {
        {"flat", cv::Mat(40, 40, CV_8UC1, cv::Scalar(77))},
        {"step below the gradient threshold", faintStep},
        {"4 x 4", tiny},
        {"one row", row},
        {"one column", column},
        {"empty", cv::Mat()},
        {"three channels", colour},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EdgeDrawingPFProbe pf(c.picture);
        EXPECT_EQ(pf.anchorCount, 0);
        EXPECT_EQ(pf.segmentCount, 0);
        EXPECT_TRUE(pf.segments.empty());
    }
}

TEST(EdgeDrawing, SegmentsAreChainsOfNeighbouringEdgePixels)
{
    cv::RNG rng(23);
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const cv::Mat picture = randomShapes(rng, cv::Size(80, 60));
        const EdgeDrawingProbe ed = detectWithDefaults(picture);
        const EdgeDrawingPFProbe pf(picture);
        ASSERT_EQ(ed.segmentCount, static_cast<int>(ed.segments.size()));
        ASSERT_EQ(pf.segmentCount, static_cast<int>(pf.segments.size()));
        // The casts give both pointers the common type that the list needs. Results are still read
        // through the probes, since only those expose them.
        for (const EdgeDrawing *detector : {static_cast<const EdgeDrawing *>(&ed), static_cast<const EdgeDrawing *>(&pf)}) {
            const bool validated = detector == &pf;
            const std::vector<std::vector<cv::Point>> &segments = validated ? pf.segments : ed.segments;
            const cv::Mat &edges = validated ? pf.edgeImage : ed.edgeImage;
            for (const std::vector<cv::Point> &segment : segments) {
                if (validated) {
                    ASSERT_GE(segment.size(), 9u);
                }
                for (size_t i = 0; i < segment.size(); ++i) {
                    const cv::Point &p = segment[i];
                    // Chains keep off the outermost pixel frame: in an 80 x 60 picture x runs from
                    // 1 to 78 and y from 1 to 58.
                    ASSERT_TRUE(p.x >= 1 && p.y >= 1 && p.x <= picture.cols - 2 && p.y <= picture.rows - 2);
                    ASSERT_EQ(edges.at<uchar>(p), EdgeDrawing::kEdge);
                    if (i > 0) {
                        const cv::Point d = p - segment[i - 1];
                        // Each step goes to one of the eight neighbours: (1, 1) is allowed, (2, 0)
                        // is a gap and (0, 0) a repeated pixel.
                        ASSERT_TRUE(std::abs(d.x) <= 1 && std::abs(d.y) <= 1 && (d.x != 0 || d.y != 0))
                            << "point " << i << " of a segment of " << segment.size();
                    }
                }
            }
        }
    }
}

TEST(EdgeDrawing, WalksShorterThanTheMinimumLeaveNoTrace)
{
    // The edge around a 2 x 2 square is about ten pixels long, too short for a chain of 10
    // once the anchor's doubled start is discounted.
    cv::Mat picture(40, 40, CV_8UC1, cv::Scalar(50));
    cv::rectangle(picture, cv::Rect(20, 20, 2, 2), cv::Scalar(250), cv::FILLED);
    const EdgeDrawingProbe ed = detectWithDefaults(picture);
    // Anchors must exist, otherwise the empty result would say nothing about the minimum length.
    EXPECT_GT(ed.anchorCount, 0);
    EXPECT_TRUE(ed.segments.empty());
    // The marks set during a rejected walk have to be erased as well.
    EXPECT_EQ(cv::countNonZero(ed.edgeImage), 0);
}

TEST(EdgeDrawingPF, DiscGivesOneClosedSegmentOnItsEdge)
{
    cv::Mat picture(60, 60, CV_8UC1, cv::Scalar(40));
    cv::circle(picture, cv::Point(30, 29), 18, cv::Scalar(200), cv::FILLED, cv::LINE_AA);
    const EdgeDrawingPFProbe pf(picture);
    ASSERT_EQ(pf.segments.size(), 1u);
    const std::vector<cv::Point> &segment = pf.segments.front();
    // Closed means here that the two ends of the chain lie within three pixels of each other.
    EXPECT_LE(cv::norm(segment.front() - segment.back()), 3.0);
    // A diagonal step covers 1.41 pixels of length but adds one point, so a chain around a circle
    // has only about 0.9 of its perimeter in points. Here that is about 102 points for a length of
    // 113, and the bound is 79.
    EXPECT_GT(segment.size(), 2 * M_PI * 18 * 0.7);
    for (const cv::Point &p : segment)
        EXPECT_NEAR(cv::norm(cv::Point2d(p) - cv::Point2d(30, 29)), 18.5, 1.2) << p;
}

TEST(EdgeDrawingPF, WhiteNoiseGivesAlmostNoSegments)
{
    cv::RNG rng(31);
    size_t segments = 0;
    for (int i = 0; i < 20; ++i) {
        cv::Mat noise(64, 64, CV_8UC1);
        // Noise over the full grey range has strong gradients almost everywhere, so it is left to
        // validation to reject the chains.
        rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
        segments += EdgeDrawingPFProbe(noise).segments.size();
    }
    // The a-contrario test expects at most about one false segment per picture.
    EXPECT_LE(segments, 20u);
}

TEST(EdgeDrawingPF, PictureViewWithRowGapsGivesTheSameSegmentsAsACopy)
{
    cv::RNG rng(5);
    const cv::Mat large = randomShapes(rng, cv::Size(120, 90));
    // Rows of the view are 80 pixels long but start 120 bytes apart, so code that treated the
    // pixels as one continuous block would read the wrong ones.
    const cv::Mat view = large(cv::Rect(13, 7, 80, 70));
    ASSERT_FALSE(view.isContinuous());
    const EdgeDrawingPFProbe fromView(view);
    const EdgeDrawingPFProbe fromCopy(view.clone());
    // Two empty results would be equal too, so the comparison needs at least one segment.
    EXPECT_FALSE(fromCopy.segments.empty());
    EXPECT_EQ(fromView.segments, fromCopy.segments);
}

// A serpentine band gives edge segments whose piece count n (n - 1) / 2 sums past 32 bits.
TEST(EdgeDrawingPF, PieceCountOfLongEdgesNeedsSixtyFourBits)
{
    cv::Mat picture(480, 480, CV_8UC1, cv::Scalar(30));
    // Bars are 3 pixels high and repeat every 6 rows; the joining pieces are 9 high and so reach
    // to the bottom of the next bar. y = 4 is joined on the left at x = 4, y = 10 on the right at
    // x = 473.
    for (int y = 4; y + 3 < picture.rows - 4; y += 6) {
        cv::rectangle(picture, cv::Rect(4, y, picture.cols - 8, 3), cv::Scalar(220), cv::FILLED);
        // Join this bar to the next one at alternating ends.
        const int x = (y / 6) % 2 ? picture.cols - 7 : 4;
        cv::rectangle(picture, cv::Rect(x, y, 3, 9), cv::Scalar(220), cv::FILLED);
    }
    const EdgeDrawingProbe unvalidated = detectWithDefaults(picture);
    std::int64_t expected = 0;
    for (const std::vector<cv::Point> &segment : unvalidated.segments) {
        // Widened before multiplying: a chain of 70000 points already has 2449965000 pieces, above
        // the 32-bit limit of 2147483647.
        const std::int64_t n = static_cast<std::int64_t>(segment.size());
        expected += n * (n - 1) / 2;
    }
    // Makes sure the picture really exceeds 32 bits; a smaller one would pass with a narrow
    // counter as well.
    ASSERT_GT(expected, std::numeric_limits<std::int32_t>::max());
    const EdgeDrawingPFProbe pf(picture);
    EXPECT_EQ(pf.pieceCount, expected);
    // The band's edges are strong and all survive validation.
    size_t validated = 0;
    for (const std::vector<cv::Point> &segment : pf.segments)
        validated += segment.size();
    size_t detected = 0;
    for (const std::vector<cv::Point> &segment : unvalidated.segments)
        detected += segment.size();
    EXPECT_GT(validated, detected * 9 / 10);
}

} // namespace
