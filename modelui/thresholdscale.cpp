/*
 * Converts between a distance threshold and a slider percentage by linear interpolation, with
 * guards for ranges that have no usable width.
 */
#include "thresholdscale.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// The largest value a model without foreign distances reports as its smallest foreign distance.
constexpr double kNoForeignDistances = -4.8366978272229995e-26;
constexpr double kPercent = 100.0;

} // namespace

int ThresholdScale::percentage(double disThre, double falseMin, double trueMax)
{
    const double threshold = disThre >= DBL_MAX ? falseMin : disThre;
    // Written as a negation so that a NaN also ends here.
    if (!(falseMin >= trueMax))
        return 0;
    const double step = (falseMin - trueMax) / kPercent;
    // With trueMax 100, falseMin 300 and threshold 150 the step is 2 and the result 25.
    const double quotient = (threshold - trueMax) / step;
    if (step == 0.0 || !std::isfinite(step) || !std::isfinite(quotient))
        return 0;
    // Converting a double outside the int range is undefined, so both ends are cut off first.
    if (quotient >= double(INT_MAX))
        return INT_MAX;
    if (quotient <= double(INT_MIN))
        return INT_MIN;
    return int(quotient);
}

bool ThresholdScale::adjustable(double falseMin)
{
    return !(falseMin <= kNoForeignDistances);
}

double ThresholdScale::threshold(int position, double falseMin, double trueMax)
{
    return ((falseMin - trueMax) / kPercent) * position + trueMax;
}
