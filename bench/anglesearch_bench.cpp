// One outer-half rotation search of a 344-pixel picture against a comparison
// model: exhaustive (1 level) versus coarse to fine (3 levels), for hubs of 5,
// 10 and 20 spokes and for a 3-spoke hub, whose scores show no period. Reports
// the time per search, the angles scored and the peak of matrix memory the
// search holds at once (counted by a cv::MatAllocator, all threads together).
#include "imagecomparemodel.h"
#include "matmemorycounter.h"
#include "searchmodels.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <cstddef>

namespace {

constexpr int kSide = 344;
constexpr float kTurnDegrees = 37.4f;

void angleSearch(benchmark::State &state)
{
    // Every matrix from here on is counted; matrices made earlier free through their own allocator.
    cv::Mat::setDefaultAllocator(&MatMemoryCounter::instance());
    const int spokes = static_cast<int>(state.range(0));
    const int levels = static_cast<int>(state.range(1));
    ImageCompareModel model;
    SyntheticHubParams p = searchHub(spokes, kSide);
    makeSearchModel(model, floatHub(p));
    p.seed = 11;
    const cv::Mat picture = turnedBy(floatHub(p), kTurnDegrees);
    // The per-level copies are built once per model, on its first multi-level search.
    model.buildMultiScale();

    AngleSearchOutcome outcome;
    for (auto _ : state) {
        outcome = model.searchAngle(picture, levels, 1.0f, 0.0f, 360.0f, ComparePart::Outer);
        benchmark::DoNotOptimize(outcome.angle);
    }

    const std::ptrdiff_t before = MatMemoryCounter::instance().restartPeak();
    outcome = model.searchAngle(picture, levels, 1.0f, 0.0f, 360.0f, ComparePart::Outer);
    state.counters["angles"] = outcome.evaluatedAngles;
    state.counters["found"] = outcome.rotated.empty() ? 0 : 1;
    state.counters["peakMatMB"] = static_cast<double>(MatMemoryCounter::instance().peak() - before) / kBytesPerMegabyte;
}

} // namespace

BENCHMARK(angleSearch)
    ->ArgNames({"spokes", "levels"})
    ->ArgsProduct({{5, 10, 20, 3}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
