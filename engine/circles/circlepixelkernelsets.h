#pragma once

// The per-pixel kernels of one instruction set, as its file (circlepixelkernels_<set>.cpp) exports
// them; circlepixelpasses.cpp turns them into CirclePixelPasses. Internal to the detector.
struct CirclePixelKernelSet
{
    // Arguments as the CirclePixelPasses of the same name.
    void (*prewittGradients)(const unsigned char *smooth, int width, int height, int threshold, short *grad,
                             unsigned char *dir);
    void (*prewittMagnitudes)(const unsigned char *source, int width, int height, short *magnitudes, int *counts);
    // The anchors of row r (2 .. height - 3) as CirclePixelPasses::anchors finds them: marked in
    // edge, their columns in raster order to columns (room for width entries); returns their number.
    int (*anchorRow)(const short *grad, const unsigned char *dir, int width, int r, int gradientThreshold,
                     int anchorThreshold, unsigned char *edge, int *columns);
};

extern const CirclePixelKernelSet kSse2PixelKernels;
// Runs only on processors with AVX2.
extern const CirclePixelKernelSet kAvx2PixelKernels;
