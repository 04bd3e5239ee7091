// The bicubic turn of the finish's 8-bit pictures. Built with
// -ffp-contract=off, as the ring kernel: the weight table is made in float as
// OpenCV makes it.
#include "ringkernel.h"

#include "fixedpointwarp.h"

#include <opencv2/imgproc.hpp>

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace FixedPointWarp;

namespace {

constexpr int kTaps = 4; // neighbours per direction
constexpr int kTapsBefore = 1; // of them before the source position

// OpenCV's fixed-point bicubic weights for each pair of fractions (y, x) in
// 1/32 steps: the 16 products of the one-dimensional Keys weights (a = -0.75),
// each rounded to 1/32768, and the rounding error of their sum taken off the
// largest (or put on the smallest) of the lower right four, as OpenCV's table
// holds them.
struct BicubicTable
{
    alignas(16) int16_t w[kInterTabSize * kInterTabSize][kTaps * kTaps];

    BicubicTable()
    {
        float oneD[kInterTabSize][kTaps];
        const float scale = 1.0f / kInterTabSize;
        for (int i = 0; i < kInterTabSize; ++i)
            keys(i * scale, oneD[i]);
        for (int fy = 0; fy < kInterTabSize; ++fy) {
            for (int fx = 0; fx < kInterTabSize; ++fx)
                fill(oneD[fy], oneD[fx], w[fy * kInterTabSize + fx]);
        }
    }

    static void keys(float x, float *c)
    {
        const float a = -0.75f;
        c[0] = ((a * (x + 1) - 5 * a) * (x + 1) + 8 * a) * (x + 1) - 4 * a;
        c[1] = ((a + 2) * x - (a + 3)) * x * x + 1;
        c[2] = ((a + 2) * (1 - x) - (a + 3)) * (1 - x) * (1 - x) + 1;
        c[3] = 1.f - c[0] - c[1] - c[2];
    }

    static void fill(const float *vy, const float *vx, int16_t *entry)
    {
        int sum = 0;
        for (int k1 = 0; k1 < kTaps; ++k1) {
            for (int k2 = 0; k2 < kTaps; ++k2) {
                entry[k1 * kTaps + k2] = cv::saturate_cast<int16_t>(vy[k1] * vx[k2] * kCoefficientScale);
                sum += entry[k1 * kTaps + k2];
            }
        }
        const int difference = sum - kCoefficientScale;
        if (difference == 0)
            return;
        const int from = kTaps / 2;
        int smallest = from * kTaps + from;
        int largest = smallest;
        for (int k1 = from; k1 < from + 2; ++k1) {
            for (int k2 = from; k2 < from + 2; ++k2) {
                const int k = k1 * kTaps + k2;
                if (entry[k] < entry[smallest])
                    smallest = k;
                else if (entry[k] > entry[largest])
                    largest = k;
            }
        }
        if (difference < 0)
            entry[largest] = static_cast<int16_t>(entry[largest] - difference);
        else
            entry[smallest] = static_cast<int16_t>(entry[smallest] - difference);
    }
};

const BicubicTable &bicubicTable()
{
    static const BicubicTable table;
    return table;
}

uint8_t roundedPixel(int sum)
{
    return cv::saturate_cast<uint8_t>((sum + (1 << (kCoefficientBits - 1))) >> kCoefficientBits);
}

// The turned value at the fixed-point source position (fixedX, fixedY), in
// 1/32 pixel: the 4 x 4 neighbours from one before to two after it by the
// table's weights; neighbours outside the picture read the border value 0.
uint8_t cubicPixel(const cv::Mat &picture, const int16_t *w, int fixedX, int fixedY)
{
    const int sx = (fixedX >> kInterBits) - kTapsBefore;
    const int sy = (fixedY >> kInterBits) - kTapsBefore;
    if (sx >= picture.cols || sx + kTaps <= 0 || sy >= picture.rows || sy + kTaps <= 0)
        return 0;
    int sum = 0;
    for (int k1 = 0; k1 < kTaps; ++k1) {
        const int y = sy + k1;
        if (y < 0 || y >= picture.rows)
            continue;
        const uint8_t *row = picture.ptr<uint8_t>(y);
        for (int k2 = 0; k2 < kTaps; ++k2) {
            const int x = sx + k2;
            if (x >= 0 && x < picture.cols)
                sum += row[x] * w[k1 * kTaps + k2];
        }
    }
    return roundedPixel(sum);
}

// Four bytes from any address, as one 32-bit lane.
inline __m128i fourBytes(const uint8_t *p)
{
    int32_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return _mm_cvtsi32_si128(bytes);
}

// The sum of one pixel's 16 products whose 4 x 4 neighbours start at `s`:
// rows 0 and 1, and rows 2 and 3, as 16-bit values beside their weights,
// multiplied and added pairwise. Integer sums: any order gives the remap's.
inline __m128i cubicProducts(const uint8_t *s, size_t step, const int16_t *w)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi32(fourBytes(s), fourBytes(s + step));
    const __m128i bottom = _mm_unpacklo_epi32(fourBytes(s + 2 * step), fourBytes(s + 3 * step));
    const __m128i upper = _mm_madd_epi16(_mm_unpacklo_epi8(top, zero),
                                         _mm_load_si128(reinterpret_cast<const __m128i *>(w)));
    const __m128i lower = _mm_madd_epi16(_mm_unpacklo_epi8(bottom, zero),
                                         _mm_load_si128(reinterpret_cast<const __m128i *>(w + 8)));
    return _mm_add_epi32(upper, lower);
}

} // namespace

