/*
 * Wraps the kernels of each instruction set into a table of passes and picks a table for the
 * running processor. Gradient and magnitude kernels enter the table directly, while the one-row
 * anchor kernel gets a loop over the rows.
 */
#include "circlepixelpasses.h"

#include "circlepixelkernelsets.h"

namespace {

// The kernel set is a template argument, so each instantiation is a plain function that fits the
// table's pointer.
template <const CirclePixelKernelSet &Kernels>
void anchorsWith(const short *grad, const uchar *dir, int width, int height, int gradientThreshold,
                 int anchorThreshold, uchar *edge, std::vector<cv::Point> &anchors)
{
    std::vector<int> columns(static_cast<size_t>(width));
    // Row 2 is compared with row 1, the first that has magnitudes; heights below 5 give no
    // anchors.
    for (int r = 2; r <= height - 3; ++r) {
        const int found = Kernels.anchorRow(grad, dir, width, r, gradientThreshold, anchorThreshold, edge, columns.data());
        for (int i = 0; i < found; ++i)
            anchors.emplace_back(columns[i], r);
    }
}

template <const CirclePixelKernelSet &Kernels>
CirclePixelPasses passesOf(const char *name)
{
    return {name, Kernels.prewittGradients, anchorsWith<Kernels>, Kernels.prewittMagnitudes};
}

} // namespace

const CirclePixelPasses &sse2CirclePixelPasses()
{
    static const CirclePixelPasses passes = passesOf<kSse2PixelKernels>("SSE2");
    return passes;
}

const CirclePixelPasses *avx2CirclePixelPasses()
{
    static const CirclePixelPasses passes = passesOf<kAvx2PixelKernels>("AVX2");
    static const bool supported = [] {
        __builtin_cpu_init(); // needed when this runs before main(), harmless after
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported ? &passes : nullptr;
}

const CirclePixelPasses &fastestCirclePixelPasses()
{
    const CirclePixelPasses *avx2 = avx2CirclePixelPasses();
    return avx2 ? *avx2 : sse2CirclePixelPasses();
}
