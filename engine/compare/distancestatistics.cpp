/*
 * Condenses a model's own distances into mean, deviation and range, and sets the threshold between
 * them and the foreign ones.
 */
#include "distancestatistics.h"

#include "compareconstants.h"

#include <algorithm>
#include <cmath>

DistanceStatistics DistanceStatistics::of(const std::vector<double> &distances)
{
    DistanceStatistics statistics;
    if (distances.empty())
        return statistics;
    double sum = 0.0;
    for (double d : distances)
        sum += d;
    statistics.mean = sum / static_cast<double>(distances.size());
    double squares = 0.0;
    for (double d : distances)
        squares += (d - statistics.mean) * (d - statistics.mean);
    // Distances 2 and 4 have mean 3 and squares 1 + 1, so the deviation is sqrt(2 / 2) = 1.
    statistics.stddev = distances.size() == 1 ? 0.0 : std::sqrt(squares / static_cast<double>(distances.size()));
    const auto [smallest, largest] = std::minmax_element(distances.begin(), distances.end());
    statistics.min = *smallest;
    statistics.max = *largest;
    return statistics;
}

double distanceThreshold(double ownMax, double foreignMin)
{
    if (!(foreignMin > ownMax))
        return DBL_MAX;
    const double threshold = CompareConstants::kThresholdOwnShare * ownMax
                             + CompareConstants::kThresholdForeignShare * foreignMin;
    // For ownMax 10, foreignMin 12 gives 3 + 8.4 = 11.4; foreignMin 30 gives 3 + 21 = 24, capped
    // at 18.
    return std::min(threshold, CompareConstants::kThresholdCapFactor * ownMax);
}
