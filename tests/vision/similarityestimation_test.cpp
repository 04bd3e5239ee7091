// Through the library's one include, which must hold every family together.
#include "trelmoutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// The outputs of one estimate. All start at -1, so a value the function did not write shows up in
// the checks that expect another number.
struct Reported
{
    double tx = -1;
    double ty = -1;
    double angle = -1;
    double scale = -1;
};

// The shorter way round the circle, from 0 to 180. For 350 and 10 the plain difference is 340, and
// 360 - 340 gives 20, so 0 and 360 count as the same angle.
double angularDistance(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// Applies the transform the way the estimates define it: turn about the origin, scale, then shift.
// The shift is therefore not scaled or turned itself.
cv::Point2f similarityOf(const Reported &s, cv::Point2f p)
{
    const double a = s.angle * CV_PI / 180.0;
    return cv::Point2f(static_cast<float>(s.scale * (std::cos(a) * p.x - std::sin(a) * p.y) + s.tx),
                       static_cast<float>(s.scale * (std::sin(a) * p.x + std::cos(a) * p.y) + s.ty));
}

TEST(SimilarityFromVectorPairs, AVerticalTargetFallsBackOnTheLengths)
{
    Reported r;
    // The target vector (0, 2) has no x part, so a scale taken from x parts alone would not work.
    // Length 2 over length 1 gives the scale, and the turn from the x axis to the y axis gives 90.
    similarityFromVectorPairs({0, 0}, {1, 0}, {0, 0}, {0, 2}, &r.tx, &r.ty, &r.angle, &r.scale);
    EXPECT_NEAR(r.angle, 90.0, 1e-4);
    EXPECT_NEAR(r.scale, 2.0, 1e-6);
    EXPECT_NEAR(r.tx, 0.0, 1e-6);
    EXPECT_NEAR(r.ty, 0.0, 1e-6);
    // A first vector of length 0 has no scale; null outputs are skipped.
    similarityFromVectorPairs({3, 3}, {3, 3}, {0, 0}, {0, 2}, nullptr, nullptr, nullptr, &r.scale);
    EXPECT_EQ(r.scale, 0.0);
}

TEST(SimilarityFromVectorPairs, RecoversRandomSimilarities)
{
    // The fixed seed repeats the same 200 cases on each run, so the case number in the trace is
    // enough to find a failure again.
    cv::RNG rng(31);
    for (int i = 0; i < 200; ++i) {
        Reported truth;
        truth.angle = rng.uniform(0.0, 360.0);
        truth.scale = rng.uniform(0.2, 5.0);
        truth.tx = rng.uniform(-50.0, 50.0);
        truth.ty = rng.uniform(-50.0, 50.0);
        const cv::Point2f A(rng.uniform(-20.0f, 20.0f), rng.uniform(-20.0f, 20.0f));
        // B lies at least 3 away from A on both axes. A very short vector would let float rounding
        // of the mapped points swamp the angle and the scale.
        const cv::Point2f B = A + cv::Point2f(rng.uniform(3.0f, 10.0f), rng.uniform(3.0f, 10.0f));
        Reported r;
        similarityFromVectorPairs(A, B, similarityOf(truth, A), similarityOf(truth, B), &r.tx, &r.ty, &r.angle,
                                  &r.scale);
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_LT(angularDistance(r.angle, truth.angle), 1e-2);
        EXPECT_NEAR(r.scale, truth.scale, 1e-3 * truth.scale);
        // The shift gets a wider tolerance than in the fixed case: the points are floats, and an
        // error in angle or scale is multiplied by their distance from the origin.
        EXPECT_NEAR(r.tx, truth.tx, 2e-2);
        EXPECT_NEAR(r.ty, truth.ty, 2e-2);
    }
}

TEST(SimilarityFromTriples, UsesThePointsRelativeToTheFirstOfEachTriple)
{
    Reported triples;
    // Less the first point, the triples become (0, 0), (1, 0) and (0, 0), (0, 2). That is the turn
    // of 90 and the scale of 2 from the fixed vector pair test.
    similarityFromTriples({10, 10}, {10, 10}, {11, 10}, {5, 5}, {5, 5}, {5, 7}, &triples.tx, &triples.ty,
                          &triples.angle, &triples.scale);
    EXPECT_NEAR(triples.angle, 90.0, 1e-4);
    EXPECT_NEAR(triples.scale, 2.0, 1e-6);
}

struct DirectionCase
{
    std::string name;
    float angle1;
    float angle2;
    float scale;
    double angle;
};

TEST(SimilarityFromDirections, TheAngleIsTheTurnOfTheDirectionsAndTheScaleTheGivenOne)
{
    const std::vector<DirectionCase> cases = {
        {"350 to 10 degrees", 350.0f, 10.0f, 1.0f, 20.0},
        {"10 to 350 degrees", 10.0f, 350.0f, 1.0f, 340.0},
        {"scaled by 3", 45.0f, 135.0f, 3.0f, 90.0},
    };
    for (const DirectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        Reported r;
        // The points are chosen to disagree with the expected answer: their lengths are about 7.07
        // and 8.25, a ratio near 1.17. A scale of 1 or 3 can thus come only from the call, and the
        // angle only from the two directions.
        const cv::Point2f P1(4, 1);
        const cv::Point2f P2(9, 6);
        // A case with scale 1 goes through the rigid form, which takes no scale; the others pass
        // theirs on. The exact comparison holds because the table stores 1.0f itself.
        if (c.scale == 1.0f)
            rigidFromDirections(P1, P2, c.angle1, {0, 0}, {-2, 8}, c.angle2, &r.tx, &r.ty, &r.angle, &r.scale);
        else
            similarityFromDirections(P1, P2, c.angle1, {0, 0}, {-2, 8}, c.angle2, c.scale, &r.tx, &r.ty, &r.angle,
                                     &r.scale);
        EXPECT_LT(angularDistance(r.angle, c.angle), 1e-3);
        EXPECT_NEAR(r.scale, c.scale, 1e-4);
    }
}

TEST(SimilarityFromPairs, AMinusNinetyTurnWasReportedAsNinety)
{
    const cv::Point2f a1(0, 0);
    const cv::Point2f a2(4, 0);
    // Each entry is the target pair and the turn that takes the direction of a1 to a2, along +x,
    // onto it. All pairs have length 4, so the scale stays 1. From (10, 10) to (10, 6) the turn is
    // -90, which is 270.
    const std::vector<std::pair<std::vector<cv::Point2f>, double>> cases = {
        {{{10, 10}, {10, 14}}, 90.0}, {{{10, 10}, {10, 6}}, 270.0}, {{{10, 10}, {6, 10}}, 180.0}, {{{1, 1}, {5, 1}}, 0.0}};
    for (const auto &[b, angle] : cases) {
        SCOPED_TRACE(angle);
        Reported r;
        similarityFromPairs(a1, a2, b[0], b[1], &r.tx, &r.ty, &r.angle, &r.scale);
        EXPECT_LT(angularDistance(r.angle, angle), 1e-6);
        EXPECT_NEAR(r.scale, 1.0, 1e-9);
        // Here tx and ty are the midpoint of the target pair, (10, 12) in the first case, not the
        // shift after a turn about the origin as in similarityFromVectorPairs.
        EXPECT_DOUBLE_EQ(r.tx, (b[0].x + b[1].x) / 2.0);
        EXPECT_DOUBLE_EQ(r.ty, (b[0].y + b[1].y) / 2.0);
    }
}

// The nine values run row by row, so entries 2 and 5 are the x and y shift.
void expectMatrixNear(const cv::Matx33d &actual, const cv::Matx33d &expected, double tolerance)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.val[i], expected.val[i], tolerance) << "entry " << i;
}

