#include "imagecomparemodel.h"
#include "trainingweights.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrainingWeights;

constexpr int kMapSide = 40; // turns about (20, 20)

// A map of 200 with a 7 x 7 block of 40 centred on `centre`.
cv::Mat mapWithBlocks(const std::vector<cv::Point> &centres)
{
    cv::Mat map(kMapSide, kMapSide, CV_32F, cv::Scalar(200));
    for (const cv::Point &c : centres)
        map(cv::Rect(c.x - 3, c.y - 3, 7, 7)).setTo(40.0f);
    return map;
}

// The map without the two pixels along each side that a turn fills from outside.
cv::Mat interior(const cv::Mat &map)
{
    return map(cv::Rect(2, 2, map.cols - 4, map.rows - 4));
}

double largestGap(const cv::Mat &a, const cv::Mat &b)
{
    return cv::norm(interior(a), interior(b), cv::NORM_INF);
}

// One block at (29, 11); turned counter-clockwise about (20, 20) it lies at
// (11, 11) after 90 degrees, (11, 29) after 180 and (29, 29) after 270.
const cv::Point kBlock(29, 11);
const cv::Point kAt90(11, 11);
const cv::Point kAt180(11, 29);
const cv::Point kAt270(29, 29);

struct SymmetryCase
{
    std::string description;
    int spokes;
    std::vector<cv::Point> lowered; // blocks of the result (5 x 5 after the dilation)
};

void PrintTo(const SymmetryCase &c, std::ostream *os)
{
    *os << c.description;
}

class Symmetry : public testing::TestWithParam<SymmetryCase>
{
};

TEST_P(Symmetry, TakesTheSmallestOfTheDilatedSpokeTurnsWithoutTheMapItself)
{
    const SymmetryCase &c = GetParam();
    cv::Mat result;
    symmetrizeWeight(mapWithBlocks({kBlock}), result, c.spokes);
    ASSERT_EQ(result.size(), cv::Size(kMapSide, kMapSide));
    ASSERT_EQ(result.type(), CV_32F);
    cv::Mat expected(kMapSide, kMapSide, CV_32F, cv::Scalar(c.spokes < 2 ? 255 : 200));
    for (const cv::Point &p : c.lowered)
        expected(cv::Rect(p.x - 2, p.y - 2, 5, 5)).setTo(40.0f);
    // The one-pixel dilation shrinks each 7 x 7 block to its 5 x 5 core.
    EXPECT_LT(largestGap(result, expected), 1e-3);
    if (c.spokes < 2) {
        EXPECT_EQ(cv::countNonZero(result != 255.0f), 0) << "uniform weights, border included";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SymmetrizeWeight, Symmetry,
    testing::ValuesIn(std::vector<SymmetryCase>{
        {"one_spoke_gives_255_everywhere", 1, {}},
        {"no_spoke_count_gives_255_everywhere", 0, {}},
        {"an_unknown_count_gives_255_everywhere", -2, {}},
        {"two_spokes_use_the_half_turn_only", 2, {kAt180}},
        {"four_spokes_use_90_180_and_270_degrees", 4, {kAt90, kAt180, kAt270}},
    }),
    [](const testing::TestParamInfo<SymmetryCase> &info) { return info.param.description; });

TEST(SymmetrizeWeight, FiveSpokesTurnByMultiplesOf72Degrees)
{
    cv::Mat result;
    symmetrizeWeight(mapWithBlocks({kBlock}), result, 5);
    const cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(20.0f, 20.0f), 72.0, 1.0);
    cv::Point2f at(kBlock);
    for (int k = 1; k < 5; ++k) {
        std::vector<cv::Point2f> next;
        cv::transform(std::vector<cv::Point2f>{at}, next, turn);
        at = next.front();
        SCOPED_TRACE(testing::Message() << k * 72 << " degrees");
        EXPECT_LT(result.at<float>(cvRound(at.y), cvRound(at.x)), 45.0f);
    }
    EXPECT_EQ(result.at<float>(kBlock.y, kBlock.x), 200.0f) << "the unturned map takes no part";
}

