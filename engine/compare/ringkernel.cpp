// Built with -ffp-contract=off: see ringkernel.h.
#include "ringkernel.h"

#include "fixedpointwarp.h"
#include "ringlanes.h"

#include <opencv2/imgproc.hpp>

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

namespace {

using namespace FixedPointWarp;

// How many groups of four the early-stopping sum adds between two looks at its bound.
constexpr int kGroupsPerBoundCheck = 64;

// The float weights of the four neighbours for each pair of fractions, as
// OpenCV's bilinear table holds them: (1 - fy)(1 - fx), (1 - fy) fx, fy (1 - fx), fy fx.
struct BilinearTable
{
    float w[kInterTabSize * kInterTabSize][4];

    BilinearTable()
    {
        float oneD[kInterTabSize][2];
        const float scale = 1.0f / kInterTabSize;
        for (int i = 0; i < kInterTabSize; ++i) {
            oneD[i][0] = 1.0f - i * scale;
            oneD[i][1] = i * scale;
        }
        for (int fy = 0; fy < kInterTabSize; ++fy) {
            for (int fx = 0; fx < kInterTabSize; ++fx) {
                float *entry = w[fy * kInterTabSize + fx];
                for (int k1 = 0; k1 < 2; ++k1) {
                    for (int k2 = 0; k2 < 2; ++k2)
                        entry[k1 * 2 + k2] = oneD[fy][k1] * oneD[fx][k2];
                }
            }
        }
    }
};

const BilinearTable &bilinearTable()
{
    static const BilinearTable table;
    return table;
}

// sum + (((v0 v0 + v1 v1) + v2 v2) + v3 v3) for the four float differences
// v = turned - base taken to double: cv::norm's order for one group of four.
// The vector steps are the scalar IEEE operations side by side, so the result
// is the scalar one.
inline __m128d addGroup(__m128d sum, const float *turned, const float *base)
{
    const __m128 difference = _mm_sub_ps(_mm_loadu_ps(turned), _mm_loadu_ps(base));
    const __m128d low = _mm_cvtps_pd(difference);
    const __m128d high = _mm_cvtps_pd(_mm_movehl_ps(difference, difference));
    const __m128d lowSquares = _mm_mul_pd(low, low);
    const __m128d highSquares = _mm_mul_pd(high, high);
    __m128d group = _mm_add_sd(lowSquares, _mm_unpackhi_pd(lowSquares, lowSquares));
    group = _mm_add_sd(group, highSquares);
    group = _mm_add_sd(group, _mm_unpackhi_pd(highSquares, highSquares));
    return _mm_add_sd(sum, group);
}

double tailSum(double sum, const float *turned, const float *base, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const double v = turned[i] - base[i];
        sum += v * v;
    }
    return sum;
}

} // namespace

bool RingLayout::Span::operator==(const Span &other) const
{
    return y == other.y && x0 == other.x0 && x1 == other.x1 && slot == other.slot;
}

