// Built with -ffp-contract=off, as the ring kernel: only the fused multiply-adds
// written out below, which round exactly as the separate operations do.
#include "ringlanes.h"

#include "ringkernel.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <vector>

namespace RingLanes {

namespace {

// How many groups of four the early-stopping sums add between two looks at their bounds.
constexpr int kGroupsPerBoundCheck = 64;
// Bases side by side in one block: four floats, one 4 x 4 transpose per group.
constexpr int kBlockLanes = 4;
// The most lanes a kernel fills at once.
constexpr int kMostLanes = 2 * kBlockLanes;

// The four bases' slots i..i+3 of one block, transposed so that d[j] holds slot
// i + j of every base, each subtracted from the turned slot i + j: the float
// differences v = turned - base of cv::norm's group, base by base in the lanes.
inline __attribute__((always_inline)) void blockDifferences(const float *const *block, const float *turned, int i,
                                                            __m128 d[4])
{
    d[0] = _mm_loadu_ps(block[0] + i);
    d[1] = _mm_loadu_ps(block[1] + i);
    d[2] = _mm_loadu_ps(block[2] + i);
    d[3] = _mm_loadu_ps(block[3] + i);
    _MM_TRANSPOSE4_PS(d[0], d[1], d[2], d[3]);
    const __m128 t = _mm_loadu_ps(turned + i);
    d[0] = _mm_sub_ps(_mm_shuffle_ps(t, t, _MM_SHUFFLE(0, 0, 0, 0)), d[0]);
    d[1] = _mm_sub_ps(_mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1)), d[1]);
    d[2] = _mm_sub_ps(_mm_shuffle_ps(t, t, _MM_SHUFFLE(2, 2, 2, 2)), d[2]);
    d[3] = _mm_sub_ps(_mm_shuffle_ps(t, t, _MM_SHUFFLE(3, 3, 3, 3)), d[3]);
}

// One block of four bases, the lanes two by two in SSE2 doubles.
struct Sse2Kernel
{
    static constexpr int kLanes = kBlockLanes;

    // sums[l] + the groups [from, to) of lane l, in cv::norm's order:
    // sum + (((v0 v0 + v1 v1) + v2 v2) + v3 v3).
    static void addGroups(double *sums, const float *turned, const float *const *lanes, int from, int to)
    {
        __m128d low = _mm_loadu_pd(sums);
        __m128d high = _mm_loadu_pd(sums + 2);
        for (int i = from; i < to; i += 4) {
            __m128 d[4];
            blockDifferences(lanes, turned, i, d);
            const __m128d low0 = _mm_cvtps_pd(d[0]);
            const __m128d high0 = _mm_cvtps_pd(_mm_movehl_ps(d[0], d[0]));
            __m128d groupLow = _mm_mul_pd(low0, low0);
            __m128d groupHigh = _mm_mul_pd(high0, high0);
            for (int j = 1; j < 4; ++j) {
                const __m128d l = _mm_cvtps_pd(d[j]);
                const __m128d h = _mm_cvtps_pd(_mm_movehl_ps(d[j], d[j]));
                groupLow = _mm_add_pd(groupLow, _mm_mul_pd(l, l));
                groupHigh = _mm_add_pd(groupHigh, _mm_mul_pd(h, h));
            }
            low = _mm_add_pd(low, groupLow);
            high = _mm_add_pd(high, groupHigh);
        }
        _mm_storeu_pd(sums, low);
        _mm_storeu_pd(sums + 2, high);
    }
};

// `Blocks` blocks of four bases, each block's lanes in one AVX2 register; two
// blocks keep two independent chains of additions in flight.
template <int Blocks>
struct Avx2Kernel
{
    static constexpr int kLanes = Blocks * kBlockLanes;

    __attribute__((target("avx2,fma"))) static __m256d addGroup(__m256d sum, const float *turned,
                                                                 const float *const *block, int i)
    {
        __m128 d[4];
        blockDifferences(block, turned, i, d);
        const __m256d v0 = _mm256_cvtps_pd(d[0]);
        const __m256d v1 = _mm256_cvtps_pd(d[1]);
        const __m256d v2 = _mm256_cvtps_pd(d[2]);
        const __m256d v3 = _mm256_cvtps_pd(d[3]);
        // Each square is exact, so every fused step rounds once, as the sum alone does.
        __m256d group = _mm256_mul_pd(v0, v0);
        group = _mm256_fmadd_pd(v1, v1, group);
        group = _mm256_fmadd_pd(v2, v2, group);
        group = _mm256_fmadd_pd(v3, v3, group);
        return _mm256_add_pd(sum, group);
    }

