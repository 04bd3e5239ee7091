#pragma once

// Constants of the valve locator, with their units. Lengths given as a share are
// multiples of the expected valve-hole radius unless told otherwise.
namespace PositioningConstants {

// The angle reported for a valve that was looked for and not found, and for a
// picture that could not be searched at all (degrees; the station treats every
// angle from 361 on as "not found").
constexpr double kNotFoundAngle = 361.0;
constexpr double kFailedAngle = 365.0;

// Pictures with a shorter side are not searched (pixels).
constexpr int kMinPictureSide = 32;

// Circles whose centres lie this close count as one concentric set: the share of
// the set's largest radius, and never less than kMinConcentricTolerance pixels.
constexpr double kConcentricToleranceShare = 0.01;
constexpr double kMinConcentricTolerance = 2.0;
// The largest circle of the set is the rim when its radius reaches this share of
// the picture's inscribed radius.
constexpr double kMinRimShare = 0.5;

// Half side of the square core compared with its ring neighbours: inscribed in
// the expected hole, so the core holds hole pixels only.
constexpr double kCoreShare = 0.7;
// The two ring neighbours of the core lie this far before and after it along the ring.
constexpr double kNeighbourFromShare = 1.5;
constexpr double kNeighbourToShare = 3.5;
// A spot whose score (contrast against its ring) stays below this is no valve hole.
constexpr double kMinScore = 0.2;

// Half side of the window in which the found spot is measured as a blob.
constexpr double kBlobWindowShare = 2.0;
// A blob's pixel area must lie within these multiples of the expected hole's area.
constexpr double kMinBlobAreaRatio = 0.25;
constexpr double kMaxBlobAreaRatio = 4.0;
// Long over short side of a blob's bounding box.
constexpr double kMaxBlobAspect = 2.5;

// Calibration from a click: the hole is looked for within this share of the
// wheel radius about the click, and the band reaches this many hole radii
// beyond the hole on both sides.
constexpr double kClickWindowWheelShare = 0.08;
constexpr double kBandMarginShare = 2.0;
// The outer edge of a band may lie beyond the wheel circle, but not by more than this factor.
constexpr double kMaxBandOuter = 2.0;
// Expected holes below this radius cannot be told from noise (pixels).
constexpr double kMinHoleRadius = 1.0;

} // namespace PositioningConstants
