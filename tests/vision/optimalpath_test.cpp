/*
 * Checks the steps of a dynamic programme that looks for a path of large values through a cost
 * matrix. Accumulation adds to each cell the best reachable value of the row before; backtracking
 * then walks from the last row up to the first, and differenceScores turns running totals back
 * into single gains. Accumulations are compared with plain loops on random input, backtracking
 * with a matrix small enough to follow by hand.
 */
#include "optimalpath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace TrelmoUtils;

cv::Mat randomCost(cv::Size size, uint64_t seed)
{
    cv::RNG rng(seed);
    cv::Mat m(size, CV_32F);
    rng.fill(m, cv::RNG::UNIFORM, 0, 50);
    return m;
}

// An empty guide reads as 0 everywhere, so every step then earns the same bonus of 255 * weight.
float guideOf(const cv::Mat &guide, int y, int x)
{
    return guide.empty() ? 0.0f : guide.at<float>(y, x);
}

// Plain reference of one accumulation step along the rows.
cv::Mat referenceAccumulateRows(cv::Mat cost, int window, float weight, const cv::Mat &guide)
{
    // Row i builds on the finished totals of row i - 1, so the rows must run downwards. The matrix
    // is changed in place and shares its pixels with the argument, which is why callers pass a
    // clone.
    for (int i = 1; i < cost.rows; ++i) {
        for (int k = 0; k < cost.cols; ++k) {
            // Starting at -1 is low enough because costs and guide bonuses are not negative here.
            // Column k itself is in the window, so a candidate is always found.
            float best = -1.0f;
            for (int l = k - window; l <= k + window; ++l) {
                if (l < 0 || l >= cost.cols)
                    continue;
                // The closer the two guide values, the larger the bonus: a difference of 55 at
                // weight 0.3 adds 200 * 0.3 = 60.
                const float v = cost.at<float>(i - 1, l)
                    + (255.0f - std::abs(guideOf(guide, i - 1, l) - guideOf(guide, i, k))) * weight;
                best = std::max(best, v);
            }
            cost.at<float>(i, k) += best;
        }
    }
    return cost;
}

TEST(OptimalPath, AccumulationsAgreeWithAPlainReference)
{
    const cv::Mat cost = randomCost(cv::Size(13, 9), 1);
    // Multiplying by 5 spreads the guide over 0 .. 250, so a difference stays below 255 and the
    // bonus above 0.
    const cv::Mat guide = randomCost(cv::Size(13, 9), 2) * 5;
    cv::Mat guided = cost.clone();
    optimalPathDP::accumulateRows(guided, 2, 0.3f, guide);
    EXPECT_LT(cv::norm(guided, referenceAccumulateRows(cost.clone(), 2, 0.3f, guide), cv::NORM_INF), 1e-3);

    cv::Mat unguided = cost.clone();
    optimalPathDP::accumulateRows(unguided, 3, 0.5f, cv::Mat());
    EXPECT_LT(cv::norm(unguided, referenceAccumulateRows(cost.clone(), 3, 0.5f, cv::Mat()), cv::NORM_INF), 1e-3);

    cv::Mat plain = cost.clone();
    optimalPathDP::accumulateRowsPlain(plain, 1);
    // With weight 0 the guide term vanishes, so the same reference serves the plain form.
    EXPECT_LT(cv::norm(plain, referenceAccumulateRows(cost.clone(), 1, 0.0f, cv::Mat()), cv::NORM_INF), 1e-3);

    cv::Mat columns = cost.clone();
    // A second header on the same pixels. Comparing through it shows that the result was written
    // into the caller's memory and not into a new matrix.
    const cv::Mat holder = columns;
    optimalPathDP::accumulateColumnsPlain(columns, 2);
    // Accumulating along columns equals accumulating along the rows of the transpose and turning
    // the result back.
    const cv::Mat expected = referenceAccumulateRows(cv::Mat(cost.t()), 2, 0.0f, cv::Mat()).t();
    EXPECT_LT(cv::norm(holder, expected, cv::NORM_INF), 1e-3);
}

