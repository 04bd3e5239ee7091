#pragma once

#include "valvelocator.h"

// The parts the valve locator first searched with: the circle detector's reference passes and a
// ring search that takes a sine and cosine per sample in fresh buffers. The judge of
// ValveLocator() in tests and its baseline in benchmarks; not linked into the station.
ValveLocator::Parts referenceValveLocatorParts();