TEST(SymmetrizeWeight, AMapThatRepeatsEverySpokeOnlyLosesThePixelOfTheDilationAndStaysInvariant)
{
    const cv::Mat repeating = mapWithBlocks({kBlock, kAt90, kAt180, kAt270});
    cv::Mat result;
    symmetrizeWeight(repeating, result, 4);
    cv::Mat dilated;
    cv::dilate(repeating, dilated, cv::Mat::ones(3, 3, CV_32F));
    EXPECT_LT(largestGap(result, dilated), 1e-3);
    cv::Mat turned;
    cv::warpAffine(result, turned, cv::getRotationMatrix2D(cv::Point2f(20.0f, 20.0f), 90.0, 1.0), result.size(),
                   cv::INTER_CUBIC);
    EXPECT_LT(largestGap(turned, result), 1e-3) << "invariant under the 90-degree turn";
}

TEST(SymmetrizeWeight, NoWeightExceeds255)
{
    cv::Mat result;
    symmetrizeWeight(cv::Mat(kMapSide, kMapSide, CV_32F, cv::Scalar(300)), result, 4);
    EXPECT_LT(largestGap(result, cv::Mat(kMapSide, kMapSide, CV_32F, cv::Scalar(255))), 1e-3);
}

// ---------------------------------------------------------------- final weights

TEST(WeightFactor, LeavesOneMinusTheDifferenceShare)
{
    const std::vector<std::pair<float, float>> cases = {{0.0f, 1.0f}, {255.0f, 0.0f}, {51.0f, 0.8f},
                                                        {127.5f, 0.5f}, {25.5f, 0.9f}};
    for (const auto &[value, factor] : cases) {
        SCOPED_TRACE(testing::Message() << "difference " << value);
        EXPECT_EQ(weightFactor(value, 255.0), static_cast<float>(1.0 - value / 255.0));
        EXPECT_FLOAT_EQ(weightFactor(value, 255.0), factor);
    }
}

TEST(LowerWeights, MultipliesOnlyWhereTheDifferenceIsNotZero)
{
    const cv::Mat difference = (cv::Mat_<float>(1, 4) << 0.0f, 51.0f, 255.0f, 127.5f);
    cv::Mat weights = (cv::Mat_<float>(1, 4) << 3.0f, 10.0f, 7.0f, 2.0f);
    lowerWeights(difference, 255.0, weights);
    const cv::Mat expected = (cv::Mat_<float>(1, 4) << 3.0f, 8.0f, 0.0f, 1.0f);
    EXPECT_LT(cv::norm(weights, expected, cv::NORM_INF), 1e-6);
}

TEST(LargeOuterDifferences, OnlyDifferencesAbove1000CountScaledToTheirLargest)
{
    const cv::Mat base(1, 5, CV_32F, cv::Scalar(100));
    // Differences 0, 1000 (not above), 1100, -1300 and 1500.
    const cv::Mat picture = (cv::Mat_<float>(1, 5) << 100.0f, 1100.0f, 1200.0f, -1200.0f, 1600.0f);
    const cv::Mat large = largeOuterDifferences(picture, base);
    // Min-max over the whole map: the zeros stay 0 and 1500 becomes 255.
    const cv::Mat expected =
        (cv::Mat_<float>(1, 5) << 0.0f, 0.0f, 1100.0f * 255 / 1500, 1300.0f * 255 / 1500, 255.0f);
    EXPECT_LT(cv::norm(large, expected, cv::NORM_INF), 1e-3);

    const cv::Mat small = (cv::Mat_<float>(1, 5) << 100.0f, 1100.0f, -900.0f, 0.0f, 600.0f);
    EXPECT_EQ(cv::countNonZero(largeOuterDifferences(small, base)), 0) << "nothing above 1000: nothing lowered";
}