// Plain reference of the pair accumulation, written from its definition.
cv::Mat referenceAccumulatePair(cv::Mat cost1, const cv::Mat &cost2, const cv::Mat &g1, const cv::Mat &g2, int width,
                                int window, float weight)
{
    const int w1 = cost1.cols;
    const int w2 = cost2.cols;
    for (int i = 1; i < cost1.rows; ++i) {
        for (int j = 0; j < w1; ++j) {
            // The second edge's column for column j, both counted from their own matrix's left
            // side. With w1 = 10 and width 15, column 2 pairs with column 7.
            const int partner = j + width - w1;
            if (partner < 0 || partner >= w2)
                continue;
            float best = -1.0f;
            for (int k = j - window; k <= j + window; ++k) {
                // Both edges move by the same amount from row to row, so the width stays fixed
                // along the path.
                const int kPartner = k + width - w1;
                if (k < 0 || k >= w1 || kPartner < 0 || kPartner >= w2)
                    continue;
                const float v = cost1.at<float>(i - 1, k) + cost2.at<float>(i - 1, kPartner)
                    + (255.0f - std::abs(guideOf(g1, i - 1, k) - guideOf(g1, i, j))) * weight
                    + (255.0f - std::abs(guideOf(g2, i - 1, kPartner) - guideOf(g2, i, partner))) * weight;
                best = std::max(best, v);
            }
            cost1.at<float>(i, j) += best;
        }
    }
    return cost1;
}

TEST(OptimalPath, PairAccumulationTakesBothEdgesIntoAccount)
{
    const cv::Mat cost1 = randomCost(cv::Size(10, 7), 3);
    const cv::Mat cost2 = randomCost(cv::Size(12, 7), 4);
    const cv::Mat g1 = randomCost(cv::Size(10, 7), 5);
    const cv::Mat g2 = randomCost(cv::Size(12, 7), 6);
    // With 10 and 12 columns, width 4 leaves only columns 6 to 9 with a partner, 21 only column 0,
    // and 30 none, so there the cost must stay as it was.
    for (const int width : {4, 10, 15, 21, 30}) {
        SCOPED_TRACE(width);
        cv::Mat accumulated = cost1.clone();
        optimalPathDP::accumulateRowsPair(accumulated, cost2, g1, g2, width, 2, 0.4f);
        const cv::Mat expected = referenceAccumulatePair(cost1.clone(), cost2, g1, g2, width, 2, 0.4f);
        EXPECT_LT(cv::norm(accumulated, expected, cv::NORM_INF), 1e-3);
        cv::Mat unguided = cost1.clone();
        optimalPathDP::accumulateRowsPair(unguided, cost2, cv::Mat(), cv::Mat(), width, 2, 0.4f);
        EXPECT_LT(cv::norm(unguided, referenceAccumulatePair(cost1.clone(), cost2, cv::Mat(), cv::Mat(), width, 2, 0.4f),
                           cv::NORM_INF),
                  1e-3);
    }
}

TEST(OptimalPath, BacktrackingFollowsTheLargestValuesAndPrefersTheLeftmost)
{
    // The 9s at both ends of row 0 are the largest values but lie outside the window reached from
    // row 1, so the path must not jump to them.
    const cv::Mat cost = (cv::Mat_<float>(3, 6) << 9, 0, 0, 0, 0, 9,  // row 0
                          0, 0, 5, 0, 5, 0,                           // row 1
                          1, 7, 2, 3, 7, 0);                          // row 2: two equal maxima
    // The old entry must be replaced, not added to.
    std::vector<int> path = {42};
    std::vector<float> scores;
    optimalPathDP::backtrackRows(cost, path, scores, 1);
    // Row 2 picks column 1, row 1 is searched in 0 .. 2, row 0 in 1 .. 3.
    EXPECT_EQ(path, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(scores, (std::vector<float>{0.0f, 5.0f, 7.0f}));

    std::vector<int> columnPath;
    // The transposed matrix holds the same problem along columns, so the path must be the same.
    optimalPathDP::backtrackColumns(cost.t(), columnPath, scores, 1);
    EXPECT_EQ(columnPath, path);

    // A window without a value above -1 gives the entry -1.
    const cv::Mat low(2, 3, CV_32F, cv::Scalar(-5.0f));
    // Both outputs still hold three entries from the call above; the path has to shrink to the two
    // rows of this matrix.
    optimalPathDP::backtrackRows(low, path, scores, 1);
    EXPECT_EQ(path, (std::vector<int>{-1, -1}));
}

TEST(OptimalPath, DifferenceScoresGivesTheGainOfEachStep)
{
    // Each entry loses the one after it: 10 - 6 = 4 and 6 - 1 = 5. The last has no successor and
    // keeps its 1.
    std::vector<float> scores = {10.0f, 6.0f, 1.0f};
    optimalPathDP::differenceScores(scores);
    EXPECT_EQ(scores, (std::vector<float>{4.0f, 5.0f, 1.0f}));
    std::vector<float> none;
    optimalPathDP::differenceScores(none);
    EXPECT_TRUE(none.empty());
}

} // namespace
