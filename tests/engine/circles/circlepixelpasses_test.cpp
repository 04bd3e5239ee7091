#include "pixelpasssets.h"
#include "referencepixelpasses.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Every vector set against the passes as they first were, on the same inputs, bit for bit.
using CirclePixelPassesTest = PixelPassSetTest;

// Pictures of every width from 3 to 40 (so that every vector length leaves every possible
// rest of a row), a few wide ones, and the contents that reach the ends of the value ranges:
// noise, black and white blocks (the largest magnitudes), smooth ramps and flat grey.
std::vector<cv::Mat> testPictures()
{
    std::vector<cv::Mat> pictures;
    cv::RNG rng(29);
    std::vector<cv::Size> sizes;
    for (int width = 3; width <= 40; ++width)
        sizes.emplace_back(width, 3 + width % 9);
    sizes.insert(sizes.end(), {{3, 3}, {64, 5}, {257, 31}, {1000, 6}, {97, 120}});
    for (size_t i = 0; i < sizes.size(); ++i) {
        cv::Mat picture(sizes[i], CV_8UC1);
        switch (i % 4) {
        case 0:
            rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
            break;
        case 1:
            for (int r = 0; r < picture.rows; ++r)
                for (int c = 0; c < picture.cols; ++c)
                    picture.at<uchar>(r, c) = ((r + c / 2) % 3 == 0) ? 255 : 0;
            break;
        case 2:
            for (int r = 0; r < picture.rows; ++r)
                for (int c = 0; c < picture.cols; ++c)
                    picture.at<uchar>(r, c) = static_cast<uchar>((7 * r + 3 * c) % 256);
            cv::GaussianBlur(picture, picture, cv::Size(3, 3), 0.8);
            break;
        default:
            picture.setTo(rng.uniform(0, 256));
            break;
        }
        pictures.push_back(picture);
    }
    return pictures;
}

// A picture-sized buffer filled with a pattern that no pass writes, so that a write outside
// the pixels a pass owns shows as a difference.
template <typename T>
std::vector<T> patterned(const cv::Mat &picture, T pattern)
{
    return std::vector<T>(static_cast<size_t>(picture.total()), pattern);
}

template <typename T>
bool sameBits(const std::vector<T> &a, const std::vector<T> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST_P(CirclePixelPassesTest, GradientsAndDirectionsEqualTheReference)
{
    for (const cv::Mat &picture : testPictures()) {
        for (int threshold : {1, 11, 765, 1530, 1531, 32767}) {
            SCOPED_TRACE(testing::Message() << picture.cols << " x " << picture.rows << ", threshold " << threshold);
            std::vector<short> grad = patterned<short>(picture, -7), expectedGrad = grad;
            std::vector<uchar> dir = patterned<uchar>(picture, 9), expectedDir = dir;
            passes().prewittGradients(picture.ptr(), picture.cols, picture.rows, threshold, grad.data(), dir.data());
            referenceCirclePixelPasses().prewittGradients(picture.ptr(), picture.cols, picture.rows, threshold,
                                                         expectedGrad.data(), expectedDir.data());
            ASSERT_TRUE(sameBits(grad, expectedGrad));
            ASSERT_TRUE(sameBits(dir, expectedDir));
        }
    }
}

// Magnitude maps as the gradient pass leaves them, and random ones up to the largest a map
// holds, with directions that need not match them.
TEST_P(CirclePixelPassesTest, AnchorsEqualTheReference)
{
    cv::RNG rng(31);
    for (const cv::Mat &picture : testPictures()) {
        for (bool random : {false, true}) {
            std::vector<short> grad = patterned<short>(picture, 10);
            std::vector<uchar> dir = patterned<uchar>(picture, 0);
            if (random) {
                for (size_t i = 0; i < grad.size(); ++i) {
                    grad[i] = static_cast<short>(rng.uniform(0, i % 3 ? 40 : 32767));
                    dir[i] = static_cast<uchar>(rng.uniform(0, 3));
                }
            } else {
                referenceCirclePixelPasses().prewittGradients(picture.ptr(), picture.cols, picture.rows, 11,
                                                             grad.data(), dir.data());
            }
            for (int gradientThreshold : {1, 11, 32767}) {
                for (int anchorThreshold : {0, 3, 100, 32767}) {
                    SCOPED_TRACE(testing::Message() << picture.cols << " x " << picture.rows
                                                    << (random ? ", random map" : "") << ", thresholds "
                                                    << gradientThreshold << " " << anchorThreshold);
                    std::vector<uchar> edge = patterned<uchar>(picture, 0), expectedEdge = edge;
                    std::vector<cv::Point> anchors, expectedAnchors;
                    passes().anchors(grad.data(), dir.data(), picture.cols, picture.rows, gradientThreshold,
                                     anchorThreshold, edge.data(), anchors);
                    referenceCirclePixelPasses().anchors(grad.data(), dir.data(), picture.cols, picture.rows,
                                                         gradientThreshold, anchorThreshold, expectedEdge.data(),
                                                         expectedAnchors);
                    ASSERT_TRUE(sameBits(edge, expectedEdge));
                    ASSERT_EQ(anchors, expectedAnchors);
                }
            }
        }
    }
}

TEST_P(CirclePixelPassesTest, MagnitudesAndTheirCountsEqualTheReference)
{
    constexpr int kBins = 32768;
    for (const cv::Mat &picture : testPictures()) {
        SCOPED_TRACE(testing::Message() << picture.cols << " x " << picture.rows);
        std::vector<short> magnitudes = patterned<short>(picture, -3), expectedMagnitudes = magnitudes;
        std::vector<int> counts(kBins, 0), expectedCounts(kBins, 0);
        passes().prewittMagnitudes(picture.ptr(), picture.cols, picture.rows, magnitudes.data(), counts.data());
        referenceCirclePixelPasses().prewittMagnitudes(picture.ptr(), picture.cols, picture.rows,
                                                      expectedMagnitudes.data(), expectedCounts.data());
        ASSERT_TRUE(sameBits(magnitudes, expectedMagnitudes));
        ASSERT_EQ(counts, expectedCounts);
    }
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, CirclePixelPassesTest, testing::ValuesIn(kVectorPassSets), passSetName);

} // namespace
