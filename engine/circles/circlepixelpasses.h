#pragma once

#include <opencv2/core/types.hpp>

#include <vector>

// The per-pixel passes of the edge segment detector in one instruction set. Every set gives the
// same values bit for bit; they differ only in speed. Pictures are 8-bit, rows one after another
// (row x width + column), width and height at least 3.
struct CirclePixelPasses
{
    const char *name;

    // Prewitt magnitudes |gx| + |gy| of a smoothed picture for the columns 1 .. width - 2 of the
    // rows 1 .. height - 2, gx and gy as the edge segment detector defines them; dir gets 1
    // (vertical edge, gx >= gy) or 2 (horizontal edge) where the magnitude reaches threshold
    // (1 .. 32767), else 0. Nothing else of grad and dir is written.
    void (*prewittGradients)(const uchar *smooth, int width, int height, int threshold, short *grad, uchar *dir);

    // Anchors of a scan with step 1: the pixels of rows 2 .. height - 3, columns 2 .. width - 3
    // whose magnitude reaches gradientThreshold (1 .. 32767) and exceeds both neighbours across
    // their edge (left and right for dir 1, above and below otherwise) by at least
    // anchorThreshold (0 .. 32767). They are marked 254 in edge, which holds 0 everywhere on
    // entry, and appended to anchors in raster order. grad holds magnitudes of 0 .. 32767.
    void (*anchors)(const short *grad, const uchar *dir, int width, int height, int gradientThreshold,
                    int anchorThreshold, uchar *edge, std::vector<cv::Point> &anchors);

    // Prewitt magnitudes |gx| + |gy| of a source picture for the columns 1 .. width - 2 of the
    // rows 1 .. height - 2 into magnitudes (nothing else written), each also counted into
    // counts[magnitude] (at least 1531 entries: 8-bit pictures give at most 1530).
    void (*prewittMagnitudes)(const uchar *source, int width, int height, short *magnitudes, int *counts);
};

// SSE2, which every x86-64 processor has.
const CirclePixelPasses &sse2CirclePixelPasses();
// AVX2; null when this processor lacks it.
const CirclePixelPasses *avx2CirclePixelPasses();
// The fastest set this processor runs.
const CirclePixelPasses &fastestCirclePixelPasses();
