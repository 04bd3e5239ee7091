/*
 * Builds hub designs with known valve positions, varies them into test cases and supplies the
 * angle arithmetic for scoring. A case carries its final parameters, so syntheticValveAngle gives
 * the expected angle for the very picture drawn from them, and angleDifference compares that with
 * a measured angle.
 */
#include "valvehubs.h"

#include <cmath>

namespace {

// The three trailing floats are pitch radius, hole radius and angle; swapping them still compiles.
ValveHubDesign design(std::string name, int spokes, SpokeShape shape, float pitch, float hole, float angle)
{
    ValveHubDesign d{std::move(name), SyntheticHubParams()};
    d.params.spokeCount = spokes;
    d.params.spokeShape = shape;
    d.params.valvePitchRadius = pitch;
    d.params.valveHoleRadius = hole;
    d.params.valveAngleDeg = angle;
    return d;
}

} // namespace

std::vector<ValveHubDesign> valveHubDesigns()
{
    std::vector<ValveHubDesign> designs;
    designs.push_back(design("five straight", 5, SpokeShape::Straight, 188.0f, 5.0f, 90.0f));
    designs.push_back(design("six tapered", 6, SpokeShape::Tapered, 185.0f, 5.5f, 30.0f));
    designs.push_back(design("ten mirrored", 10, SpokeShape::Mirrored, 190.0f, 4.5f, 200.0f));
    ValveHubDesign split = design("seven split, four lugs", 7, SpokeShape::Split, 186.0f, 5.5f, 300.0f);
    split.params.lugHoleCount = 4;
    split.params.rimInnerRadius = 168.0f;
    designs.push_back(split);
    ValveHubDesign twisted = design("five twisted, wide bore", 5, SpokeShape::Twisted, 192.0f, 4.0f, 135.0f);
    twisted.params.boreRadius = 32.0f;
    designs.push_back(twisted);
    return designs;
}

std::vector<ValveHubCase> valveHubCases(int count, uint64_t seed)
{
    const std::vector<ValveHubDesign> designs = valveHubDesigns();
    cv::RNG rng(seed);
    std::vector<ValveHubCase> cases;
    for (int i = 0; i < count; ++i) {
        ValveHubCase c;
        c.design = i % static_cast<int>(designs.size());
        // This call comes first because the assignments below must win over any values it sets in
        // the same fields. All draws share one generator, so reordering them changes the cases a
        // seed gives.
        c.params = withRandomDisturbances(designs[c.design].params, rng.next());
        c.params.rotationDeg = rng.uniform(0.0, 360.0);
        c.params.centreOffset = cv::Point2f(rng.uniform(-12.0f, 12.0f), rng.uniform(-12.0f, 12.0f));
        c.params.gain = rng.uniform(0.8f, 1.2f);
        c.params.noiseSigma = rng.uniform(1.5f, 5.0f);
        c.params.blurSigma = rng.uniform(0.0f, 1.2f);
        cases.push_back(c);
    }
    return cases;
}

double syntheticValveAngle(const SyntheticHubParams &params)
{
    // fmod keeps the sign of its input: 300 + 90 gives 30, but -30 stays -30 and needs the extra
    // turn to become 330.
    const double angle = std::fmod(params.valveAngleDeg + params.rotationDeg, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

double angleDifference(double a, double b)
{
    // For 350 and 10 the plain distance is 340, which folds to 20.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}
