#pragma once

#include <cfloat>
#include <vector>

// The statistics of a comparison model's own distances and the threshold that
// separates them from the foreign ones.
struct DistanceStatistics
{
    double mean = -1.0;
    double stddev = -1.0; // population form (divided by n)
    double min = DBL_MAX;
    double max = DBL_MIN;

    // Statistics of `distances`: one distance gives deviation 0; an empty list
    // gives the values above, those of a model without statistics.
    static DistanceStatistics of(const std::vector<double> &distances);
};

// The distance threshold between a model's largest own distance and the
// smallest foreign one: 0.3 x ownMax + 0.7 x foreignMin, at most 1.8 x ownMax,
// when foreignMin > ownMax; DBL_MAX (rejects nothing) when the two overlap.
double distanceThreshold(double ownMax, double foreignMin);
