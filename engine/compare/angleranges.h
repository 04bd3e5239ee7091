#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

struct AngleSearchResult;

// Angle ranges of the coarse-to-fine rotation search: one narrow range of whole
// degrees about each valley of a spoke period, narrowed level by level. A range
// [start, end) may start below 0 or end above 360; its angles are used as they are.

// `ranges` = for each angle a, [a - halfWidth, a + halfWidth + 1).
void makeRanges(const std::vector<int> &angles, std::vector<cv::Range> &ranges, int halfWidth);

// The ranges about the valleys of a full-circle score list (score i at angle
// i x step): the list is turned so that its first minimum m comes first,
// standardised, and its spoke period found (detectPeriod, counts 4..24, half
// window 5); each valley v becomes the angle normalizeAngle((int)((v + m) x step))
// with a range of 21 whole degrees about it, the angles that wrapped past 360
// first. A last valley within 2 degrees of the first across the wrap is dropped.
// No single period (or no scores) leaves `ranges` empty.
void candidateRanges(std::vector<float> scores, float step, std::vector<cv::Range> &ranges);

// Each range i is re-centred on the angle c of the first minimum of row i of
// `scores` (CV_32F, one row per range, column x at start + step x x) and given
// the width factor x its width: [floor(c - w x factor / 2), floor(c + w x factor / 2)).
// scores: at least as many rows as there are ranges.
void narrowRanges(const cv::Mat &scores, float step, std::vector<cv::Range> &ranges, float factor);

// Scores the angles of [startAngle, endAngle) of one level into `record` as
// ImageCompareModel::searchAllAngles does it: the record begun for that
// interval (AngleSearchResult::beginInterval) and every angle scored.
using IntervalScorer = std::function<void(float startAngle, float endAngle, AngleSearchResult &record)>;

// Scores each range [start, end) through `scorer` into a fresh record, copies
// its scores into row i of `scores` (CV_32F, one row per range, as wide as the
// first range, FLT_MAX where a range has fewer angles) and leaves in `best` the
// record of the range whose lowest score is smallest (the earlier on a tie).
// No ranges: nothing happens. Returns the number of angles scored.
int refineRanges(const std::vector<cv::Range> &ranges, cv::Mat &scores, AngleSearchResult &best,
                 const IntervalScorer &scorer);
