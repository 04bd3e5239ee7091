/*
 * Finds best paths through a cost image in two phases. An accumulation first rewrites the cost so
 * that each cell holds the best total of a path ending there; a backtracking then reads that image
 * from its last row upwards. The column variants transpose the image and reuse the row code.
 * Between the phases the caller must keep the accumulated image, and the same window should serve
 * both.
 */
#include "optimalpath.h"

#include <algorithm>
#include <cmath>

namespace TrelmoUtils {
namespace optimalPathDP {

namespace {

// Start value of each search for a maximum. Only a value above -1 replaces it, so costs are
// expected to be non-negative.
constexpr float kNoBest = -1.0f;
constexpr int kNoColumn = -1;
constexpr float kGuideRange = 255.0f;

bool isCost(const cv::Mat &m)
{
    return !m.empty() && m.type() == CV_32FC1;
}

bool fitsAsGuide(const cv::Mat &guide, const cv::Mat &cost)
{
    return guide.empty() || (guide.type() == CV_32FC1 && guide.size() == cost.size());
}

// An empty guide reads as 0 everywhere, so two guide values never differ and continuity gives its
// full 255 × weight.
float guideAt(const cv::Mat &guide, int y, int x)
{
    return guide.empty() ? 0.0f : guide.at<float>(y, x);
}

// How well two guide values continue each other, times the weight.
float continuity(float previous, float current, float weight)
{
    return (kGuideRange - std::abs(previous - current)) * weight;
}

} // namespace

void accumulateRows(cv::Mat &cost, int window, float weight, const cv::Mat &guide)
{
    if (!isCost(cost) || !fitsAsGuide(guide, cost))
        return;
    // Rows go from top to bottom because row i builds on the finished totals of row i - 1; row 0
    // keeps its plain costs. With window 1 and weight 0, a previous row 5 2 7 turns a current row
    // 1 1 1 into 6 8 8.
    for (int i = 1; i < cost.rows; ++i) {
        const float *previous = cost.ptr<float>(i - 1);
        float *current = cost.ptr<float>(i);
        for (int k = 0; k < cost.cols; ++k) {
            float best = kNoBest;
            const int first = std::max(k - window, 0);
            const int last = std::min(k + window, cost.cols - 1);
            for (int l = first; l <= last; ++l) {
                const float value
                    = previous[l] + continuity(guideAt(guide, i - 1, l), guideAt(guide, i, k), weight);
                if (value > best)
                    best = value;
            }
            current[k] += best;
        }
    }
}

void accumulateRowsPair(cv::Mat &cost1, const cv::Mat &cost2, const cv::Mat &guide1, const cv::Mat &guide2,
                        int width, int window, float weight)
{
    if (!isCost(cost1) || !isCost(cost2) || cost2.rows != cost1.rows || !fitsAsGuide(guide1, cost1)
        || !fitsAsGuide(guide2, cost2))
        return;
    const int w1 = cost1.cols;
    const int w2 = cost2.cols;
    // A left column j pairs with the right image's column j + width - w1.
    const int partner = width - w1;
    // These bounds keep j + partner inside cost2. With w1 = w2 = 100 and width 120, partner is 20
    // and columns 0 .. 79 pair with 20 .. 99. With width 30, partner is -70 and columns 70 .. 99
    // pair with 0 .. 29.
    const int firstColumn = width < w1 ? w1 - width : 0;
    const int endColumn = w2 < width ? w1 + w2 - width : w1;
    for (int i = 1; i < cost1.rows; ++i) {
        const float *previous1 = cost1.ptr<float>(i - 1);
        const float *previous2 = cost2.ptr<float>(i - 1);
        float *current = cost1.ptr<float>(i);
        for (int j = firstColumn; j < endColumn; ++j) {
            float best = kNoBest;
            // The predecessor needs a partner too, so its window is cut by the same limits as j.
            // Without them previous2 would be read outside its row.
            const int first = std::max({j - window, 0, w1 - width});
            const int last = std::min({j + window, w1 - 1, w1 + w2 - width - 1});
            for (int k = first; k <= last; ++k) {
                // previous1 holds running totals, while previous2 holds plain costs, since cost2
                // is never written.
                const float value = previous1[k] + previous2[k + partner]
                    + continuity(guideAt(guide1, i - 1, k), guideAt(guide1, i, j), weight)
                    + continuity(guideAt(guide2, i - 1, k + partner), guideAt(guide2, i, j + partner), weight);
                if (value > best)
                    best = value;
            }
            current[j] += best;
        }
    }
}

void accumulateRowsPlain(cv::Mat &cost, int window)
{
    // A weight of 0 drops the guide term.
    accumulateRows(cost, window, 0.0f, cv::Mat());
}

void accumulateColumnsPlain(cv::Mat &cost, int window)
{
    if (!isCost(cost))
        return;
    // After transposing, the columns lie as rows, and the result is transposed back below.
    cv::Mat alongRows = cost.t();
    accumulateRowsPlain(alongRows, window);
    // Back into the cost's own buffer: the accumulation is in place.
    cv::Mat accumulated = alongRows.t();
    // Size and type match, so copyTo fills the existing buffer and other headers sharing it see
    // the result. Assigning the matrix would only redirect this one header.
    accumulated.copyTo(cost);
}

void backtrackRows(const cv::Mat &cost, std::vector<int> &path, std::vector<float> &scores, int window)
{
    if (!isCost(cost))
        return;
    path.resize(static_cast<size_t>(cost.rows), kNoColumn);
    scores.resize(static_cast<size_t>(cost.rows), kNoBest);
    // The last row is searched over its full width; each earlier row is limited to the window
    // around the column just chosen. For accumulated rows 1 5 2 and 6 6 9 with window 1, the
    // search takes column 2, then column 1, giving path {1, 2} and scores {5, 9}.
    int first = 0;
    int last = cost.cols - 1;
    for (int r = cost.rows - 1; r >= 0; --r) {
        const float *row = cost.ptr<float>(r);
        int bestColumn = kNoColumn;
        float best = kNoBest;
        for (int c = first; c <= last; ++c) {
            if (row[c] > best) {
                best = row[c];
                bestColumn = c;
            }
        }
        path[static_cast<size_t>(r)] = bestColumn;
        scores[static_cast<size_t>(r)] = best;
        first = std::max(bestColumn - window, 0);
        last = std::min(bestColumn + window, cost.cols - 1);
    }
}

void backtrackColumns(const cv::Mat &cost, std::vector<int> &path, std::vector<float> &scores, int window)
{
    if (!isCost(cost))
        return;
    // Row r of the transposed image is column r of cost, so path[r] holds a row index.
    backtrackRows(cost.t(), path, scores, window);
}

void differenceScores(std::vector<float> &scores)
{
    // Going upwards, each step subtracts a neighbour not yet changed: {9, 5, 2} becomes {4, 3, 2}.
    // Writing the test as k + 1 < size keeps an empty vector from wrapping size() - 1.
    for (size_t k = 0; k + 1 < scores.size(); ++k)
        scores[k] = scores[k] - scores[k + 1];
}

} // namespace optimalPathDP
} // namespace TrelmoUtils
