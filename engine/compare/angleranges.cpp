/*
 * Builds and narrows the angle ranges of the rotation search. candidateRanges derives the first
 * ranges from the valleys of a full-circle score list; refineRanges scores each range into one
 * matrix row, and narrowRanges shrinks each range about its row's minimum. Lower scores are better
 * throughout. Row i belongs to range i, so the ranges must not be reordered between scoring and
 * narrowing.
 */
#include "angleranges.h"

#include "anglesearchresult.h"
#include "compareconstants.h"
#include "periodtest.h"

#include "trelmoutils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

void makeRanges(const std::vector<int> &angles, std::vector<cv::Range> &ranges, int halfWidth)
{
    ranges.clear();
    for (int a : angles)
        ranges.emplace_back(a - halfWidth, a + halfWidth + 1);
}

void candidateRanges(std::vector<float> scores, float step, std::vector<cv::Range> &ranges)
{
    ranges.clear();
    if (scores.empty())
        return;
    const int m = static_cast<int>(std::min_element(scores.begin(), scores.end()) - scores.begin());
    // Starting at the minimum keeps the deepest valley from being cut by the ends of the list. The
    // list is a by-value copy, so the caller's order is unaffected.
    std::rotate(scores.begin(), scores.begin() + m, scores.end());
    cv::Mat standardised;
    TrelmoUtils::normalizeMeanStd(cv::Mat(1, static_cast<int>(scores.size()), CV_32F, scores.data()), standardised,
                                  0.0, 1.0);
    std::set<int> counts;
    candidateCounts(counts);
    std::vector<int> valleys;
    if (detectPeriod(standardised, counts, CompareConstants::kValleyHalfWindow, &valleys) < 0)
        return;
    // The last valley repeats the first across the wrap (only in lists longer than a turn).
    if (valleys.size() >= 2
        && circularDifference(static_cast<float>(valleys.front()), static_cast<float>(valleys.back()))
               < CompareConstants::kSameValleyDegrees)
        valleys.pop_back();
    std::vector<int> angles;
    // Adding m undoes the rotation. With m = 350 and step 1, valleys 0 and 90 become 350 and 80;
    // 80 lies below the minimum's angle, so the rotation below gives 80, 350. If no angle wrapped,
    // that rotation changes nothing.
    for (int v : valleys)
        angles.push_back(TrelmoUtils::normalizeAngle(static_cast<int>(static_cast<float>(v + m) * step)));
    // Angles that wrapped past 360 go first.
    const float minimumAngle = static_cast<float>(m) * step;
    const auto wrapped = std::find_if(angles.begin(), angles.end(),
                                      [minimumAngle](int a) { return static_cast<float>(a) < minimumAngle; });
    std::rotate(angles.begin(), wrapped, angles.end());
    makeRanges(angles, ranges, CompareConstants::kCandidateHalfWidth);
}

void narrowRanges(const cv::Mat &scores, float step, std::vector<cv::Range> &ranges, float factor)
{
    CV_Assert(scores.rows >= static_cast<int>(ranges.size()));
    for (size_t i = 0; i < ranges.size(); ++i) {
        cv::Point minimum;
        cv::minMaxLoc(scores.row(static_cast<int>(i)), nullptr, nullptr, &minimum, nullptr);
        // Centre and width are both read before start is overwritten. For [80, 101), step 1,
        // minimum at column 12 and factor 0.5, c is 92 and half is 5.25, giving [86, 97).
        const float c = static_cast<float>(ranges[i].start) + step * static_cast<float>(minimum.x);
        const float w = static_cast<float>(ranges[i].end - ranges[i].start);
        const double half = static_cast<double>(w) * 0.5 * factor;
        ranges[i].start = static_cast<int>(std::floor(static_cast<float>(static_cast<double>(c) - half)));
        ranges[i].end = static_cast<int>(std::floor(static_cast<float>(static_cast<double>(c) + half)));
    }
}

int refineRanges(const std::vector<cv::Range> &ranges, cv::Mat &scores, AngleSearchResult &best,
                 const IntervalScorer &scorer)
{
    if (ranges.empty())
        return 0;
    scores.create(static_cast<int>(ranges.size()), ranges.front().size(), CV_32F);
    // Unfilled columns keep FLT_MAX, so they cannot beat a lower score when a row's minimum is
    // sought.
    scores.setTo(FLT_MAX);
    int evaluated = 0;
    double lowest = DBL_MAX;
    for (size_t i = 0; i < ranges.size(); ++i) {
        AngleSearchResult candidate;
        scorer(static_cast<float>(ranges[i].start), static_cast<float>(ranges[i].end), candidate);
        evaluated += static_cast<int>(candidate.scores.size());
        float *row = scores.ptr<float>(static_cast<int>(i));
        // Scores beyond the width of the first range are cut off here, yet they still count as
        // evaluated.
        std::copy_n(candidate.scores.begin(), std::min<size_t>(candidate.scores.size(), scores.cols), row);
        const float rowMinimum = *std::min_element(row, row + scores.cols);
        // Starting from DBL_MAX lets the first range win even if its row holds only FLT_MAX, so
        // best is always set once there is a range.
        if (rowMinimum < lowest) {
            lowest = rowMinimum;
            best = candidate;
        }
    }
    return evaluated;
}
