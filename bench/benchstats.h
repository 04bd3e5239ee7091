#pragma once

#include <vector>

// Summaries of the samples a benchmark collects itself (latencies measured across threads).
namespace BenchStats {

// The sample at rank share × count (share 0..1, 0.5 the median) of the sorted samples; 0 for
// no samples.
double percentile(std::vector<double> samples, double share);

} // namespace BenchStats
