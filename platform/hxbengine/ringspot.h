#pragma once

#include <opencv2/core.hpp>

#include <optional>

// The darkest hole-sized spot on a ring, before it is measured as a blob.
struct RingSpot
{
    cv::Point2d position; // pixels, the middle of the core square
    double core = 0.0; // mean grey of the core square
    double ring = 0.0; // mean grey of the darker of its two ring neighbours
    // (ring - core) / ring clipped to 0..1: 0 for a spot no darker than its ring,
    // near 1 for a black hole in a bright rim.
    double score = 0.0;
};

// The memory of one ring search, kept for the next: the unwrapped ring, its sample maps and
// their sums. A search of the same ring size needs no fresh buffers.
struct RingSpotBuffers
{
    cv::Mat mapX, mapY; // CV_32F, where each sample lies in the picture
    cv::Mat valid;      // CV_8U, 1 where the sample lies inside the picture
    cv::Mat grey;       // CV_8U, the samples
    cv::Mat greySums, validSums; // CV_64F, their sums over boxes
};

// Unwraps the ring innerRadius..outerRadius about `centre` of grey (CV_8UC1) into
// polar samples (one per pixel of radius, one per pixel of arc on the ring's
// middle) and slides a core square of half side kCoreShare × holeRadius over it.
// Each core is compared with two stretches of the ring of the same radial extent,
// kNeighbourFromShare..kNeighbourToShare hole radii before and after it; the spot
// is the core that its darker neighbour exceeds most, so that an edge between a
// dark and a bright stretch of the ring is no spot.
// Samples outside the picture are never used. Radii in pixels, holeRadius at
// least kMinHoleRadius; a ring narrower than the core is widened about its middle.
// Empty when no core with both neighbours fits inside the picture. The search works in
// `buffers`, which must serve no other search meanwhile.
std::optional<RingSpot> darkestRingSpot(const cv::Mat &grey, cv::Point2d centre, double innerRadius,
                                        double outerRadius, double holeRadius, RingSpotBuffers &buffers);
