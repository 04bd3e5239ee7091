// Built with -ffp-contract=off: see ringkernel.h.
#include "ringkernel.h"

#include "ringlanes.h"

#include <opencv2/imgproc.hpp>

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// OpenCV's fixed-point warp: coordinates in 1/1024 pixel, bilinear weights in
// 1/32 pixel steps, rounded by half a weight step.
constexpr int kAbBits = 10;
constexpr int kAbScale = 1 << kAbBits;
constexpr int kInterBits = 5;
constexpr int kInterTabSize = 1 << kInterBits;
constexpr int kRoundDelta = kAbScale / kInterTabSize / 2;
// Source coordinates are kept as shorts.
constexpr int kLargestSide = SHRT_MAX / 2;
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

// What one turn reads: the picture's pixels, their row step and the sides, and the weights.
struct TurnSource
{
    const BilinearTable &table;
    const float *pixels;
    int step; // floats per row
    int width;
    int height;
};

// One turned pixel at the fixed-point source position (fixedX, fixedY), in 1/32 pixel,
// as warpAffine's bilinear float remap gives it: the four neighbours' products summed in
// that order; neighbours outside the picture read the border value 0.
inline float turnedPixel(const TurnSource &source, int fixedX, int fixedY)
{
    const BilinearTable &table = source.table;
    const int sx = fixedX >> kInterBits;
    const int sy = fixedY >> kInterBits;
    const float *w = table.w[(fixedY & (kInterTabSize - 1)) * kInterTabSize + (fixedX & (kInterTabSize - 1))];
    const int width = source.width;
    const int height = source.height;
    const size_t step = static_cast<size_t>(source.step);
    if (static_cast<unsigned>(sx) < static_cast<unsigned>(width - 1)
        && static_cast<unsigned>(sy) < static_cast<unsigned>(height - 1)) {
        const float *s = source.pixels + sy * step + sx;
        return s[0] * w[0] + s[1] * w[1] + s[step] * w[2] + s[step + 1] * w[3];
    }
    if (sx >= width || sx + 1 < 0 || sy >= height || sy + 1 < 0)
        return 0.0f;
    const auto at = [&](int px, int py) {
        return px >= 0 && px < width && py >= 0 && py < height ? source.pixels[py * step + px] : 0.0f;
    };
    return at(sx, sy) * w[0] + at(sx + 1, sy) * w[1] + at(sx, sy + 1) * w[2] + at(sx + 1, sy + 1) * w[3];
}

// The left and right neighbours in one row of eight pixels, each pair one 64-bit load at
// row + offsets[i]. Pairs of pixels 0 and 1 and of 4 and 5 share a register, 2 and 3 and 6 and
// 7 another, so that the shuffles that part left from right leave the pixels in order.
__attribute__((target("avx2"), always_inline)) inline __m128d pairsOf(const float *row, const int *offsets, int a,
                                                                       int b)
{
    return _mm_loadh_pd(_mm_load_sd(reinterpret_cast<const double *>(row + offsets[a])),
                        reinterpret_cast<const double *>(row + offsets[b]));
}

__attribute__((target("avx2"), always_inline)) inline void neighbourPairs(const float *row, const int *offsets,
                                                                           __m256 &left, __m256 &right)
{
    const __m256 first =
        _mm256_castpd_ps(_mm256_set_m128d(pairsOf(row, offsets, 4, 5), pairsOf(row, offsets, 0, 1)));
    const __m256 second =
        _mm256_castpd_ps(_mm256_set_m128d(pairsOf(row, offsets, 6, 7), pairsOf(row, offsets, 2, 3)));
    left = _mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    right = _mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
}

