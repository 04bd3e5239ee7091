#pragma once

#include "positioningconstants.h"

#include <cmath>

// The ring of a hub on which its valve hole lies, and the hole's size: what a
// positioning task keeps once it is calibrated. Every value is a share of the
// wheel radius, so a band fits every picture of the hub whatever its scale.
struct ValveBand
{
    double inner = 0.0; // inner radius of the ring
    double outer = 0.0; // outer radius of the ring
    double holeRadius = 0.0; // radius of the valve hole

    // True for finite values with 0 <= inner < outer <= kMaxBandOuter and a hole radius
    // above 0 and not beyond the ring's width.
    bool isValid() const
    {
        return std::isfinite(inner) && std::isfinite(outer) && std::isfinite(holeRadius) && inner >= 0.0
            && inner < outer && outer <= PositioningConstants::kMaxBandOuter && holeRadius > 0.0
            && holeRadius <= outer - inner;
    }

    bool operator==(const ValveBand &other) const
    {
        return inner == other.inner && outer == other.outer && holeRadius == other.holeRadius;
    }
};