void RingTurn::turnCubicOnto(const cv::Mat &picture, const std::vector<PixelRun> &runs, cv::Mat &turned) const
{
    CV_Assert(picture.type() == CV_8UC1 && picture.size() == m_size && turned.type() == CV_8UC1
              && turned.size() == m_size);
    const BicubicTable &table = bicubicTable();
    const int *xSteps = m_columnSteps.ptr<int>(0);
    const int *ySteps = m_columnSteps.ptr<int>(1);
    const int shift = kAbBits - kInterBits;
    const size_t step = picture.step;
    const uint8_t *pixels = picture.ptr<uint8_t>();
    // Source positions whose 4 x 4 neighbours all lie inside the picture.
    const auto inside = [&](int fixedX, int fixedY) {
        return static_cast<unsigned>((fixedX >> kInterBits) - kTapsBefore)
                   < static_cast<unsigned>(std::max(picture.cols - kTaps + 1, 0))
               && static_cast<unsigned>((fixedY >> kInterBits) - kTapsBefore)
                      < static_cast<unsigned>(std::max(picture.rows - kTaps + 1, 0));
    };
    for (const PixelRun &run : runs) {
        int rowX;
        int rowY;
        rowStart(run.y, rowX, rowY);
        uint8_t *out = turned.ptr<uint8_t>(run.y);
        int x = run.x0;
        // The column steps are monotonic: a run whose two ends read inside the picture does throughout.
        const bool whole = run.x0 < run.x1 && inside((rowX + xSteps[run.x0]) >> shift, (rowY + ySteps[run.x0]) >> shift)
                           && inside((rowX + xSteps[run.x1 - 1]) >> shift, (rowY + ySteps[run.x1 - 1]) >> shift);
        if (whole) {
            const __m128i half = _mm_set1_epi32(1 << (kCoefficientBits - 1));
            for (; x + 4 <= run.x1; x += 4) {
                __m128i sums[4];
                for (int k = 0; k < 4; ++k) {
                    const int fixedX = (rowX + xSteps[x + k]) >> shift;
                    const int fixedY = (rowY + ySteps[x + k]) >> shift;
                    const uint8_t *s = pixels + static_cast<size_t>((fixedY >> kInterBits) - kTapsBefore) * step
                                       + ((fixedX >> kInterBits) - kTapsBefore);
                    sums[k] = cubicProducts(
                        s, step, table.w[(fixedY & (kInterTabSize - 1)) * kInterTabSize + (fixedX & (kInterTabSize - 1))]);
                }
                // The four partial sums of each pixel added across: pixel k's total in lane k.
                const __m128i a = _mm_add_epi32(_mm_unpacklo_epi32(sums[0], sums[1]), _mm_unpackhi_epi32(sums[0], sums[1]));
                const __m128i b = _mm_add_epi32(_mm_unpacklo_epi32(sums[2], sums[3]), _mm_unpackhi_epi32(sums[2], sums[3]));
                const __m128i totals = _mm_add_epi32(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
                const __m128i values = _mm_srai_epi32(_mm_add_epi32(totals, half), kCoefficientBits);
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(values, values), _mm_setzero_si128());
                const int32_t four = _mm_cvtsi128_si32(bytes);
                std::memcpy(out + x, &four, sizeof four);
            }
        }
        for (; x < run.x1; ++x) {
            const int fixedX = (rowX + xSteps[x]) >> shift;
            const int fixedY = (rowY + ySteps[x]) >> shift;
            out[x] = cubicPixel(picture, table.w[(fixedY & (kInterTabSize - 1)) * kInterTabSize + (fixedX & (kInterTabSize - 1))],
                                fixedX, fixedY);
        }
    }
}
