// The valve locator on camera-sized pictures: the time to locate the valve hole on
// 1000 x 1000 and 2448 x 2048 pictures (median and p90 over the runs), with the
// wheel-circle step alone on the same pictures as its baseline measured in the
// same run, and the whole positioning run the engine's worker does (the map with
// both pictures converted and the marked one drawn); and the angle and centre
// errors over the 200 disturbed hubs of the locator's accuracy test.
#include "positioningrun.h"
#include "valvehubs.h"
#include "valvelocator.h"

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// Percentile p (0..1) of the values, by rank.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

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

void locate(benchmark::State &state)
{
    const std::vector<cv::Mat> &pictures = benchPictures(static_cast<int>(state.range(0)));
    const ValveLocator locator;
    std::vector<double> times;
    size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ValveLocation location = locator.locate(pictures[next++ % pictures.size()], benchBand());
        times.push_back(millisecondsOf(start));
        found += location.found() ? 1 : 0;
    }
    std::vector<double> baseline, wholeRun;
    for (int i = 0; i < kBaselineRuns; ++i) {
        const cv::Mat &picture = pictures[static_cast<size_t>(i) % pictures.size()];
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(findWheelCircle(picture).radius);
        baseline.push_back(millisecondsOf(start));
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(runPositioning(picture, "bench", TaskSnapshot{true, benchBand()}, locator).size());
        wholeRun.push_back(millisecondsOf(start));
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p90_ms"] = percentile(times, 0.9);
    state.counters["wheel_median_ms"] = percentile(baseline, 0.5);
    state.counters["ratio_to_wheel"] = percentile(times, 0.5) / percentile(baseline, 0.5);
    state.counters["run_median_ms"] = percentile(wholeRun, 0.5);
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(times.size());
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

BENCHMARK(locate)->ArgName("size")->DenseRange(0, 1)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(angleErrors)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
