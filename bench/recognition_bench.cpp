// Recognising one 1000 x 1000 camera picture against N = 1, 10 and 20 trained
// and calibrated comparison models, with the picture's own model in the set and
// without it: the station's loop (recognizeFrame: three search levels, size
// check on, no penalty, the models compared at the same time) beside the naive
// path (one model after another, each searching every angle at full size).
// Reports the median time per picture, the time per model, the angles scored
// over all models, whether the right model (or none) was named, and the peak
// of matrix memory one recognition holds at once. Then the training time per
// template picture at 1000 x 1000.
#include "framerecognition.h"
#include "imagecomparemodel.h"
#include "matmemorycounter.h"
#include "trainedmodels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kSide = 1000;
constexpr int kModelCount = 21; // N = 20 without the picture's own model needs 21
constexpr int kTrainingPictures = 2;
constexpr int kRepetitions = 5;
constexpr double kPi = 3.14159265358979323846;

// Hub k of the benchmark's library: 4 to 10 spokes, each count straight,
// tapered and split, with four or five lug holes.
SyntheticHubParams benchHub(int k)
{
    static const SpokeShape shapes[] = {SpokeShape::Straight, SpokeShape::Tapered, SpokeShape::Split};
    SyntheticHubParams p;
    p.spokeCount = 4 + k / 3;
    p.spokeShape = shapes[k % 3];
    p.spokeWidth = std::min(30.0f, static_cast<float>(0.6 * kPi * p.hubRadius / p.spokeCount));
    p.lugHoleCount = 4 + k % 2;
    p.lugPhaseDeg = 10.0f * static_cast<float>(k);
    return resizedTo(p, kSide);
}

// The models, trained and calibrated as the model manager does, and a picture
// of hub 0 that training did not see.
struct BenchLibrary
{
    std::vector<std::unique_ptr<ImageCompareModel>> models;
    cv::Mat frame;
};

const BenchLibrary &benchLibrary()
{
    static const BenchLibrary *library = [] {
        auto *l = new BenchLibrary;
        std::vector<std::vector<cv::Mat>> pictures;
        for (int k = 0; k < kModelCount; ++k) {
            pictures.push_back(hubPictures(benchHub(k), kTrainingPictures, 500 + static_cast<uint64_t>(k)));
            l->models.push_back(std::make_unique<ImageCompareModel>());
        }
        l->frame = hubPictures(benchHub(0), 1, 999).front();
        // Different models may be trained at the same time.
        std::atomic<size_t> next{0};
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
            workers.emplace_back([&] {
                for (size_t k = next++; k < l->models.size(); k = next++)
                    trainAndCalibrate(*l->models[k], k, pictures);
            });
        }
        for (std::thread &worker : workers)
            worker.join();
        return l;
    }();
    return *library;
}

// The naive path: one model after another, every angle at full size.
FrameRecognition naiveRecognition(const cv::Mat &frame, const std::vector<ICompareModel *> &models)
{
    FrameRecognition recognition;
    for (size_t i = 0; i < models.size(); ++i) {
        recognition.distances.push_back(models[i]->compare(frame, nullptr, 1, true, 0, 0.0, 0.0));
        if (recognition.distances.back() < recognition.distance) {
            recognition.distance = recognition.distances.back();
            recognition.model = static_cast<int>(i);
        }
    }
    return recognition;
}

enum Path { kNaive = 0, kStation = 1 };

void recognition(benchmark::State &state)
{
    cv::Mat::setDefaultAllocator(&MatMemoryCounter::instance());
    const int n = static_cast<int>(state.range(0));
    const bool withOwn = state.range(1) == 1;
    const bool station = state.range(2) == kStation;
    const BenchLibrary &library = benchLibrary();
    std::vector<ICompareModel *> models;
    for (int k = withOwn ? 0 : 1; static_cast<int>(models.size()) < n; ++k)
        models.push_back(library.models[static_cast<size_t>(k)].get());
    const auto recognise = [&] {
        return station ? recognizeFrame(library.frame, models) : naiveRecognition(library.frame, models);
    };
    // The station's models have their per-level copies after the first frame.
    recognise();

    FrameRecognition result;
    for (auto _ : state) {
        result = recognise();
        benchmark::DoNotOptimize(result.distance);
    }

    const std::ptrdiff_t before = MatMemoryCounter::instance().restartPeak();
    result = recognise();
    state.counters["peakMatMB"] = static_cast<double>(MatMemoryCounter::instance().peak() - before) / kBytesPerMegabyte;
    state.counters["found"] = result.model == (withOwn ? 0 : -1) ? 1 : 0;
    int angles = 0;
    for (ICompareModel *model : models)
        angles += static_cast<ImageCompareModel *>(model)
                      ->compareInDetail(library.frame, nullptr, station ? 3 : 1, true, 0, 0.0, 0.0)
                      .evaluatedAngles;
    state.counters["angles"] = angles;
    state.counters["perModel"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Training from `pictures` template pictures, with the spoke count set (as the
// model manager sets it from the first picture) or estimated by training.
void trainingPerPicture(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const bool estimate = state.range(1) == 1;
    const std::vector<cv::Mat> pictures = hubPictures(benchHub(0), count, 77);
    for (auto _ : state) {
        ImageCompareModel model;
        model.setRepeatNum(estimate ? 0 : benchHub(0).spokeCount);
        model.train(pictures);
        benchmark::DoNotOptimize(model.getAverageDiameter());
    }
    state.counters["perPicture"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(recognition)
    ->ArgNames({"models", "own", "station"})
    ->ArgsProduct({{1, 10, 20}, {1, 0}, {kNaive, kStation}})
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(trainingPerPicture)
    ->ArgNames({"pictures", "estimate"})
    ->ArgsProduct({{2, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