// The unit square, with its centroid at (0.5, 0.5).
const std::vector<cv::Point2d> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(EstimateSimilarity, RotatesAboutTheCentroidsWithoutScaling)
{
    cv::Mat rotation;
    // A quarter turn about the origin: (1, 0) goes to (0, 1), (1, 1) to (-1, 1). The rotation
    // asked for through the pointer is a matrix of doubles whose entry (1, 0) is the sine of 90
    // degrees.
    expectMatrixNear(estimateSimilarity(kSquare, {{0, 0}, {0, 1}, {-1, 1}, {-1, 0}}, &rotation),
                     cv::Matx33d(0, -1, 0, 1, 0, 0, 0, 0, 1), 1e-12);
    ASSERT_EQ(rotation.type(), CV_64FC1);
    EXPECT_NEAR(rotation.at<double>(1, 0), 1.0, 1e-12);
    // Twice the size: only the centroid moves, from (0.5, 0.5) to (1, 1).
    expectMatrixNear(estimateSimilarity(kSquare, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}),
                     cv::Matx33d(1, 0, 0.5, 0, 1, 0.5, 0, 0, 1), 1e-12);
    // Only the points below both lengths count.
    expectMatrixNear(estimateSimilarity(kSquare, {{1, 1}, {2, 1}}), cv::Matx33d(1, 0, 1, 0, 1, 1, 0, 0, 1), 1e-12);
    // With no pairs to fit, the result is exactly the identity, hence the tolerance of 0.
    expectMatrixNear(estimateSimilarity({}, kSquare), cv::Matx33d::eye(), 0.0);
}

