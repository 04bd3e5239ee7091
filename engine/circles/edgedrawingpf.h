#pragma once

#include "edgedrawing.h"

#include <cstdint>

// Parameter-free edge segments: the edge segments of EdgeDrawing (Prewitt, threshold 11, anchor
// margin 3, scan step 1, walks of at least 10 pixels) cut down to the pieces that pass an
// a-contrario test on the source picture's gradient magnitudes.
class EdgeDrawingPF : public EdgeDrawing
{
public:
    // picture: as EdgeDrawing. Afterwards segments holds the validated pieces, edgeImage marks
    // their pixels 255, and smoothImage is the source blurred with sigma 0.4. The detection gets a
    // workspace of its own.
    explicit EdgeDrawingPF(cv::Mat picture);

protected:
    // For a derived detector that replaces smoothImage before it reads it: without lightBlur,
    // smoothImage is left as the detection's smoothing. workspace: the caller's, or null.
    EdgeDrawingPF(cv::Mat picture, CircleDetectorWorkspace *workspace, bool lightBlur);

    double testDivisor = 2.25;
    const double *gradientTail = nullptr; // share of inner pixels with magnitude >= g; only during validation
    std::int64_t pieceCount = 0; // number of possible pieces, sum of n (n - 1) / 2 over the segments
    const short *prewittPixels = nullptr; // only during validation

private:
    void validateSegments();
    void prewittMagnitude();
    void testPiece(const std::vector<cv::Point> &segment, int first, int last);
    void extractValidRuns();
};
