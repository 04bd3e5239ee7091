#pragma once

#include <climits>

// OpenCV's fixed-point warp, which the ring kernel reproduces: source
// coordinates in 1/1024 pixel, interpolation weights in 1/32 pixel steps
// (tables of 32 x 32 fraction pairs), each coordinate rounded by half a weight
// step; source positions kept as shorts.
namespace FixedPointWarp {

constexpr int kAbBits = 10;
constexpr int kAbScale = 1 << kAbBits;
constexpr int kInterBits = 5;
constexpr int kInterTabSize = 1 << kInterBits;
constexpr int kRoundDelta = kAbScale / kInterTabSize / 2;
constexpr int kLargestSide = SHRT_MAX / 2;
// The bicubic weights of 8-bit pictures: integers that sum to 1 << 15.
constexpr int kCoefficientBits = 15;
constexpr int kCoefficientScale = 1 << kCoefficientBits;

} // namespace FixedPointWarp
