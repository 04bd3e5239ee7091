// The per-pixel kernels on AVX2, sixteen 16-bit lanes. Built with -mavx2: it includes nothing that
// other files share, so no code of it runs on a processor that was not asked first.
#include "circlepixelkernels.h"
#include "circlepixelkernelsets.h"

#include <immintrin.h>

namespace {

struct Avx2Lanes
{
    using Vec = __m256i;
    static constexpr int kLanes = 16;
    static Vec loadPixels(const Pixel *p)
    {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    }
    static Vec loadShorts(const short *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
    static void storeShorts(short *p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }
    // Packing works within 128-bit halves; the permutation puts lanes 0 .. 15 in order.
    static __m128i inOrder(__m256i packedHalves)
    {
        return _mm256_castsi256_si128(_mm256_permute4x64_epi64(packedHalves, 0xd8));
    }
    static void storePixels(Pixel *p, Vec v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), inOrder(_mm256_packus_epi16(v, v)));
    }
    static Vec broadcast(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static Vec add(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    static Vec abs(Vec a) { return _mm256_abs_epi16(a); }
    static Vec greater(Vec a, Vec b) { return _mm256_cmpgt_epi16(a, b); }
    static Vec equal(Vec a, Vec b) { return _mm256_cmpeq_epi16(a, b); }
    static Vec bitAnd(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec bitOr(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec andNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
    static unsigned maskBits(Vec mask)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(inOrder(_mm256_packs_epi16(mask, mask))));
    }
};

} // namespace

const CirclePixelKernelSet kAvx2PixelKernels = {
    prewittGradientRows<Avx2Lanes>,
    prewittMagnitudeRows<Avx2Lanes>,
    anchorRow<Avx2Lanes>,
};
