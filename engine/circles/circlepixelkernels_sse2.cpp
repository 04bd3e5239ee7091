// The per-pixel kernels on SSE2, eight 16-bit lanes.
#include "circlepixelkernels.h"
#include "circlepixelkernelsets.h"

#include <emmintrin.h>

namespace {

struct Sse2Lanes
{
    using Vec = __m128i;
    static constexpr int kLanes = 8;
    static Vec loadPixels(const Pixel *p)
    {
        // Interleaving with zero bytes widens without sign: 200 stays 200 instead of becoming -56.
        // Only eight bytes are read, one per lane.
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), _mm_setzero_si128());
    }
    static Vec loadShorts(const short *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
    static void storeShorts(short *p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }
    static void storePixels(Pixel *p, Vec v)
    {
        // Unsigned saturation keeps the anchor mark 254, which signed packing would clamp to 127;
        // the packed copy in the upper half is not stored.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(v, v));
    }
    static Vec broadcast(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static Vec add(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    // SSE2 has no 16-bit absolute value, so this takes the larger of a and -a; -32768 would stay
    // negative.
    static Vec abs(Vec a) { return _mm_max_epi16(a, _mm_sub_epi16(_mm_setzero_si128(), a)); }
    static Vec greater(Vec a, Vec b) { return _mm_cmpgt_epi16(a, b); }
    static Vec equal(Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
    static Vec bitAnd(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec bitOr(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec andNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
    static unsigned maskBits(Vec mask)
    {
        // Packing leaves one byte per lane but repeats the eight lanes in the upper half. Without
        // the 0xff, a hit in lane 3 would also set bit 11, and anchorColumns would list column c +
        // 11 too.
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(mask, mask))) & 0xffu;
    }
};

} // namespace

const CirclePixelKernelSet kSse2PixelKernels = {
    prewittGradientRows<Sse2Lanes>,
    prewittMagnitudeRows<Sse2Lanes>,
    anchorRow<Sse2Lanes>,
};