std::shared_ptr<const RingLayout> RingLayout::fromMask(const cv::Mat &ringMask)
{
    if (ringMask.empty() || ringMask.type() != CV_32FC1 || ringMask.cols >= kLargestSide
        || ringMask.rows >= kLargestSide)
        return nullptr;
    auto layout = std::make_shared<RingLayout>();
    layout->m_size = ringMask.size();
    const long long total = static_cast<long long>(ringMask.cols) * ringMask.rows;
    const long long grouped = total - total % 4;
    long long lastGroup = -1;
    for (int y = 0; y < ringMask.rows; ++y) {
        const float *row = ringMask.ptr<float>(y);
        for (int x = 0; x < ringMask.cols; ++x) {
            if (row[x] == 0.0f)
                continue;
            if (row[x] != 1.0f)
                return nullptr;
            const long long flat = static_cast<long long>(y) * ringMask.cols + x;
            int slot;
            if (flat < grouped) {
                if (flat / 4 != lastGroup) {
                    lastGroup = flat / 4;
                    layout->m_groupSlots += 4;
                }
                slot = layout->m_groupSlots - 4 + static_cast<int>(flat % 4);
            } else {
                slot = -1; // placed after every group, below
            }
            std::vector<Span> &spans = layout->m_spans;
            if (slot >= 0 && !spans.empty() && spans.back().y == y && spans.back().x1 == x
                && spans.back().slot + (x - spans.back().x0) == slot) {
                ++spans.back().x1;
            } else {
                spans.push_back(Span{y, x, x + 1, slot});
            }
        }
    }
    // The tail's pixels take one slot each after the groups, in flat order.
    for (Span &span : layout->m_spans) {
        if (span.slot < 0) {
            span.slot = layout->m_groupSlots + layout->m_tailSlots;
            layout->m_tailSlots += 1;
        }
    }
    if (layout->slotCount() == 0)
        return nullptr;
    std::vector<bool> onRing(static_cast<size_t>(layout->m_groupSlots), false);
    for (const Span &span : layout->m_spans) {
        for (int slot = span.slot; slot < span.slot + span.x1 - span.x0 && slot < layout->m_groupSlots; ++slot)
            onRing[static_cast<size_t>(slot)] = true;
    }
    for (int slot = 0; slot < layout->m_groupSlots; ++slot) {
        if (!onRing[static_cast<size_t>(slot)])
            layout->m_gapSlots.push_back(slot);
    }
    return layout;
}

cv::Mat RingLayout::ringOrdered(const cv::Mat &picture) const
{
    CV_Assert(picture.type() == CV_32FC1 && picture.size() == m_size);
    cv::Mat slots = cv::Mat::zeros(1, slotCount(), CV_32F);
    float *out = slots.ptr<float>();
    for (const Span &span : m_spans) {
        const float *row = picture.ptr<float>(span.y);
        for (int x = span.x0; x < span.x1; ++x)
            out[span.slot + x - span.x0] = row[x];
    }
    return slots;
}

bool RingLayout::operator==(const RingLayout &other) const
{
    return m_size == other.m_size && m_groupSlots == other.m_groupSlots && m_tailSlots == other.m_tailSlots
           && m_spans == other.m_spans;
}

RingTurn::RingTurn(cv::Size size, cv::Point2f centre, double angle)
    : m_size(size)
    , m_columnSteps(2, size.width, CV_32S)
{
    const cv::Mat forward = cv::getRotationMatrix2D(centre, angle, 1.0);
    double *m = m_inverse;
    for (int k = 0; k < 6; ++k)
        m[k] = forward.at<double>(k / 3, k % 3);
    // warpAffine's inversion of the forward matrix, operation for operation.
    double d = m[0] * m[4] - m[1] * m[3];
    d = d != 0 ? 1. / d : 0;
    const double a11 = m[4] * d;
    const double a22 = m[0] * d;
    m[0] = a11;
    m[1] *= -d;
    m[3] *= -d;
    m[4] = a22;
    const double b1 = -m[0] * m[2] - m[1] * m[5];
    const double b2 = -m[3] * m[2] - m[4] * m[5];
    m[2] = b1;
    m[5] = b2;

    int *xSteps = m_columnSteps.ptr<int>(0);
    int *ySteps = m_columnSteps.ptr<int>(1);
    for (int x = 0; x < size.width; ++x) {
        xSteps[x] = cvRound(m[0] * x * kAbScale);
        ySteps[x] = cvRound(m[3] * x * kAbScale);
    }
}

namespace {

// What one turn reads of its picture, and the pixel steps of warpAffine's bilinear remap.
struct TurnSource
{
    const BilinearTable &table;
    const float *pixels;
    size_t step; // floats per row
    int width;
    int height;