    // sum + group i + group i + 4 of one block: the bases' slots i..i+7
    // transposed in both halves of the registers at once, each half's four
    // differences then squared and added in addGroup's order.
    __attribute__((target("avx2,fma"))) static __m256d addTwoGroups(__m256d sum, const float *turned,
                                                                     const float *const *block, int i)
    {
        const __m256 r0 = _mm256_loadu_ps(block[0] + i);
        const __m256 r1 = _mm256_loadu_ps(block[1] + i);
        const __m256 r2 = _mm256_loadu_ps(block[2] + i);
        const __m256 r3 = _mm256_loadu_ps(block[3] + i);
        const __m256 t0 = _mm256_unpacklo_ps(r0, r1);
        const __m256 t1 = _mm256_unpackhi_ps(r0, r1);
        const __m256 t2 = _mm256_unpacklo_ps(r2, r3);
        const __m256 t3 = _mm256_unpackhi_ps(r2, r3);
        // slots[j]: slot i + j of the four bases, then slot i + 4 + j.
        const __m256 slots[4] = {
            _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)),
            _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)),
            _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0)),
            _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2)),
        };
        const __m256 t = _mm256_loadu_ps(turned + i);
        __m256 d[4];
        d[0] = _mm256_sub_ps(_mm256_shuffle_ps(t, t, _MM_SHUFFLE(0, 0, 0, 0)), slots[0]);
        d[1] = _mm256_sub_ps(_mm256_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1)), slots[1]);
        d[2] = _mm256_sub_ps(_mm256_shuffle_ps(t, t, _MM_SHUFFLE(2, 2, 2, 2)), slots[2]);
        d[3] = _mm256_sub_ps(_mm256_shuffle_ps(t, t, _MM_SHUFFLE(3, 3, 3, 3)), slots[3]);
        __m256d v = _mm256_cvtps_pd(_mm256_castps256_ps128(d[0]));
        __m256d group = _mm256_mul_pd(v, v);
        for (int j = 1; j < 4; ++j) {
            v = _mm256_cvtps_pd(_mm256_castps256_ps128(d[j]));
            group = _mm256_fmadd_pd(v, v, group);
        }
        sum = _mm256_add_pd(sum, group);
        v = _mm256_cvtps_pd(_mm256_extractf128_ps(d[0], 1));
        group = _mm256_mul_pd(v, v);
        for (int j = 1; j < 4; ++j) {
            v = _mm256_cvtps_pd(_mm256_extractf128_ps(d[j], 1));
            group = _mm256_fmadd_pd(v, v, group);
        }
        return _mm256_add_pd(sum, group);
    }

    __attribute__((target("avx2,fma"))) static void addGroups(double *sums, const float *turned,
                                                               const float *const *lanes, int from, int to)
    {
        __m256d first = _mm256_loadu_pd(sums);
        if (Blocks == 1) {
            int i = from;
            for (; i + 8 <= to; i += 8)
                first = addTwoGroups(first, turned, lanes, i);
            if (i < to)
                first = addGroup(first, turned, lanes, i);
        } else {
            __m256d second = _mm256_loadu_pd(sums + kBlockLanes);
            int i = from;
            for (; i + 8 <= to; i += 8) {
                first = addTwoGroups(first, turned, lanes, i);
                second = addTwoGroups(second, turned, lanes + kBlockLanes, i);
            }
            if (i < to) {
                first = addGroup(first, turned, lanes, i);
                second = addGroup(second, turned, lanes + kBlockLanes, i);
            }
            _mm256_storeu_pd(sums + kBlockLanes, second);
        }
        _mm256_storeu_pd(sums, first);
    }
};

