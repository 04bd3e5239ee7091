#pragma once

// The unwrapped ring of darkestRingSpot and the search over it, for the ring search and its
// reference. Internal to the ring search.

#include "ringspot.h"

#include <algorithm>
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

    int coreSide() const { return 2 * coreHalf + 1; }
    // Samples in the core square and in each of its neighbours.
    double coreArea() const { return double(coreSide()) * coreSide(); }
    double neighbourArea() const { return double(neighbourTo - neighbourFrom + 1) * coreSide(); }
};

// The strip darkestRingSpot searches for the ring innerRadius..outerRadius about centre and holes
// of holeRadius.
RingStrip ringStripFor(cv::Point2d centre, double innerRadius, double outerRadius, double holeRadius);

// The darkest spot on a strip, as darkestRingSpot finds it, from the sums of its samples over
// the boxes compared: Sums has whole(row, column), true when the core square about (row, column)
// and its two neighbours lie inside the picture, and core(row, column), before(row, column) and
// after(row, column), the sums of the samples in the core and in its neighbours before and after
// it along the ring (rows row - neighbourTo .. row - neighbourFrom and row + neighbourFrom ..
// row + neighbourTo), each over the core's columns.
template <class Sums>
std::optional<RingSpot> darkestSpotOnStrip(const RingStrip &strip, const Sums &sums)
{
    const double coreArea = strip.coreArea();
    const double neighbourArea = strip.neighbourArea();
    std::optional<RingSpot> best;
    double bestDifference = 0.0;
    for (int row = strip.padRows; row < strip.padRows + strip.turnRows; ++row) {
        for (int column = strip.coreHalf; column + strip.coreHalf < strip.columns; ++column) {
            if (!sums.whole(row, column))
                continue;
            const double core = sums.core(row, column) / coreArea;
            const double before = sums.before(row, column) / neighbourArea;
            const double after = sums.after(row, column) / neighbourArea;
            const double ring = std::min(before, after);
            if (!best || ring - core > bestDifference) {
                bestDifference = ring - core;
                best = RingSpot{strip.pointAt(row, column), core, ring, 0.0};
            }
        }
    }
    if (best && best->ring > 0.0)
        best->score = std::clamp((best->ring - best->core) / best->ring, 0.0, 1.0);
    return best;
}