TEST(WeightedInnerDifferences, AreWeightedByRingAndWeightsAndScaledUnlessAllEqual)
{
    const cv::Mat base(1, 4, CV_32F, cv::Scalar(50));
    const cv::Mat picture = (cv::Mat_<float>(1, 4) << 52.0f, 46.0f, 60.0f, 50.0f);
    const cv::Mat ring = (cv::Mat_<float>(1, 4) << 1.0f, 1.0f, 0.0f, 1.0f);
    const cv::Mat weights = (cv::Mat_<float>(1, 4) << 2.0f, 0.5f, 1.0f, 3.0f);
    // |difference| x ring x weights = 4, 2, 0, 0; scaled to 0 .. 255.
    const cv::Mat expected = (cv::Mat_<float>(1, 4) << 255.0f, 127.5f, 0.0f, 0.0f);
    EXPECT_LT(cv::norm(weightedInnerDifferences(picture, base, ring, weights), expected, cv::NORM_INF), 1e-4);

    const cv::Mat equal = (cv::Mat_<float>(1, 4) << 53.0f, 47.0f, 53.0f, 47.0f);
    const cv::Mat ones(1, 4, CV_32F, cv::Scalar(1));
    const cv::Mat unscaled = weightedInnerDifferences(equal, base, ones, ones);
    EXPECT_LT(cv::norm(unscaled, cv::Mat(1, 4, CV_32F, cv::Scalar(3)), cv::NORM_INF), 1e-6)
        << "a map of one value keeps it";
}

// ---------------------------------------------------------------- weight attenuation

struct AttenuationCase
{
    std::string description;
    std::vector<float> differences; // aligned - compare base, per pixel
    std::vector<float> factors; // what each weight is multiplied by
};

void PrintTo(const AttenuationCase &c, std::ostream *os)
{
    *os << c.description;
}

class Attenuation : public testing::TestWithParam<AttenuationCase>
{
};

TEST_P(Attenuation, LowersTheWeightsWhereTheForeignPictureComesWithinHalfAGreyLevel)
{
    const AttenuationCase &c = GetParam();
    const int n = static_cast<int>(c.differences.size());
    const cv::Mat base(1, n, CV_32F, cv::Scalar(120));
    cv::Mat aligned = base.clone();
    for (int i = 0; i < n; ++i)
        aligned.at<float>(0, i) += c.differences[i];
    cv::Mat weights(1, n, CV_32F, cv::Scalar(2));
    ImageCompareModel::attenuateWeights(aligned, base, weights);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "difference " << c.differences[i]);
        EXPECT_NEAR(weights.at<float>(0, i), 2.0f * c.factors[i], 1e-4);
    }
}

// Differences below 0.5 are scaled to 0 .. 1 over the map (h), and a weight
// with h != 0 is multiplied by 1 - (h - 1)^2.
INSTANTIATE_TEST_SUITE_P(
    AttenuateWeights, Attenuation,
    testing::ValuesIn(std::vector<AttenuationCase>{
        // h = 0.25, 0.625 and 1 for 0.1, 0.25 and 0.4.
        {"closer_differences_cost_more", {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 3.0f},
         {1.0f, 0.4375f, 0.859375f, 1.0f, 1.0f, 1.0f}},
        {"the_sign_of_a_difference_does_not_count", {-0.1f, 0.4f, -0.25f, 0.0f}, {0.4375f, 1.0f, 0.859375f, 1.0f}},
        // The scale starts at the map's smallest value: without an exact match
        // the closest difference becomes 0 and keeps its weight (h = 0, 1, 0.5).
        {"the_smallest_difference_of_a_map_without_matches_keeps_its_weight", {0.1f, 0.4f, 0.25f},
         {1.0f, 1.0f, 0.75f}},
        {"exact_matches_keep_their_weights", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"differences_of_half_a_level_or_more_keep_their_weights", {0.5f, 0.75f, 40.0f, 300.0f},
         {1.0f, 1.0f, 1.0f, 1.0f}},
        // One value throughout is not rescaled: h = 0.2 gives 1 - 0.64.
        {"one_close_difference_everywhere_keeps_its_value", {0.2f, 0.2f, 0.2f}, {0.36f, 0.36f, 0.36f}},
        {"one_close_difference_everywhere_else_exact", {0.2f, 0.0f}, {1.0f, 1.0f}},
    }),
    [](const testing::TestParamInfo<AttenuationCase> &info) { return info.param.description; });

// ---------------------------------------------------------------- part distance

struct PartDistanceCase
{
    std::string description;
    int maskedRows; // the ring mask covers the first rows of the 8 x 8 picture
    std::vector<std::pair<cv::Point, float>> special; // differences other than 1
    double expected;
};