// The tail slots after the groups, one by one, as ringScore adds them.
double tailSum(double sum, const float *turned, const float *base, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const double v = turned[i] - base[i];
        sum += v * v;
    }
    return sum;
}

float rootOf(double sum)
{
    return static_cast<float>(std::sqrt(sum));
}

// The squared sums of `count` (1..Kernel::kLanes) bases in one pass; lanes
// beyond `count` repeat the last base and are dropped. With bounds, the pass
// stops once every lane's partial score is above its bound, leaving the
// partial sums.
template <class Kernel>
void sumLanes(const float *turned, const float *const *bases, const float *bounds, double *sums, int count,
              const RingLayout &layout)
{
    const float *lanes[Kernel::kLanes];
    float laneBounds[Kernel::kLanes];
    for (int l = 0; l < Kernel::kLanes; ++l) {
        lanes[l] = bases[std::min(l, count - 1)];
        laneBounds[l] = bounds && l < count ? bounds[l] : -FLT_MAX;
    }
    double laneSums[Kernel::kLanes] = {};
    const int groupSlots = layout.groupSlots();
    bool whole = true;
    if (!bounds) {
        Kernel::addGroups(laneSums, turned, lanes, 0, groupSlots);
    } else {
        for (int from = 0; from < groupSlots && whole; from += 4 * kGroupsPerBoundCheck) {
            Kernel::addGroups(laneSums, turned, lanes, from, std::min(groupSlots, from + 4 * kGroupsPerBoundCheck));
            bool allAbove = true;
            for (int l = 0; l < count && allAbove; ++l)
                allAbove = rootOf(laneSums[l]) > laneBounds[l];
            whole = !allAbove;
        }
    }
    for (int l = 0; l < count; ++l)
        sums[l] = whole ? tailSum(laneSums[l], turned, lanes[l], groupSlots, layout.slotCount()) : laneSums[l];
}

bool processorHas(Path path)
{
    if (path == Path::Sse2)
        return true;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

std::atomic<Path> &chosenPath()
{
    static std::atomic<Path> path{processorHas(Path::Avx2) ? Path::Avx2 : Path::Sse2};
    return path;
}

void sumAll(const float *turned, const float *const *bases, const float *bounds, double *sums, int count,
            const RingLayout &layout)
{
    const bool avx2 = current() == Path::Avx2;
    for (int k = 0; k < count;) {
        const int left = count - k;
        const float *bound = bounds ? bounds + k : nullptr;
        int done;
        if (!avx2) {
            done = std::min(left, Sse2Kernel::kLanes);
            sumLanes<Sse2Kernel>(turned, bases + k, bound, sums + k, done, layout);
        } else if (left > kBlockLanes) {
            done = std::min(left, kMostLanes);
            sumLanes<Avx2Kernel<2>>(turned, bases + k, bound, sums + k, done, layout);
        } else {
            done = left;
            sumLanes<Avx2Kernel<1>>(turned, bases + k, bound, sums + k, done, layout);
        }
        k += done;
    }
}

void rootsOf(const double *sums, float *scores, int count)
{
    for (int k = 0; k < count; ++k)
        scores[k] = rootOf(sums[k]);
}

} // namespace

bool supported(Path path)
{
    return processorHas(path);
}

Path current()
{
    return chosenPath().load(std::memory_order_relaxed);
}

bool force(Path path)
{
    if (!supported(path))
        return false;
    chosenPath().store(path, std::memory_order_relaxed);
    return true;
}

void squaredSums(const float *turned, const float *const *bases, double *sums, int count, const RingLayout &layout)
{
    sumAll(turned, bases, nullptr, sums, count, layout);
}

void scores(const float *turned, const float *const *bases, float *scores, int count, const RingLayout &layout)
{
    std::vector<double> sums(static_cast<size_t>(count));
    sumAll(turned, bases, nullptr, sums.data(), count, layout);
    rootsOf(sums.data(), scores, count);
}

void scoresUnlessAbove(const float *turned, const float *const *bases, const float *bounds, float *scores, int count,
                       const RingLayout &layout)
{
    std::vector<double> sums(static_cast<size_t>(count));
    sumAll(turned, bases, bounds, sums.data(), count, layout);
    rootsOf(sums.data(), scores, count);
}

} // namespace RingLanes
