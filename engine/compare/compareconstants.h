#pragma once

#include <cstddef>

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
// A picture of width W is reduced to a square of side 4 x trunc(W / this / 4) (single precision).
constexpr float kSideDivisor = 2.8846154f;
// Side, in pixels, of the hub-centre crop taken about the middle of a picture.
constexpr int kCropSide = 220;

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

// Preparation of a picture for comparison: a 3 x 3 Gaussian blur of this sigma
// (pixels), and the per-radius normalisation to this mean grey.
constexpr int kBlurSize = 3;
constexpr double kBlurSigma = 5.0;
constexpr float kRadialScale = 125.0f;
// Degrees per bin of the per-degree matching to the compare base.
constexpr float kAngularBinDegrees = 1.0f;
// Grey values of the compared outer picture below this become 0.
constexpr float kOuterDarkCut = 10.0f;

// Size gates of a comparison, in pixels of the prepared pictures.
constexpr int kOuterSizeTolerance = 15;
constexpr int kInnerSizeTolerance = 3;

// Shares of the two halves in a distance, and the share of each half's ring
// kept when the largest differences are clipped.
constexpr double kOuterShare = 0.6;
constexpr double kInnerShare = 0.4;
constexpr float kOuterKeepShare = 0.98f;
constexpr float kInnerKeepShare = 0.97f;

// Diameter penalty: differences below this many pixels cost nothing; each
// pixel (and each unit of a reference) above adds this share.
constexpr int kPenaltyFreeDiameterPixels = 10;
constexpr double kPenaltyPerUnit = 0.01;

// At most this many distances are cached; the next one empties the cache.
constexpr std::size_t kDistanceCacheSize = 100;

// Training: target deviation of the outer weights and weights below the cut
// dropped; the mean the inner weights are scaled to.
constexpr double kOuterWeightDeviation = 150.0;
constexpr float kOuterWeightCut = 10.0f;
constexpr double kInnerWeightMean = 127.0;
// Largest value of the symmetric weight map.
constexpr float kWeightCeiling = 255.0f;
// Outer differences above this lower the final outer weights.
constexpr float kOuterDifferenceLimit = 1000.0f;
// Difference maps are scaled to 0..this before they lower the weights.
constexpr double kDifferenceScale = 255.0;
// Circles of the hub centre counted in training: radii strictly between these
// shares of the largest circle's radius.
constexpr double kSmallCircleMinShare = 0.012;
constexpr double kSmallCircleMaxShare = 0.023;

// Weight retraining: differences below this (grey levels) lower the weight, and
// differences are limited to kDifferenceScale first.
constexpr float kAttenuationLimit = 0.5f;

// Threshold between the own and the foreign distances.
constexpr double kThresholdOwnShare = 0.3;
constexpr double kThresholdForeignShare = 0.7;
constexpr double kThresholdCapFactor = 1.8;

} // namespace CompareConstants
