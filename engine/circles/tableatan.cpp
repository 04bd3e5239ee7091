#include "tableatan.h"

#include <array>
#include <cmath>

namespace {

constexpr int kAtanTableSteps = 1024;
// Stands in for a zero larger component so that lo / hi stays defined (the result is then 0).
constexpr double kZeroComponent = 0.000001;

using AtanTable = std::array<double, kAtanTableSteps + 1>;

const AtanTable &atanTable()
{
    // A function-local static is initialised exactly once, even under concurrent first calls.
    static const AtanTable table = [] {
        AtanTable t{};
        for (int i = 0; i <= kAtanTableSteps; ++i)
            t[i] = std::atan(static_cast<double>(i) / kAtanTableSteps);
        return t;
    }();
    return table;
}

} // namespace

double tableAtan2(double y, double x)
{
    const AtanTable &table = atanTable();
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    double hi = ay > ax ? ay : ax;
    const double lo = ay > ax ? ax : ay;
    if (hi == 0.0)
        hi = kZeroComponent;
    const double ratio = lo / hi;
    // lo <= hi keeps the ratio in [0, 1]; a NaN component reads entry 0 instead of an undefined cast.
    const int index = ratio >= 0.0 && ratio <= 1.0 ? static_cast<int>(ratio * kAtanTableSteps) : 0;
    const double t = table[index];
    const bool steep = ay > ax;
    const bool sameSigns = (x >= 0 && y >= 0) || (x < 0 && y < 0);
    if (sameSigns)
        return steep ? M_PI / 2 - t : t;
    return steep ? M_PI / 2 + t : M_PI - t;
}