TEST(EstimateLinearTransform, FitsTheLinearMapAndTheShift)
{
    expectMatrixNear(estimateLinearTransform(kSquare, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}),
                     cv::Matx33d(1, 0, 1, 0, 1, 1, 0, 0, 1), 1e-12);
    // The same doubled square gave a shift of 0.5 without scaling. Here the map itself doubles, so
    // the shift is (1, 1) - 2 * (0.5, 0.5) = (0, 0).
    expectMatrixNear(estimateLinearTransform(kSquare, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}),
                     cv::Matx33d(2, 0, 0, 0, 2, 0, 0, 0, 1), 1e-12);
    // Points on a line leave the map singular: everything goes to dst's centroid.
    const cv::Matx33d line = estimateLinearTransform({{0, 0}, {1, 1}, {2, 2}}, {{5, 5}, {6, 7}, {7, 9}});
    // The linear part is all zeros, and the shift (6, 7) is the mean of (5, 5), (6, 7) and (7, 9).
    expectMatrixNear(line, cv::Matx33d(0, 0, 6, 0, 0, 7, 0, 0, 1), 1e-12);
    expectMatrixNear(estimateLinearTransform(kSquare, {}), cv::Matx33d::eye(), 0.0);
}

TEST(TransformSelfTest, EveryEstimateRecoversItsTransform)
{
    const std::vector<TransformSelfTestCase> cases = transformSelfTestCases();
    // Four fixed cases, 10,000 random rigid ones, the shear, 10,000 random affine ones.
    ASSERT_EQ(cases.size(), 20005u);
    constexpr double kTolerance = 1e-9;
    for (const TransformSelfTestCase &c : cases) {
        SCOPED_TRACE(c.name);
        // transformPoints writes into the list it is given, so it works on a copy and c.src stays
        // as input for the estimates.
        std::vector<cv::Point2d> mapped = c.src;
        transformPoints(mapped, c.expected);
        // First the case itself is checked: with the identity as transform, the mapped points must
        // already equal dst. Otherwise a bad case would look like a bad estimate.
        ASSERT_TRUE(checkTransform(mapped, c.dst, cv::Matx33d::eye(), 1e-12));
        EXPECT_LE(cv::norm(estimateLinearTransform(c.src, c.dst), c.expected, cv::NORM_INF), kTolerance);
        // A turn with a shift cannot reproduce a shear or a general affine map, so only the cases
        // marked for it go through estimateSimilarity.
        if (c.similarity) {
            EXPECT_LE(cv::norm(estimateSimilarity(c.src, c.dst), c.expected, cv::NORM_INF), kTolerance);
        }
    }
    EXPECT_TRUE(transformEstimationSelfTest(kTolerance));
}

} // namespace
