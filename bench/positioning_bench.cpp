// The valve locator on camera-sized pictures: the time to locate the valve hole on
// 1000 x 1000 and 2448 x 2048 pictures (median and p90 over the runs) beside the landed
// locator (the reference parts) on the same pictures, taking turns within the same run;
// the circle detection alone in each instruction set beside its landed per-pixel passes;
// the whole positioning run the engine's worker does (the map with both pictures converted
// and the marked one drawn); and the angle and centre errors over the 200 disturbed hubs of
// the locator's accuracy test.
#include "benchstats.h"
#include "circledetector.h"
#include "circledetectorworkspace.h"
#include "positioningrun.h"
#include "referencelocatorparts.h"
#include "referencepixelpasses.h"
#include "valvehubs.h"
#include "valvelocator.h"

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kPicturesPerSize = 6;
constexpr int kBaselineRuns = 12;

struct PictureSize
{
    int width;
    int height;
};
const PictureSize kSizes[] = {{1000, 1000}, {2448, 2048}};

using BenchStats::percentile;

// The band of the first design, calibrated on its 440-pixel picture: bands are shares
// of the wheel radius, so the same band serves every picture size.
const ValveBand &benchBand()
{
    static const ValveBand band = [] {
        const SyntheticHubParams design = valveHubDesigns().front().params;
        return ValveLocator().bandAt(drawSyntheticHub(design), syntheticValveCentre(design)).value_or(ValveBand());
    }();
    return band;
}

// Disturbed hubs of the first design filling the picture's height, the sides padded
// with the background.
const std::vector<cv::Mat> &benchPictures(int sizeIndex)
{
    static std::vector<cv::Mat> pictures[std::size(kSizes)];
    std::vector<cv::Mat> &list = pictures[sizeIndex];
    if (list.empty()) {
        const PictureSize size = kSizes[sizeIndex];
        for (const ValveHubCase &c : valveHubCases(kPicturesPerSize * 5, 40)) {
            if (c.design != 0)
                continue;
            cv::Mat hub = drawSyntheticHub(resizedTo(c.params, size.height));
            const int pad = (size.width - size.height) / 2;
            cv::copyMakeBorder(hub, hub, 0, 0, pad, size.width - size.height - pad, cv::BORDER_REPLICATE);
            list.push_back(hub);
        }
    }
    return list;
}