    // The turned value at the fixed-point source position (fixedX, fixedY), in
    // 1/32 pixel: the four neighbours by the bilinear table's weights, summed
    // in the remap's order; neighbours outside the picture read the border value 0.
    float at(int fixedX, int fixedY) const
    {
        const int sx = fixedX >> kInterBits;
        const int sy = fixedY >> kInterBits;
        const float *w = table.w[(fixedY & (kInterTabSize - 1)) * kInterTabSize + (fixedX & (kInterTabSize - 1))];
        if (static_cast<unsigned>(sx) < static_cast<unsigned>(width - 1)
            && static_cast<unsigned>(sy) < static_cast<unsigned>(height - 1)) {
            const float *s = pixels + sy * step + sx;
            return s[0] * w[0] + s[1] * w[1] + s[step] * w[2] + s[step + 1] * w[3];
        }
        if (sx >= width || sx + 1 < 0 || sy >= height || sy + 1 < 0)
            return 0.0f;
        const auto pixel = [&](int px, int py) {
            return px >= 0 && px < width && py >= 0 && py < height ? pixels[py * step + px] : 0.0f;
        };
        return pixel(sx, sy) * w[0] + pixel(sx + 1, sy) * w[1] + pixel(sx, sy + 1) * w[2] + pixel(sx + 1, sy + 1) * w[3];
    }
};

// The two floats at `p`, which may lie at any address, in the low half; the high half zero.
inline __m128 twoFloatsAt(const char *p)
{
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
}

// Columns [x, end) of one span row, one at a time.
void turnColumns(const TurnSource &source, int rowX, int rowY, const int *xSteps, const int *ySteps, int x, int end,
                 float *out)
{
    for (; x < end; ++x)
        out[x] = source.at((rowX + xSteps[x]) >> (kAbBits - kInterBits), (rowY + ySteps[x]) >> (kAbBits - kInterBits));
}

// turnColumns four columns at a time, for columns whose neighbours all lie
// inside the picture: the integer steps side by side, each column's two pairs
// of neighbours loaded together and multiplied by its table weights, then the
// products of the four columns transposed and summed in the remap's order, so
// every value is turnColumns' own.
inline __attribute__((always_inline)) void turnInsideColumnsFour(const TurnSource &source, int rowX, int rowY,
                                                                 const int *xSteps, const int *ySteps, int x,
                                                                 int end, float *out)
{
    const int shift = kAbBits - kInterBits;
    const __m128i fractionMask = _mm_set1_epi32(kInterTabSize - 1);
    const __m128i rowXs = _mm_set1_epi32(rowX);
    const __m128i rowYs = _mm_set1_epi32(rowY);
    // sy x step + sx as one multiply-add of 16-bit halves: (sy, sx) x (step, 1).
    const __m128i stepAndOne = _mm_set1_epi32(1 | (static_cast<int>(source.step) << 16));
    const size_t rowBytes = source.step * sizeof(float);
    const char *pixels = reinterpret_cast<const char *>(source.pixels);
    const char *weights = reinterpret_cast<const char *>(source.table.w);
    for (; x + 4 <= end; x += 4) {
        const __m128i fixedX = _mm_srai_epi32(
            _mm_add_epi32(rowXs, _mm_loadu_si128(reinterpret_cast<const __m128i *>(xSteps + x))), shift);
        const __m128i fixedY = _mm_srai_epi32(
            _mm_add_epi32(rowYs, _mm_loadu_si128(reinterpret_cast<const __m128i *>(ySteps + x))), shift);
        const __m128i sx = _mm_srai_epi32(fixedX, kInterBits);
        const __m128i sy = _mm_srai_epi32(fixedY, kInterBits);
        // Byte offsets of each column's first neighbour and of its table entry (four floats).
        const __m128i pixelOffsets =
            _mm_slli_epi32(_mm_madd_epi16(_mm_or_si128(_mm_slli_epi32(sy, 16), sx), stepAndOne), 2);
        const __m128i entryOffsets =
            _mm_slli_epi32(_mm_or_si128(_mm_slli_epi32(_mm_and_si128(fixedY, fractionMask), kInterBits),
                                        _mm_and_si128(fixedX, fractionMask)),
                           4);
        const auto product = [&](uint32_t pixelOffset, uint32_t entryOffset) {
            const char *s = pixels + pixelOffset;
            return _mm_mul_ps(_mm_loadh_pi(twoFloatsAt(s), reinterpret_cast<const __m64 *>(s + rowBytes)),
                              _mm_loadu_ps(reinterpret_cast<const float *>(weights + entryOffset)));
        };
        const auto lane = [](__m128i v, int k) {
            return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(v, k * 0x55)));
        };
        __m128 p0 = product(static_cast<uint32_t>(_mm_cvtsi128_si32(pixelOffsets)),
                            static_cast<uint32_t>(_mm_cvtsi128_si32(entryOffsets)));
        __m128 p1 = product(lane(pixelOffsets, 1), lane(entryOffsets, 1));
        __m128 p2 = product(lane(pixelOffsets, 2), lane(entryOffsets, 2));
        __m128 p3 = product(lane(pixelOffsets, 3), lane(entryOffsets, 3));
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        _mm_storeu_ps(out + x, _mm_add_ps(_mm_add_ps(_mm_add_ps(p0, p1), p2), p3));
    }
    turnColumns(source, rowX, rowY, xSteps, ySteps, x, end, out);
}

