/*
 * Runs a rotation search from coarse to fine: each scoreLevel call scores the current level, turns
 * the scores into the ranges of the next one and steps down. intervals reads those same ranges, so
 * it must be called before the scoreLevel whose angles it announces.
 */
#include "coarsetofinesearch.h"

#include "compareconstants.h"

namespace {

// The range that stands for the whole circle.
const cv::Range kWholeCircle(0, static_cast<int>(CompareConstants::kFullTurnDegrees));

} // namespace

CoarseToFineSearch::CoarseToFineSearch(int coarsestLevel, float startAngle, float endAngle)
    : m_level(coarsestLevel)
    , m_startAngle(startAngle)
    , m_endAngle(endAngle)
    , m_ranges{kWholeCircle}
{
}

bool CoarseToFineSearch::searchesWholeCircle() const
{
    // Size alone decides: a single range of 360 entries counts as the whole circle wherever it
    // starts.
    return m_ranges.size() == 1 && m_ranges.front().size() >= kWholeCircle.size();
}

std::vector<AngleInterval> CoarseToFineSearch::intervals() const
{
    if (finished())
        return {};
    if (searchesWholeCircle())
        return {AngleInterval{m_startAngle, m_endAngle}};
    std::vector<AngleInterval> list;
    for (const cv::Range &range : m_ranges)
        list.push_back(AngleInterval{static_cast<float>(range.start), static_cast<float>(range.end)});
    return list;
}

void CoarseToFineSearch::scoreLevel(const IntervalScorer &scorer)
{
    if (finished())
        return;
    const float step = CompareConstants::kPyramidStepDegrees;
    if (searchesWholeCircle()) {
        scorer(m_startAngle, m_endAngle, m_result);
        m_evaluatedAngles += static_cast<int>(m_result.scores.size());
        candidateRanges(m_result.scores, step, m_ranges);
        // No period at this level: the next finer level searches the whole circle again.
        if (m_ranges.empty()) {
            // Cleared so that result does not offer the scores of a level without a period.
            m_result.clearScores();
            m_ranges.assign(1, kWholeCircle);
        }
    } else {
        cv::Mat scores;
        m_evaluatedAngles += refineRanges(m_ranges, scores, m_result, scorer);
        narrowRanges(scores, step, m_ranges, CompareConstants::kRangeShrink);
    }
    // Level 0 steps to -1, which finished reads as the end.
    --m_level;
}
