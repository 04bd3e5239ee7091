/*
 * Supplies a table of plain per-pixel passes. Gradients and anchors forward to the general scalar
 * functions with Prewitt, summed magnitudes and scan step 1 fixed, while the source magnitudes are
 * computed here.
 */
#include "referencepixelpasses.h"

#include "scalarpixelpasses.h"

#include <cstdlib>

namespace {

void referenceGradients(const uchar *smooth, int width, int height, int threshold, short *grad, uchar *dir)
{
    scalarGradients(GradientKind::prewitt, true, smooth, width, height, threshold, grad, dir);
}

void referenceAnchors(const short *grad, const uchar *dir, int width, int height, int gradientThreshold,
                      int anchorThreshold, uchar *edge, std::vector<cv::Point> &anchors)
{
    scanAnchors(grad, dir, width, height, gradientThreshold, anchorThreshold, 1, edge, anchors);
}

void referenceMagnitudes(const uchar *srcPixels, int width, int height, short *magnitudes, int *counts)
{
    for (int r = 1; r < height - 1; ++r) {
        const uchar *up = srcPixels + (r - 1) * width;
        const uchar *mid = up + width;
        const uchar *down = mid + width;
        short *out = magnitudes + r * width;
        for (int c = 1; c < width - 1; ++c) {
            // The diagonal differences serve both components. For a step from 0 on the left and
            // centre to 10 on the right, com1, com2 and the middle difference are 10, so gx is 30
            // and gy is 0.
            const int com1 = down[c + 1] - up[c - 1];
            const int com2 = up[c + 1] - down[c - 1];
            const int gx = std::abs(com1 + com2 + (mid[c + 1] - mid[c - 1]));
            const int gy = std::abs(com1 - com2 + (down[c] - up[c]));
            out[c] = static_cast<short>(gx + gy);
        }
        // Adds to the caller's histogram, which must be zeroed beforehand and reach the largest
        // possible sum, at most 1530.
        for (int c = 1; c < width - 1; ++c)
            ++counts[out[c]];
    }
}

} // namespace

const CirclePixelPasses &referenceCirclePixelPasses()
{
    static const CirclePixelPasses passes = {"reference", referenceGradients, referenceAnchors, referenceMagnitudes};
    return passes;
}
