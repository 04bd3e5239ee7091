#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

// Shapes of the spokes between the hub centre and the rim.
enum class SpokeShape {
    Straight, // a bar of constant width
    Tapered,  // narrowing from the hub toward the rim to taperRatio × width
    Split,    // one bar that forks into two arms, splitAngleDeg apart at the rim
    Twisted,  // a bar curving by twistDeg between the hub and the rim
    Mirrored, // twisted bars whose neighbours curve the other way: mirrored pairs
};

// Everything that describes one synthetic wheel-hub picture: the hub model's
// geometry, its pose and the disturbances of the camera picture. Lengths are
// pixels at scale 1, angles degrees counter-clockwise on the screen from the
// positive x axis (the sense of OpenCV's rotation matrix). The defaults draw a
// five-spoke hub that fills a 440 × 440 picture and keeps its centre (bore,
// lug holes) inside the middle 220 × 220.
struct SyntheticHubParams
{
    int size = 440; // picture side W

    // Hub model.
    float rimOuterRadius = 205.0f;
    float rimInnerRadius = 172.0f;
    int spokeCount = 5; // 3..24
    float spokeWidth = 30.0f; // at the hub end
    SpokeShape spokeShape = SpokeShape::Straight;
    float spokePhaseDeg = 0.0f; // direction of the first spoke at the hub
    float taperRatio = 0.4f; // Tapered: width at the rim / width at the hub
    float splitAngleDeg = 10.0f; // Split: angle between the two arms at the rim
    float twistDeg = 24.0f; // Twisted, Mirrored: turn of a spoke from hub to rim
    float hubRadius = 84.0f; // the centre disc the spokes start from
    float boreRadius = 24.0f;
    int lugHoleCount = 5; // 0 for none
    float lugPitchRadius = 54.0f;
    float lugHoleRadius = 7.0f;
    float lugPhaseDeg = 36.0f;
    float valvePitchRadius = 188.0f; // distance of the valve hole from the centre
    float valveHoleRadius = 5.0f;
    float valveAngleDeg = 90.0f;
    bool valveHole = true; // false: the rim is drawn whole, as a hub whose valve hole is hidden

    // Pose: the hub turned about its centre, which sits at (W / 2, W / 2) + centreOffset.
    double rotationDeg = 0.0;
    cv::Point2f centreOffset{0.0f, 0.0f}; // sub-pixel shift
    float scale = 1.0f; // every length of the hub model × scale (about 0.99..1.01)

    // Disturbances of the camera picture (not turned with the hub).
    float gain = 1.0f;
    float offset = 0.0f; // grey levels
    float gradient = 0.0f; // lighting change per rimOuterRadius along gradientAngleDeg (0.1 = ±10 %)
    float gradientAngleDeg = 0.0f;
    float noiseSigma = 0.0f; // grey levels, Gaussian
    float blurSigma = 0.0f; // pixels, added to the soft edges every picture has
    uint64_t seed = 1; // noise
};

// The picture: CV_8UC1, size × size, the hub on a dark background. Grey values
// stay in 0..229 whatever the disturbances, and edges are slightly blurred, so
// bicubic resampling cannot overshoot 255. Equal parameters give equal
// pictures; parameters that differ only in rotationDeg give the same hub turned.
// Throws cv::Exception on parameters outside the documented ranges.
cv::Mat drawSyntheticHub(const SyntheticHubParams &params);

// Where the valve hole's centre lies in the picture (x column, y row); with
// valveHole false, where it would lie.
cv::Point2f syntheticValveCentre(const SyntheticHubParams &params);

// The same hub model drawn on a picture of side `size`: every length of the
// model (radii, widths) scaled by size / params.size.
SyntheticHubParams resizedTo(SyntheticHubParams params, int size);

// params with small random camera disturbances drawn from `seed`: gain 0.95..1.05,
// offset ±6, gradient up to 0.06 in any direction, noise sigma 1.5..3, blur up
// to 0.6, centre offset ±0.5 px, scale 0.99..1.01. The hub model and the
// rotation stay as they are: another picture of the same hub.
SyntheticHubParams withRandomDisturbances(SyntheticHubParams params, uint64_t seed);
