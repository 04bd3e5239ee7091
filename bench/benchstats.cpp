/*
 * Picks a percentile by truncated rank, without interpolation: of 25 samples, share 0.9 gives rank
 * 22, the 23rd smallest.
 */
#include "benchstats.h"

#include <algorithm>
#include <cstddef>

namespace BenchStats {

double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t rank = static_cast<size_t>(share * static_cast<double>(samples.size()));
    return samples[std::min(samples.size() - 1, rank)];
}

} // namespace BenchStats
