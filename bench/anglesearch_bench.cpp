// One outer-half rotation search of a 344-pixel picture against a comparison
// model: exhaustive (1 level) versus coarse to fine (3 levels), for hubs of 5,
// 10 and 20 spokes and for a 3-spoke hub, whose scores show no period. Reports
// the time per search, the angles scored and the peak of matrix memory the
// search holds at once (counted by a cv::MatAllocator, all threads together).
#include "imagecomparemodel.h"
#include "searchmodels.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace {

constexpr int kSide = 344;
constexpr float kTurnDegrees = 37.4f;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// Counts the bytes of every matrix buffer allocated through it and keeps the
// peak; the buffers come from OpenCV's own allocator.
class CountingAllocator : public cv::MatAllocator
{
public:
    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data, size_t *step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override
    {
        cv::UMatData *u = standard()->allocate(dims, sizes, type, data, step, flags, usage);
        if (u) {
            // Buffers must come back through this allocator to be counted out.
            u->currAllocator = this;
            if (!data)
                add(static_cast<std::ptrdiff_t>(u->size));
        }
        return u;
    }

    bool allocate(cv::UMatData *u, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override
    {
        return standard()->allocate(u, flags, usage);
    }

    void deallocate(cv::UMatData *u) const override
    {
        if (u && !(u->flags & cv::UMatData::USER_ALLOCATED))
            add(-static_cast<std::ptrdiff_t>(u->size));
        standard()->deallocate(u);
    }

    // Starts a new peak from what is allocated now; returns that amount.
    std::ptrdiff_t restartPeak() const
    {
        const std::ptrdiff_t now = m_current.load();
        m_peak.store(now);
        return now;
    }

    std::ptrdiff_t peak() const { return m_peak.load(); }

private:
    static cv::MatAllocator *standard() { return cv::Mat::getStdAllocator(); }

    void add(std::ptrdiff_t bytes) const
    {
        const std::ptrdiff_t now = m_current.fetch_add(bytes) + bytes;
        std::ptrdiff_t seen = m_peak.load();
        while (now > seen && !m_peak.compare_exchange_weak(seen, now)) {
        }
    }

    mutable std::atomic<std::ptrdiff_t> m_current{0};
    mutable std::atomic<std::ptrdiff_t> m_peak{0};
};

CountingAllocator &countingAllocator()
{
    static CountingAllocator allocator;
    return allocator;
}

void angleSearch(benchmark::State &state)
{
    // Every matrix from here on is counted; matrices made earlier free through their own allocator.
    cv::Mat::setDefaultAllocator(&countingAllocator());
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

    const std::ptrdiff_t before = countingAllocator().restartPeak();
    outcome = model.searchAngle(picture, levels, 1.0f, 0.0f, 360.0f, ComparePart::Outer);
    state.counters["angles"] = outcome.evaluatedAngles;
    state.counters["found"] = outcome.rotated.empty() ? 0 : 1;
    state.counters["peakMatMB"] = static_cast<double>(countingAllocator().peak() - before) / kBytesPerMegabyte;
}

} // namespace

BENCHMARK(angleSearch)
    ->ArgNames({"spokes", "levels"})
    ->ArgsProduct({{5, 10, 20, 3}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