void PrintTo(const PartDistanceCase &c, std::ostream *os)
{
    *os << c.description;
}

class PartDistance : public testing::TestWithParam<PartDistanceCase>
{
};

// An 8 x 8 compare base of 5 and a picture 1 above it, except row 0, which
// differs by 2 under weights of 0.5, and a few pixels that differ more.
// Outside the mask every difference is 100.
TEST_P(PartDistance, IsTheNormOfTheKeptDifferencesOverTheKeptWeights)
{
    const PartDistanceCase &c = GetParam();
    ImageCompareModel model;
    cv::Mat ring(8, 8, CV_8U, cv::Scalar(0));
    ring.rowRange(0, c.maskedRows).setTo(255);
    model.setMaskImage(ring);
    const cv::Mat base(8, 8, CV_32F, cv::Scalar(5));
    cv::Mat difference(8, 8, CV_32F, cv::Scalar(1));
    cv::Mat weights(8, 8, CV_32F, cv::Scalar(1));
    difference.row(0).setTo(2.0f);
    weights.row(0).setTo(0.5f);
    for (const auto &[at, value] : c.special)
        difference.at<float>(at) = value;
    difference.setTo(100.0f, ring == 0);
    const cv::Mat picture = base + difference;
    EXPECT_DOUBLE_EQ(model.partDistance(picture, base, weights, 0, 8, 0.0, 0.0, ComparePart::Outer), c.expected);
    // A side 20 pixels from the trained diameter (0) costs 20 %, unless the penalty is left out.
    EXPECT_DOUBLE_EQ(model.partDistance(picture, base, weights, 1, 20, 0.0, 0.0, ComparePart::Outer),
                     c.expected * 1.2);
    EXPECT_DOUBLE_EQ(model.partDistanceNoPenalty(picture, base, weights, ComparePart::Outer), c.expected);
}

// The weighted differences D (1 nearly everywhere) are scaled to 0..255 under
// the mask: 1, 2, 3 and 4 become 0, 85, 170 and 255. The bright tail is
// cleared from bin 254 down until at most 98 % of the masked pixels are left;
// bin 255 is never cleared.
INSTANTIATE_TEST_SUITE_P(
    ImageCompareModel, PartDistance,
    testing::ValuesIn(std::vector<PartDistanceCase>{
        // 64 pixels: clearing 170 leaves 63 / 64 = 98.4 %, clearing 85 too 96.9 %.
        // Kept: 61 differences of 1 (weights 8 x 0.5 + 53) and the 4 (weight 1).
        {"whole_picture_clears_two_bins", 8, {{{2, 3}, 2.0f}, {{5, 5}, 3.0f}, {{7, 7}, 4.0f}},
         std::sqrt(61.0 + 16.0) / 58.0},
        // 40 pixels: clearing 170 leaves 39 / 40 = 97.5 %, already at most 98 %.
        // Kept: 37 of 1 (weights 8 x 0.5 + 29), the 2 and the 4 (weights 1).
        {"five_masked_rows_clear_one_bin", 5, {{{2, 3}, 2.0f}, {{5, 2}, 3.0f}, {{7, 4}, 4.0f}},
         std::sqrt(37.0 + 4.0 + 16.0) / 35.0},
        // All differences equal under the mask: nothing is cleared.
        {"equal_differences_keep_every_pixel", 5, {}, std::sqrt(8.0 + 32.0) / 36.0},
    }),
    [](const testing::TestParamInfo<PartDistanceCase> &info) { return info.param.description; });

TEST(PartDistance, NoKeptWeightIsARejection)
{
    ImageCompareModel model;
    model.setMaskImage(cv::Mat(8, 8, CV_8U, cv::Scalar(255)));
    const cv::Mat base(8, 8, CV_32F, cv::Scalar(5));
    const cv::Mat noWeights = cv::Mat::zeros(8, 8, CV_32F);
    EXPECT_EQ(model.partDistance(base + 1.0, base, noWeights, 0, 8, 0.0, 0.0, ComparePart::Outer), DBL_MAX);
}

} // namespace
