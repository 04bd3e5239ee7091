/*
 * Computes gradients and picks anchors one pixel at a time. scalarGradients turns the run-time
 * kind and magnitude choice into template arguments, so the pixel loop does not branch on them.
 * scanAnchors then reads the magnitudes and directions it produced, marks local maxima across the
 * edge and collects them, so it has to run second.
 */
#include "scalarpixelpasses.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr uchar kVerticalEdge = EdgeDrawing::kVerticalEdge;
constexpr uchar kHorizontalEdge = EdgeDrawing::kHorizontalEdge;

// Gradient components at column c from the rows above, at and below the pixel
// (neighbourhood A B C / D x E / F G H).
template <GradientKind Kind>
inline void gradientAt(const uchar *up, const uchar *mid, const uchar *down, int c, int &gx, int &gy)
{
    // The two diagonals combine into column and row sums: com1 + com2 is (C + H) - (A + F), and
    // com1 - com2 is (F + H) - (A + C). Each kind then only adds its weighted middle difference.
    const int com1 = down[c + 1] - up[c - 1]; // H - A
    const int com2 = up[c + 1] - down[c - 1]; // C - F
    const int horizontal = mid[c + 1] - mid[c - 1]; // E - D
    const int vertical = down[c] - up[c];           // G - B
    if constexpr (Kind == GradientKind::prewitt) {
        gx = std::abs(com1 + com2 + horizontal);
        gy = std::abs(com1 - com2 + vertical);
    } else if constexpr (Kind == GradientKind::sobel) {
        gx = std::abs(com1 + com2 + 2 * horizontal);
        gy = std::abs(com1 - com2 + 2 * vertical);
    } else if constexpr (Kind == GradientKind::scharr) {
        // The largest weights here: a component reaches at most 16 x 255 = 4080, so even the sum
        // of both, 8160, fits a short.
        gx = std::abs(3 * (com1 + com2) + 10 * horizontal);
        gy = std::abs(3 * (com1 - com2) + 10 * vertical);
    } else {
        // Uses only x, E, G and H: gx is the right column minus the left, gy the lower row minus
        // the upper.
        const int c1 = down[c + 1] - mid[c]; // H - x
        const int c2 = mid[c + 1] - down[c]; // E - G
        gx = std::abs(c1 + c2);
        gy = std::abs(c1 - c2);
    }
}

// Magnitudes of the inner pixels and the edge direction where a magnitude reaches the threshold.
template <GradientKind Kind, bool UseSum>
void innerGradients(const uchar *smooth, int width, int height, int threshold, short *grad, uchar *dir)
{
    for (int r = 1; r < height - 1; ++r) {
        const uchar *up = smooth + (r - 1) * width;
        const uchar *mid = up + width;
        const uchar *down = mid + width;
        short *gradRow = grad + r * width;
        uchar *dirRow = dir + r * width;
        // The outermost rows and columns are not written; whatever the caller put there stays.
        for (int c = 1; c < width - 1; ++c) {
            int gx, gy;
            gradientAt<Kind>(up, mid, down, c, gx, gy);
            // For gx = 3 and gy = 4 the sum gives 7 and the norm 5, so a threshold means something
            // different in each mode.
            const int magnitude = UseSum ? gx + gy : static_cast<int>(std::sqrt(double(gx * gx + gy * gy)));
            gradRow[c] = static_cast<short>(magnitude);
            // Below the threshold no direction is set (0); written without a branch.
            dirRow[c] = magnitude >= threshold ? (gx >= gy ? kVerticalEdge : kHorizontalEdge) : 0;
        }
    }
}

template <GradientKind Kind>
void innerGradients(const uchar *smooth, int width, int height, bool useSum, int threshold, short *grad, uchar *dir)
{
    if (useSum)
        innerGradients<Kind, true>(smooth, width, height, threshold, grad, dir);
    else
        innerGradients<Kind, false>(smooth, width, height, threshold, grad, dir);
}

} // namespace

void scalarGradients(GradientKind kind, bool useSum, const uchar *smooth, int width, int height, int threshold,
                     short *grad, uchar *dir)
{
    switch (kind) {
    case GradientKind::prewitt:
        innerGradients<GradientKind::prewitt>(smooth, width, height, useSum, threshold, grad, dir);
        break;
    case GradientKind::sobel:
        innerGradients<GradientKind::sobel>(smooth, width, height, useSum, threshold, grad, dir);
        break;
    case GradientKind::scharr:
        innerGradients<GradientKind::scharr>(smooth, width, height, useSum, threshold, grad, dir);
        break;
    case GradientKind::twoByTwo:
        innerGradients<GradientKind::twoByTwo>(smooth, width, height, useSum, threshold, grad, dir);
        break;
    }
}

void scanAnchors(const short *gradPixels, const uchar *dirPixels, int width, int height, int gradientThreshold,
                 int anchorThreshold, int anchorScanStep, uchar *edgePixels, std::vector<cv::Point> &anchors)
{
    // Staying two pixels from the border means that both neighbours compared below are inner
    // pixels with a computed magnitude.
    for (int r = 2; r <= height - 3; ++r) {
        const short *grad = gradPixels + r * width;
        const uchar *dir = dirPixels + r * width;
        uchar *edge = edgePixels + r * width;
        // Full rows every anchorScanStep rows, otherwise every anchorScanStep-th column.
        const bool fullRow = r % anchorScanStep == 0;
        // With step 4 and width 20, row 8 is scanned from column 2 to 17, row 9 only at columns 4,
        // 8, 12 and 16. With step 1 every row is full. The step must not be 0, as it divides the
        // row number.
        const int firstColumn = fullRow ? 2 : anchorScanStep;
        const int columnStep = fullRow ? 1 : anchorScanStep;
        for (int c = firstColumn; c < width - 2; c += columnStep) {
            const int g = grad[c];
            if (g < gradientThreshold)
                continue;
            // A vertical edge is compared with its left and right neighbours, any other direction
            // with the pixels one row above and below.
            const int across = dir[c] == kVerticalEdge ? 1 : width;
            // With threshold 3, a magnitude of 40 between 36 and 37 is an anchor; between 36 and
            // 38 it is not.
            if (g - grad[c - across] >= anchorThreshold && g - grad[c + across] >= anchorThreshold) {
                edge[c] = EdgeDrawing::kAnchor;
                anchors.emplace_back(c, r);
            }
        }
    }
}