// Up to eight turned pixels of one row at once, the first `count` (1 to 8) of those whose
// column steps start at xSteps and ySteps (eight of each are read): the same fixed-point
// positions, the bilinear weights computed exactly as the table holds them (products of
// multiples of 1/32) and the four products summed in the scalar order, each a separate IEEE
// operation. False, with nothing written, when a neighbour of one of them lies outside the
// picture.
__attribute__((target("avx2"))) bool turnPixels(const TurnSource &source, int rowX, int rowY, const int *xSteps,
                                                 const int *ySteps, int count, float *out)
{
    const int toFraction = kAbBits - kInterBits;
    const __m256i fixedX =
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(rowX), _mm256_loadu_si256((const __m256i *)xSteps)),
                          toFraction);
    const __m256i fixedY =
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(rowY), _mm256_loadu_si256((const __m256i *)ySteps)),
                          toFraction);
    const __m256i sx = _mm256_srai_epi32(fixedX, kInterBits);
    const __m256i sy = _mm256_srai_epi32(fixedY, kInterBits);
    const __m256i below = _mm256_set1_epi32(-1);
    const __m256i wanted = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i inside =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(sx, below),
                                          _mm256_cmpgt_epi32(_mm256_set1_epi32(source.width - 1), sx)),
                         _mm256_and_si256(_mm256_cmpgt_epi32(sy, below),
                                          _mm256_cmpgt_epi32(_mm256_set1_epi32(source.height - 1), sy)));
    if (_mm256_movemask_epi8(_mm256_or_si256(inside, _mm256_andnot_si256(wanted, below))) != -1)
        return false;
    const __m256i fraction = _mm256_set1_epi32(kInterTabSize - 1);
    const __m256 scale = _mm256_set1_ps(1.0f / kInterTabSize);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 fx = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(fixedX, fraction)), scale);
    const __m256 fy = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(fixedY, fraction)), scale);
    const __m256 gx = _mm256_sub_ps(one, fx);
    const __m256 gy = _mm256_sub_ps(one, fy);
    // Pixels not wanted read the first one's neighbours, which lie inside the picture.
    const __m256i offset = _mm256_add_epi32(_mm256_mullo_epi32(sy, _mm256_set1_epi32(source.step)), sx);
    alignas(32) int offsets[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(offsets),
                       _mm256_blendv_epi8(_mm256_broadcastd_epi32(_mm256_castsi256_si128(offset)), offset, wanted));
    __m256 s0, s1, s2, s3;
    neighbourPairs(source.pixels, offsets, s0, s1);
    neighbourPairs(source.pixels + source.step, offsets, s2, s3);
    __m256 sum = _mm256_add_ps(_mm256_mul_ps(s0, _mm256_mul_ps(gy, gx)), _mm256_mul_ps(s1, _mm256_mul_ps(gy, fx)));
    sum = _mm256_add_ps(sum, _mm256_mul_ps(s2, _mm256_mul_ps(fy, gx)));
    sum = _mm256_add_ps(sum, _mm256_mul_ps(s3, _mm256_mul_ps(fy, fx)));
    if (count == 8)
        _mm256_storeu_ps(out, sum);
    else
        _mm256_maskstore_ps(out, wanted, sum);
    return true;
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

void RingTurn::turnOnto(const cv::Mat &picture, const RingLayout &layout, float *slots) const
{
    CV_Assert(picture.type() == CV_32FC1 && picture.size() == m_size && layout.size() == m_size);
    const int *xSteps = m_columnSteps.ptr<int>(0);
    const int *ySteps = m_columnSteps.ptr<int>(1);
    const TurnSource source{bilinearTable(), picture.ptr<float>(), static_cast<int>(picture.step1()), m_size.width,
                            m_size.height};
    const bool eightAtOnce = RingLanes::current() == RingLanes::Path::Avx2;
    const int width = m_size.width;
    const double *m = m_inverse;
    for (const RingLayout::Span &span : layout.spans()) {
        const int rowX = cvRound((m[1] * span.y + m[2]) * kAbScale) + kRoundDelta;
        const int rowY = cvRound((m[4] * span.y + m[5]) * kAbScale) + kRoundDelta;
        float *out = slots + span.slot - span.x0;
        int x = span.x0;
        // Eight at a time while eight columns' steps are there to read; the rest one by one.
        for (; eightAtOnce && x < span.x1 && x + 8 <= width; x += 8) {
            const int count = std::min(8, span.x1 - x);
            if (turnPixels(source, rowX, rowY, xSteps + x, ySteps + x, count, out + x))
                continue;
            for (int k = x; k < x + count; ++k)
                out[k] = turnedPixel(source, (rowX + xSteps[k]) >> (kAbBits - kInterBits),
                                     (rowY + ySteps[k]) >> (kAbBits - kInterBits));
        }
        for (; x < span.x1; ++x)
            out[x] = turnedPixel(source, (rowX + xSteps[x]) >> (kAbBits - kInterBits),
                                 (rowY + ySteps[x]) >> (kAbBits - kInterBits));
    }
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
