#pragma once

#include <opencv2/core.hpp>

#include <set>
#include <vector>

// The period test: which count n of evenly spaced, clean valleys explains a
// circular profile (rotation dissimilarities or angle scores, lower is better).

// Empties `counts` and fills it with the spoke counts 4..24.
void candidateCounts(std::set<int> &counts);

// True when some value v of [begin, end) has lo <= v <= hi; values that are not
// numbers never count.
bool anyWithin(const float *begin, const float *end, float lo, float hi);

// True when every valley of the finer count (positions `fine`, ascending) that
// lies strictly inside a segment between two neighbouring valleys of `coarse`
// (ascending), apart from the first one found at or after the segment's start,
// lies at or above the straight line joining the segment's two valleys, raised by
// 5 % of the segment's height; the finer count's extra valleys are then shallow.
// profile: 1 x C CV_32F; every position in [0, C).
bool finerValleysShallow(const cv::Mat &profile, const std::vector<int> &coarse, const std::vector<int> &fine);

// Samples the valleys of every count of `counts` (samplePeaks with halfWindow) and keeps
// none of them: always -1, no count. profile as for detectPeriod.
int sampleAllCounts(const cv::Mat &profile, const std::set<int> &counts, int halfWindow);

// `count` whole positions from a, s apart with s = (b - a) / count in whole numbers:
// a, a + s, ..., a + (count - 1) x s. Empty for a count below 1.
std::vector<int> evenlySpaced(int a, int b, int count);

// The count n of `candidates` (visited from the largest down) whose n valleys,
// each the first minimum within +-halfWindow of floor(i x (C - 1) / n), bound
// clean segments (no value between two valleys at or below the lower of them, no
// segment anti-correlated with the one before), after smaller counts have
// replaced accepted multiples whose extra valleys are shallow. Returns that count;
// -1 when no count passes, -2 when several counts that are not multiples of each
// other pass. `valleys` (may be null) receives the positions of the last count
// accepted, which is the returned one when the result is not negative.
// profile: 1 x C CV_32F continuous, C >= 1; halfWindow >= 0. Throws cv::Exception
// on other input.
int detectPeriod(const cv::Mat &profile, const std::set<int> &candidates, int halfWindow,
                 std::vector<int> *valleys = nullptr);
