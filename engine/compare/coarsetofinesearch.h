#pragma once

#include "angleranges.h"
#include "anglesearchresult.h"

#include <opencv2/core.hpp>

#include <vector>

// One angle interval [start, end) of a level, in degrees.
struct AngleInterval
{
    float start;
    float end;
};

// The course of one coarse-to-fine rotation search, level by level from the
// coarsest to full size, at 1-degree steps. A level whose ranges are still the
// whole circle searches [startAngle, endAngle) and turns its scores into one
// range per valley of the spoke period (none found: the next level searches the
// whole circle again); any other level refines its ranges and narrows them to
// half their width. Which angles a level scores depends only on the coarser
// levels, so a caller may learn them first (intervals) and score them any way
// that gives searchAllAngles' scores (scoreLevel).
class CoarseToFineSearch
{
public:
    CoarseToFineSearch(int coarsestLevel, float startAngle, float endAngle);

    // The level scoreLevel works on next; below 0 when the search is over.
    int level() const { return m_level; }
    bool finished() const { return m_level < 0; }

    // Whether the current level searches the whole circle (every score is read)
    // rather than refining ranges (only each range's first minimum is read).
    bool searchesWholeCircle() const;

    // The intervals the current level scores, in the order scoreLevel hands them to its scorer.
    std::vector<AngleInterval> intervals() const;

    // Scores the current level through `scorer` and moves to the next finer level.
    void scoreLevel(const IntervalScorer &scorer);

    // The last single-level search: the best range at level 0, the
    // whole-circle search of level 0 when the period showed only there, or no
    // scores when no level showed a single spoke period.
    const AngleSearchResult &result() const { return m_result; }

    // Angles scored so far, over every level.
    int evaluatedAngles() const { return m_evaluatedAngles; }

private:
    int m_level;
    float m_startAngle;
    float m_endAngle;
    std::vector<cv::Range> m_ranges;
    AngleSearchResult m_result;
    int m_evaluatedAngles = 0;
};
