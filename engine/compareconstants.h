#pragma once

// Constants of the comparison engine, with their units.
namespace CompareConstants {

constexpr float kFullTurnDegrees = 360.0f;

// Spoke counts the period test can report.
constexpr int kMinSpokeCount = 4;
constexpr int kMaxSpokeCount = 24;

// Results of the period test besides a count.
constexpr int kNoPeriod = -1;
constexpr int kSeveralPeriods = -2;

// Half width, in profile entries (degrees), of the window in which each valley is looked for.
constexpr int kValleyHalfWindow = 5;

// Side, in pixels, of the inner (hub-centre) pictures of a trained model.
constexpr int kInnerSide = 76;
// Outer sides are whole multiples of this many pixels.
constexpr int kOuterSideMultiple = 4;

// Levels and reduction of the coarse-to-fine rotation search.
constexpr int kSearchLevels = 3;
constexpr float kLevelScale = 0.5f;
// Step, in degrees, of every level of the coarse-to-fine search.
constexpr float kPyramidStepDegrees = 1.0f;
// Half width, in degrees, of the range searched about each candidate angle at the first finer level.
constexpr int kCandidateHalfWidth = 10;
// Share of a range's width kept at each finer level.
constexpr float kRangeShrink = 0.5f;
// Two valleys closer than this, in degrees, across the wrap are one valley.
constexpr float kSameValleyDegrees = 2.0f;

} // namespace CompareConstants
