#pragma once

class RingLayout;

// Ring scores of several bases against one turned picture at once, one base per
// lane of a vector register: each lane sums its own base's squared differences
// in ringScore's order (the groups of four, then the tail), so every score is
// bit for bit ringScore's. The instructions are chosen at run time: AVX2 with
// FMA where the processor has both (four bases per register; a square of a
// float difference is exact in double, so a fused multiply-add rounds as the
// separate product and sum do), SSE2 (two per register) everywhere else.
namespace RingLanes {

enum class Path {
    Sse2,
    Avx2,
};

// Whether the processor runs `path`; SSE2 always.
bool supported(Path path);

// The path the scores and the ring kernel's turns run on: AVX2 when
// supported, unless forced otherwise.
Path current();

// Makes the scores and turns run on `path` from now on, for every thread
// (tests and benchmarks compare the paths); false, and nothing changes, when
// the processor does not run it.
bool force(Path path);

// The squared sums whose roots ringScore returns, of `count` bases
// (ring-ordered for `layout`) against `turned`, into `sums`: bit for bit what
// cv::norm with NORM_L2SQR gives on the full-size masked difference.
void squaredSums(const float *turned, const float *const *bases, double *sums, int count, const RingLayout &layout);

// ringScore of `count` bases (ring-ordered for `layout`) against `turned`
// into `scores`.
void scores(const float *turned, const float *const *bases, float *scores, int count, const RingLayout &layout);

// ringScoreUnlessAbove of each base with its own bound: score k may stop once
// float(sqrt(partial sum)) exceeds bounds[k], and is then above bounds[k] and
// not above the full score.
void scoresUnlessAbove(const float *turned, const float *const *bases, const float *bounds, float *scores, int count,
                       const RingLayout &layout);

} // namespace RingLanes
