#pragma once

#include "circlepixelpasses.h"

// The per-pixel passes of the circle detector one pixel at a time, as the detector first ran
// them: the judge of the vector passes in tests and their baseline in benchmarks. Not linked
// into the station.
const CirclePixelPasses &referenceCirclePixelPasses();
