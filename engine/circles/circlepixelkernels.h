#pragma once

// The per-pixel passes written once over a vector type V: each instruction-set file instantiates
// them with its own V, and with ScalarLanes for the columns at the end of a row. V holds signed
// 16-bit lanes, which keep every value of these passes exact (8-bit pixels give Prewitt sums of at
// most 1530, magnitudes stay below 32768).
//
// Everything here has internal linkage on purpose, and uses nothing but V and plain arithmetic: a
// file built for a wider instruction set must not lend its code to the rest of the program.

namespace {

using Pixel = unsigned char;

// Prewitt magnitudes of 8-bit pictures stay below this.
constexpr int kPrewittBins = 1531;

// One lane, for the ends of rows.
struct ScalarLanes
{
    using Vec = int;
    static constexpr int kLanes = 1;
    static Vec loadPixels(const Pixel *p) { return *p; }
    static Vec loadShorts(const short *p) { return *p; }
    static void storeShorts(short *p, Vec v) { *p = static_cast<short>(v); }
    // v in 0 .. 255.
    static void storePixels(Pixel *p, Vec v) { *p = static_cast<Pixel>(v); }
    static Vec broadcast(int v) { return v; }
    static Vec add(Vec a, Vec b) { return a + b; }
    static Vec sub(Vec a, Vec b) { return a - b; }
    static Vec abs(Vec a) { return a < 0 ? -a : a; }
    // Masks are all ones (-1) or 0 per lane.
    static Vec greater(Vec a, Vec b) { return a > b ? -1 : 0; }
    static Vec equal(Vec a, Vec b) { return a == b ? -1 : 0; }
    static Vec bitAnd(Vec a, Vec b) { return a & b; }
    static Vec bitOr(Vec a, Vec b) { return a | b; }
    static Vec andNot(Vec a, Vec b) { return ~a & b; }
    // Bit i set when lane i of the mask is set.
    static unsigned maskBits(Vec mask) { return static_cast<unsigned>(mask) & 1u; }
};

template <class V>
struct PrewittComponents
{
    typename V::Vec gx, gy;
};

// |gx| and |gy| at columns c .. c + kLanes - 1, from the rows above, at and below (neighbourhood
// A B C / D x E / F G H, com1 = H - A, com2 = C - F).
template <class V>
inline PrewittComponents<V> prewittAt(const Pixel *up, const Pixel *mid, const Pixel *down, int c)
{
    using Vec = typename V::Vec;
    const Vec com1 = V::sub(V::loadPixels(down + c + 1), V::loadPixels(up + c - 1));
    const Vec com2 = V::sub(V::loadPixels(up + c + 1), V::loadPixels(down + c - 1));
    const Vec horizontal = V::sub(V::loadPixels(mid + c + 1), V::loadPixels(mid + c - 1));
    const Vec vertical = V::sub(V::loadPixels(down + c), V::loadPixels(up + c));
    return {V::abs(V::add(V::add(com1, com2), horizontal)), V::abs(V::add(V::sub(com1, com2), vertical))};
}

// Magnitudes and edge directions of one row from column c on, while a whole vector fits before
// column end; returns the first column left.
template <class V>
int gradientColumns(const Pixel *up, const Pixel *mid, const Pixel *down, int c, int end, int threshold, short *grad,
                    Pixel *dir)
{
    using Vec = typename V::Vec;
    const Vec belowThreshold = V::broadcast(threshold - 1);
    const Vec one = V::broadcast(1);
    for (; c + V::kLanes <= end; c += V::kLanes) {
        const PrewittComponents<V> g = prewittAt<V>(up, mid, down, c);
        const Vec magnitude = V::add(g.gx, g.gy);
        V::storeShorts(grad + c, magnitude);
        // 1 where gx >= gy, 2 where gy > gx; 0 below the threshold.
        const Vec direction = V::sub(one, V::greater(g.gy, g.gx));
        V::storePixels(dir + c, V::bitAnd(direction, V::greater(magnitude, belowThreshold)));
    }
    return c;
}

template <class V>
void prewittGradientRows(const Pixel *smooth, int width, int height, int threshold, short *grad, Pixel *dir)
{
    for (int r = 1; r < height - 1; ++r) {
        const Pixel *mid = smooth + r * width;
        short *gradRow = grad + r * width;
        Pixel *dirRow = dir + r * width;
        const int c = gradientColumns<V>(mid - width, mid, mid + width, 1, width - 1, threshold, gradRow, dirRow);
        gradientColumns<ScalarLanes>(mid - width, mid, mid + width, c, width - 1, threshold, gradRow, dirRow);
    }
}

template <class V>
int magnitudeColumns(const Pixel *up, const Pixel *mid, const Pixel *down, int c, int end, short *out)
{
    for (; c + V::kLanes <= end; c += V::kLanes) {
        const PrewittComponents<V> g = prewittAt<V>(up, mid, down, c);
        V::storeShorts(out + c, V::add(g.gx, g.gy));
    }
    return c;
}

// Four interleaved histograms, so that runs of equal magnitudes do not wait on one counter.
template <class V>
void prewittMagnitudeRows(const Pixel *source, int width, int height, short *magnitudes, int *counts)
{
    int partial[4][kPrewittBins] = {};
    for (int r = 1; r < height - 1; ++r) {
        const Pixel *mid = source + r * width;
        short *out = magnitudes + r * width;
        const int c = magnitudeColumns<V>(mid - width, mid, mid + width, 1, width - 1, out);
        magnitudeColumns<ScalarLanes>(mid - width, mid, mid + width, c, width - 1, out);
        int k = 1;
        for (; k + 4 <= width - 1; k += 4) {
            ++partial[0][out[k]];
            ++partial[1][out[k + 1]];
            ++partial[2][out[k + 2]];
            ++partial[3][out[k + 3]];
        }
        for (; k < width - 1; ++k)
            ++partial[0][out[k]];
    }
    for (int g = 0; g < kPrewittBins; ++g)
        counts[g] += partial[0][g] + partial[1][g] + partial[2][g] + partial[3][g];
}

// Anchors of one row (grad, dir, edge at the row's first pixel) from column c on, while a whole
// vector fits before column end; their columns go to columns[found...]. Returns the first column
// left.
template <class V>
int anchorColumns(const short *grad, const Pixel *dir, int width, int c, int end, int gradientThreshold,
                  int anchorThreshold, Pixel *edge, int *columns, int &found)
{
    using Vec = typename V::Vec;
    const Vec belowThreshold = V::broadcast(gradientThreshold - 1);
    const Vec belowMargin = V::broadcast(anchorThreshold - 1);
    const Vec vertical = V::broadcast(1);
    const Vec anchorMark = V::broadcast(254);
    for (; c + V::kLanes <= end; c += V::kLanes) {
        const Vec g = V::loadShorts(grad + c);
        const Vec acrossColumns = V::bitAnd(V::greater(V::sub(g, V::loadShorts(grad + c - 1)), belowMargin),
                                            V::greater(V::sub(g, V::loadShorts(grad + c + 1)), belowMargin));
        const Vec acrossRows = V::bitAnd(V::greater(V::sub(g, V::loadShorts(grad + c - width)), belowMargin),
                                         V::greater(V::sub(g, V::loadShorts(grad + c + width)), belowMargin));
        const Vec isVertical = V::equal(V::loadPixels(dir + c), vertical);
        const Vec anchor = V::bitAnd(V::greater(g, belowThreshold), V::bitOr(V::bitAnd(isVertical, acrossColumns),
                                                                             V::andNot(isVertical, acrossRows)));
        V::storePixels(edge + c, V::bitAnd(anchor, anchorMark));
        for (unsigned bits = V::maskBits(anchor); bits != 0; bits &= bits - 1)
            columns[found++] = c + __builtin_ctz(bits);
    }
    return c;
}

// Anchors of row r at columns 2 .. width - 3; returns how many went to columns.
template <class V>
int anchorRow(const short *grad, const Pixel *dir, int width, int r, int gradientThreshold, int anchorThreshold,
              Pixel *edge, int *columns)
{
    const int offset = r * width;
    int found = 0;
    const int c = anchorColumns<V>(grad + offset, dir + offset, width, 2, width - 2, gradientThreshold,
                                   anchorThreshold, edge + offset, columns, found);
    anchorColumns<ScalarLanes>(grad + offset, dir + offset, width, c, width - 2, gradientThreshold, anchorThreshold,
                               edge + offset, columns, found);
    return found;
}

} // namespace