// The neighbours (top left, top right, bottom left, bottom right) of two
// columns whose top left neighbours are at `first` and `second`, side by side.
inline __attribute__((target("avx2"), always_inline)) __m256 neighboursOfTwo(const char *first, const char *second,
                                                                           size_t rowBytes)
{
    const __m128 low = _mm_loadh_pi(twoFloatsAt(first), reinterpret_cast<const __m64 *>(first + rowBytes));
    const __m128 high = _mm_loadh_pi(twoFloatsAt(second), reinterpret_cast<const __m64 *>(second + rowBytes));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}

// a b / 1024 for fractions a and b of 0 to 32: products that the low 16 bits of each lane hold whole.
inline __attribute__((target("avx2"), always_inline)) __m256 fractionWeights(__m256i a, __m256i b, __m256 unit)
{
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi16(a, b)), unit);
}

// turnInsideColumnsFour eight columns at a time: the two pairs of neighbours
// of each column loaded together, transposed into four registers of eight
// neighbours, and weighted by the bilinear table's values made exactly as
// (32 - f) f' / 1024 from the fractions (each such product of two 1/32 steps is
// exact in float), summed in the remap's order.
__attribute__((target("avx2"))) void turnInsideColumnsAvx2(const TurnSource &source, int rowX, int rowY,
                                                           const int *xSteps, const int *ySteps, int x, int end,
                                                           float *out)
{
    const int shift = kAbBits - kInterBits;
    const __m256i fractionMask = _mm256_set1_epi32(kInterTabSize - 1);
    const __m256i tableSide = _mm256_set1_epi32(kInterTabSize);
    const __m256 weightUnit = _mm256_set1_ps(1.0f / static_cast<float>(kInterTabSize * kInterTabSize));
    const __m256i rowXs = _mm256_set1_epi32(rowX);
    const __m256i rowYs = _mm256_set1_epi32(rowY);
    const __m256i stepAndOne = _mm256_set1_epi32(1 | (static_cast<int>(source.step) << 16));
    const size_t rowBytes = source.step * sizeof(float);
    const char *pixels = reinterpret_cast<const char *>(source.pixels);
    for (; x + 8 <= end; x += 8) {
        const __m256i fixedX = _mm256_srai_epi32(
            _mm256_add_epi32(rowXs, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(xSteps + x))), shift);
        const __m256i fixedY = _mm256_srai_epi32(
            _mm256_add_epi32(rowYs, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(ySteps + x))), shift);
        const __m256i sx = _mm256_srai_epi32(fixedX, kInterBits);
        const __m256i sy = _mm256_srai_epi32(fixedY, kInterBits);
        const __m256i offsets =
            _mm256_slli_epi32(_mm256_madd_epi16(_mm256_or_si256(_mm256_slli_epi32(sy, 16), sx), stepAndOne), 2);
        const __m128i low = _mm256_castsi256_si128(offsets);
        const __m128i high = _mm256_extracti128_si256(offsets, 1);
        __m256 n0 = neighboursOfTwo(pixels + static_cast<uint32_t>(_mm_cvtsi128_si32(low)),
                                    pixels + static_cast<uint32_t>(_mm_cvtsi128_si32(high)), rowBytes);
        __m256 n1 = neighboursOfTwo(pixels + static_cast<uint32_t>(_mm_extract_epi32(low, 1)),
                                    pixels + static_cast<uint32_t>(_mm_extract_epi32(high, 1)), rowBytes);
        __m256 n2 = neighboursOfTwo(pixels + static_cast<uint32_t>(_mm_extract_epi32(low, 2)),
                                    pixels + static_cast<uint32_t>(_mm_extract_epi32(high, 2)), rowBytes);
        __m256 n3 = neighboursOfTwo(pixels + static_cast<uint32_t>(_mm_extract_epi32(low, 3)),
                                    pixels + static_cast<uint32_t>(_mm_extract_epi32(high, 3)), rowBytes);
        // Transposed within each half: n0 the top left neighbours of columns 0..3 and 4..7, and so on.
        const __m256 t0 = _mm256_unpacklo_ps(n0, n1);
        const __m256 t1 = _mm256_unpacklo_ps(n2, n3);
        const __m256 t2 = _mm256_unpackhi_ps(n0, n1);
        const __m256 t3 = _mm256_unpackhi_ps(n2, n3);
        n0 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
        n1 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
        n2 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
        n3 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256i fx = _mm256_and_si256(fixedX, fractionMask);
        const __m256i fy = _mm256_and_si256(fixedY, fractionMask);
        const __m256i gx = _mm256_sub_epi32(tableSide, fx);
        const __m256i gy = _mm256_sub_epi32(tableSide, fy);
        __m256 sum = _mm256_mul_ps(n0, fractionWeights(gy, gx, weightUnit));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(n1, fractionWeights(gy, fx, weightUnit)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(n2, fractionWeights(fy, gx, weightUnit)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(n3, fractionWeights(fy, fx, weightUnit)));
        _mm256_storeu_ps(out + x, sum);
    }
    _mm256_zeroupper();
    turnInsideColumnsFour(source, rowX, rowY, xSteps, ySteps, x, end, out);
}