double millisecondsOf(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <typename Run>
double millisecondsFor(Run run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return millisecondsOf(start);
}

// The station's locator, kept from picture to picture as the engine keeps it, beside the
// landed one in two forms: with fresh buffers for every picture, as it ran (its memory is
// faulted in anew each time, which a loaded machine makes dear), and on buffers kept from
// picture to picture (its arithmetic alone). The three take turns, each first every third
// picture, so that all see the same load of a shared machine.
void locate(benchmark::State &state)
{
    const std::vector<cv::Mat> &pictures = benchPictures(static_cast<int>(state.range(0)));
    const ValveLocator locator;
    const ValveLocator landedKept(referenceValveLocatorParts());
    std::vector<double> times, landedTimes, landedKeptTimes;
    size_t next = 0;
    int found = 0, differing = 0;
    for (auto _ : state) {
        const cv::Mat &picture = pictures[next % pictures.size()];
        ValveLocation location, landed, kept;
        const std::function<void()> runs[] = {
            [&] { times.push_back(millisecondsFor([&] { location = locator.locate(picture, benchBand()); })); },
            [&] {
                landedTimes.push_back(millisecondsFor(
                    [&] { landed = ValveLocator(referenceValveLocatorParts()).locate(picture, benchBand()); }));
            },
            [&] { landedKeptTimes.push_back(millisecondsFor([&] { kept = landedKept.locate(picture, benchBand()); })); },
        };
        for (size_t k = 0; k < std::size(runs); ++k)
            runs[(next + k) % std::size(runs)]();
        ++next;
        found += location.found() ? 1 : 0;
        for (const ValveLocation &other : {landed, kept})
            differing += location.angle != other.angle || location.centre != other.centre ? 1 : 0;
    }
    std::vector<double> wholeRun;
    for (int i = 0; i < kBaselineRuns; ++i) {
        const cv::Mat &picture = pictures[static_cast<size_t>(i) % pictures.size()];
        wholeRun.push_back(millisecondsFor([&] {
            benchmark::DoNotOptimize(runPositioning(picture, "bench", TaskSnapshot{true, benchBand()}, locator).size());
        }));
    }
    const double median = percentile(times, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = percentile(times, 0.9);
    state.counters["landed_median_ms"] = percentile(landedTimes, 0.5);
    state.counters["landed_p90_ms"] = percentile(landedTimes, 0.9);
    state.counters["ratio_to_landed"] = median / percentile(landedTimes, 0.5);
    state.counters["landed_kept_median_ms"] = percentile(landedKeptTimes, 0.5);
    state.counters["ratio_to_landed_kept"] = median / percentile(landedKeptTimes, 0.5);
    state.counters["run_median_ms"] = percentile(wholeRun, 0.5);
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(times.size());
    // Results that differ from the landed locator's; 0 unless something broke.
    state.counters["differing"] = differing;
}

// The circle detection of the wheel circle alone on the 1000 x 1000 pictures in one
// instruction set beside the landed per-pixel passes, both on workspaces kept from picture
// to picture, taking turns: what the passes alone gain.
void circleDetection(benchmark::State &state)
{
    const CirclePixelPasses *passes =
        state.range(0) == 0 ? &sse2CirclePixelPasses() : avx2CirclePixelPasses();
    if (!passes) {
        state.SkipWithError("this processor lacks AVX2");
        return;
    }
    const std::vector<cv::Mat> &pictures = benchPictures(0);
    CircleDetectorWorkspace workspace(*passes);
    CircleDetectorWorkspace landedWorkspace(referenceCirclePixelPasses());
    std::vector<double> times, landedTimes;
    size_t next = 0;
    for (auto _ : state) {
        const cv::Mat &picture = pictures[next++ % pictures.size()];
        times.push_back(millisecondsFor([&] { benchmark::DoNotOptimize(CircleDetector(picture, workspace).getCircles()); }));
        landedTimes.push_back(millisecondsFor(
            [&] { benchmark::DoNotOptimize(CircleDetector(picture, landedWorkspace).getCircles()); }));
    }
    state.SetLabel(passes->name);
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["landed_median_ms"] = percentile(landedTimes, 0.5);
    state.counters["ratio_to_landed"] = percentile(times, 0.5) / percentile(landedTimes, 0.5);
}

// One pass over the accuracy test's 200 hubs, each design with its band calibrated
// on its untouched picture.
void angleErrors(benchmark::State &state)
{
    std::vector<ValveBand> bands;
    for (const ValveHubDesign &design : valveHubDesigns())
        bands.push_back(ValveLocator().bandAt(drawSyntheticHub(design.params), syntheticValveCentre(design.params))
                            .value_or(ValveBand()));
    const std::vector<ValveHubCase> cases = valveHubCases(200, 20);
    std::vector<cv::Mat> pictures;
    for (const ValveHubCase &c : cases)
        pictures.push_back(drawSyntheticHub(c.params));

    std::vector<double> angle, centre;
    for (auto _ : state) {
        angle.clear();
        centre.clear();
        for (size_t i = 0; i < cases.size(); ++i) {
            const ValveLocation location = ValveLocator().locate(pictures[i], bands[cases[i].design]);
            if (!location.found())
                continue;
            const cv::Point2f truth = syntheticValveCentre(cases[i].params);
            angle.push_back(angleDifference(location.angle, syntheticValveAngle(cases[i].params)));
            centre.push_back(std::hypot(location.centre.x - truth.x, location.centre.y - truth.y));
        }
    }
    state.counters["found_share"] = static_cast<double>(angle.size()) / static_cast<double>(cases.size());
    state.counters["angle_median_deg"] = percentile(angle, 0.5);
    state.counters["angle_p90_deg"] = percentile(angle, 0.9);
    state.counters["angle_p99_deg"] = percentile(angle, 0.99);
    state.counters["angle_max_deg"] = percentile(angle, 1.0);
    state.counters["centre_median_px"] = percentile(centre, 0.5);
    state.counters["centre_max_px"] = percentile(centre, 1.0);
}

} // namespace

BENCHMARK(locate)->ArgName("size")->DenseRange(0, 1)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(circleDetection)->ArgName("avx2")->DenseRange(0, 1)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(angleErrors)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
