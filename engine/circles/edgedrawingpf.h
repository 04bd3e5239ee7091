#pragma once

#include "edgedrawing.h"

#include <cstdint>
#include <vector>

// Parameter-free edge segments: the edge segments of EdgeDrawing (Prewitt, threshold 11, anchor
// margin 3, scan step 1, walks of at least 10 pixels) cut down to the pieces that pass an
// a-contrario test on the source picture's gradient magnitudes.
class EdgeDrawingPF : public EdgeDrawing
{
public:
    // picture: as EdgeDrawing. Afterwards segments holds the validated pieces, edgeImage marks
    // their pixels 255, and smoothImage is the source blurred with sigma 0.4.
    explicit EdgeDrawingPF(cv::Mat picture);

protected:
    double testDivisor = 2.25;
    std::vector<double> gradientTail; // share of inner pixels with magnitude >= g; only during validation
    std::int64_t pieceCount = 0; // number of possible pieces, sum of n (n - 1) / 2 over the segments
    std::vector<short> prewittPixels; // only during validation

private:
    void validateSegments();
    void prewittMagnitude();
    void testPiece(const std::vector<cv::Point> &segment, int first, int last);
    void extractValidRuns();
};