void turnInsideColumnsSse2(const TurnSource &source, int rowX, int rowY, const int *xSteps, const int *ySteps, int x,
                           int end, float *out)
{
    turnInsideColumnsFour(source, rowX, rowY, xSteps, ySteps, x, end, out);
}

} // namespace

float *RingTurn::threadSlots(int slotCount)
{
    thread_local std::vector<float> slots;
    if (slots.size() < static_cast<size_t>(slotCount))
        slots.resize(static_cast<size_t>(slotCount));
    return slots.data();
}

void RingTurn::rowStart(int y, int &rowX, int &rowY) const
{
    const double *m = m_inverse;
    rowX = cvRound((m[1] * y + m[2]) * kAbScale) + kRoundDelta;
    rowY = cvRound((m[4] * y + m[5]) * kAbScale) + kRoundDelta;
}

void RingTurn::turnOnto(const cv::Mat &picture, const RingLayout &layout, float *slots) const
{
    CV_Assert(picture.type() == CV_32FC1 && picture.size() == m_size && layout.size() == m_size);
    const TurnSource source{bilinearTable(), picture.ptr<float>(), picture.step1(), m_size.width, m_size.height};
    const int *xSteps = m_columnSteps.ptr<int>(0);
    const int *ySteps = m_columnSteps.ptr<int>(1);
    const bool avx2 = RingLanes::current() == RingLanes::Path::Avx2;
    // The four-column turn takes a row's offsets as 16-bit products.
    const bool fourColumns = source.step <= static_cast<size_t>(SHRT_MAX);
    const auto inside = [&](int fixedX, int fixedY) {
        return static_cast<unsigned>(fixedX >> kInterBits) < static_cast<unsigned>(source.width - 1)
               && static_cast<unsigned>(fixedY >> kInterBits) < static_cast<unsigned>(source.height - 1);
    };
    const int shift = kAbBits - kInterBits;
    for (const RingLayout::Span &span : layout.spans()) {
        int rowX;
        int rowY;
        rowStart(span.y, rowX, rowY);
        float *out = slots + span.slot - span.x0;
        // The column steps are monotonic: a span whose two ends read inside the picture does throughout.
        if (fourColumns && inside((rowX + xSteps[span.x0]) >> shift, (rowY + ySteps[span.x0]) >> shift)
            && inside((rowX + xSteps[span.x1 - 1]) >> shift, (rowY + ySteps[span.x1 - 1]) >> shift)) {
            if (avx2)
                turnInsideColumnsAvx2(source, rowX, rowY, xSteps, ySteps, span.x0, span.x1, out);
            else
                turnInsideColumnsSse2(source, rowX, rowY, xSteps, ySteps, span.x0, span.x1, out);
        } else {
            turnColumns(source, rowX, rowY, xSteps, ySteps, span.x0, span.x1, out);
        }
    }
    for (int slot : layout.gapSlots())
        slots[slot] = 0.0f;
}

