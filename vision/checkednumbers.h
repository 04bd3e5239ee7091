#pragma once

#include <cmath>
#include <limits>

// Float-to-integer conversions that stay defined for NaN and for values beyond
// int's range (a plain cast is undefined there). Internal to the library.
namespace TrelmoUtils::checked {

// v truncated toward zero; NaN gives `fallback`, values beyond int's range
// clamp to its ends.
inline int truncatedInt(double v, int fallback = 0)
{
    if (std::isnan(v))
        return fallback;
    constexpr double lowest = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<int>::max());
    if (v <= lowest)
        return std::numeric_limits<int>::min();
    if (v >= highest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// floor(v) with the same guards.
inline int flooredInt(double v, int fallback = 0)
{
    return truncatedInt(std::floor(v), fallback);
}

// v rounded to nearest, halves to even as cvRound, with the same guards.
inline int roundedInt(double v, int fallback = 0)
{
    return truncatedInt(std::nearbyint(v), fallback);
}

// v truncated toward zero and clamped to 0..255; NaN gives 0.
inline unsigned char truncatedByte(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<unsigned char>(v);
}

} // namespace TrelmoUtils::checked
