#pragma once

// The unwrapped ring of darkestRingSpot and the search over it, for the ring search and its
// reference. Internal to the ring search.

#include "ringspot.h"

#include <cmath>

// The ring unwrapped: row k is the angle 2 pi (k - padRows) / turnRows counter-clockwise on the
// screen from the +x axis (rows before 0 and after a full turn repeat the turn's ends), column j
// the radius innerRadius + j; and the core and neighbour sizes the search slides over it (rows).
struct RingStrip
{
    cv::Point2d centre;
    double innerRadius = 0.0;
    int turnRows = 0;
    int padRows = 0;
    int rows = 0;
    int columns = 0;
    int coreHalf = 0;
    int neighbourFrom = 0;
    int neighbourTo = 0;

    double angleOf(int row) const { return 6.283185307179586 * (row - padRows) / turnRows; }

    // The sample of column j on the ray whose angle has this cosine and sine.
    cv::Point2d pointOnRay(int column, double cosine, double sine) const
    {
        const double radius = innerRadius + column;
        return centre + cv::Point2d(radius * cosine, -radius * sine);
    }

    cv::Point2d pointAt(int row, int column) const
    {
        const double angle = angleOf(row);
        return pointOnRay(column, std::cos(angle), std::sin(angle));
    }
};

// The strip darkestRingSpot searches for the ring innerRadius..outerRadius about centre and holes
// of holeRadius.
RingStrip ringStripFor(cv::Point2d centre, double innerRadius, double outerRadius, double holeRadius);

// The darkest spot on the strip's samples (CV_8U, rows x columns), as darkestRingSpot finds it;
// valid (CV_8U, 1 where the sample lies inside the picture) is null when all samples do. The
// sums are kept in buffers.
std::optional<RingSpot> darkestSpotOnStrip(const RingStrip &strip, const cv::Mat &samples, const cv::Mat *valid,
                                           RingSpotBuffers &buffers);