float ringScore(const float *turned, const float *base, const RingLayout &layout)
{
    __m128d sum = _mm_setzero_pd();
    for (int i = 0; i < layout.groupSlots(); i += 4)
        sum = addGroup(sum, turned + i, base + i);
    const double total = tailSum(_mm_cvtsd_f64(sum), turned, base, layout.groupSlots(), layout.slotCount());
    return static_cast<float>(std::sqrt(total));
}

void ringScores(const float *turned, const float *const *bases, float *scores, int count, const RingLayout &layout)
{
    int k = 0;
    // Two bases at a time: one pass over the turned slots, two independent sums.
    for (; k + 1 < count; k += 2) {
        const float *first = bases[k];
        const float *second = bases[k + 1];
        __m128d firstSum = _mm_setzero_pd();
        __m128d secondSum = _mm_setzero_pd();
        for (int i = 0; i < layout.groupSlots(); i += 4) {
            firstSum = addGroup(firstSum, turned + i, first + i);
            secondSum = addGroup(secondSum, turned + i, second + i);
        }
        const int end = layout.slotCount();
        scores[k] = static_cast<float>(
            std::sqrt(tailSum(_mm_cvtsd_f64(firstSum), turned, first, layout.groupSlots(), end)));
        scores[k + 1] = static_cast<float>(
            std::sqrt(tailSum(_mm_cvtsd_f64(secondSum), turned, second, layout.groupSlots(), end)));
    }
    if (k < count)
        scores[k] = ringScore(turned, bases[k], layout);
}

float ringScoreUnlessAbove(const float *turned, const float *base, const RingLayout &layout, float bound)
{
    __m128d sum = _mm_setzero_pd();
    const int groupSlots = layout.groupSlots();
    for (int from = 0; from < groupSlots; from += 4 * kGroupsPerBoundCheck) {
        const int to = std::min(groupSlots, from + 4 * kGroupsPerBoundCheck);
        for (int i = from; i < to; i += 4)
            sum = addGroup(sum, turned + i, base + i);
        const float partial = static_cast<float>(std::sqrt(_mm_cvtsd_f64(sum)));
        if (partial > bound)
            return partial;
    }
    return static_cast<float>(std::sqrt(tailSum(_mm_cvtsd_f64(sum), turned, base, groupSlots, layout.slotCount())));
}
