#pragma once

#include "synthetichub.h"

#include <cstdint>
#include <string>
#include <vector>

// Hub pictures for the valve locator's accuracy test and benchmark: a few hub
// designs, each with its valve hole at its own pitch radius, size and angle, and
// many pictures of them turned, shifted and disturbed.

// One hub design, drawn untouched: the picture its positioning task is calibrated on.
struct ValveHubDesign
{
    std::string name;
    SyntheticHubParams params;
};

// Five designs of the default picture size: spoke counts and shapes, lug holes,
// bores and valve holes of radius 4 .. 5.5 at pitch radii 185 .. 192.
std::vector<ValveHubDesign> valveHubDesigns();

// One picture to locate the valve on.
struct ValveHubCase
{
    int design = 0; // index into valveHubDesigns()
    SyntheticHubParams params;
};

// `count` pictures going round the designs, each turned by a random angle, shifted
// up to 12 pixels and disturbed harder than withRandomDisturbances (gain 0.8 .. 1.2,
// noise sigma 1.5 .. 5, blur up to 1.2); equal seeds give equal cases.
std::vector<ValveHubCase> valveHubCases(int count, uint64_t seed);

// The valve's true angle in the picture: degrees counter-clockwise on the screen
// from the +x axis, in [0, 360).
double syntheticValveAngle(const SyntheticHubParams &params);

// |a - b| across the wrap, degrees in [0, 180].
double angleDifference(double a, double b);
