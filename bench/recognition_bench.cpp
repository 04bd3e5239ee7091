// Recognising one 1000 x 1000 camera picture against N = 1, 10 and 20 trained
// and calibrated comparison models, with the picture's own model in the set and
// without it: the station's batched recognition (recognizeFrame, its searches
// as one pipeline per model) beside the batched recognition with its searches
// scored level by level for all models (the reference it replaced), the loop
// before both (each model compared on a thread of its own, three search levels
// each) and the naive path (one model after another, each searching every
// angle at full size); on 8 threads and on every processor. Reports the
// median and 90th percentile of the time per picture, the CPU time of the whole
// process per picture, the time per model, the angles scored over all models,
// whether the right model (or none) was named, and the peak of matrix memory
// one recognition holds at once. Then the training time per template picture
// at 1000 x 1000.
#include "batchedcomparison.h"
#include "enginepool.h"
#include "framerecognition.h"
#include "imagecomparemodel.h"
#include "levelbylevelsearch.h"
#include "matmemorycounter.h"
#include "trainedmodels.h"

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>
#include <cfloat>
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
// The station's machine: the arena, and OpenCV's pool for the loops that use it.
constexpr int kStationThreads = 8;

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

// The smallest accepted distance of `recognition.distances` wins, the earlier model on a tie.
void nameTheWinner(FrameRecognition &recognition)
{
    for (size_t i = 0; i < recognition.distances.size(); ++i) {
        if (recognition.distances[i] < recognition.distance) {
            recognition.distance = recognition.distances[i];
            recognition.model = static_cast<int>(i);
        }
    }
}

// The naive path: one model after another, every angle at full size.
FrameRecognition naiveRecognition(const cv::Mat &frame, const std::vector<ICompareModel *> &models)
{
    FrameRecognition recognition;
    for (ICompareModel *model : models)
        recognition.distances.push_back(model->compare(frame, nullptr, 1, true, 0, 0.0, 0.0));
    nameTheWinner(recognition);
    return recognition;
}

// The loop the batched recognition replaced: up to one thread per processor,
// each taking models in turn and comparing them with three levels, each
// comparison spreading its angles over OpenCV's pool.
FrameRecognition landedRecognition(const cv::Mat &frame, const std::vector<ICompareModel *> &models)
{
    FrameRecognition recognition;
    recognition.distances.assign(models.size(), DBL_MAX);
    const size_t workers = std::min(models.size(), static_cast<size_t>(std::max(1, cv::getNumberOfCPUs())));
    std::atomic<size_t> next{0};
    const auto work = [&]() {
        for (size_t i = next++; i < models.size(); i = next++)
            recognition.distances[i] = models[i]->compare(frame, nullptr, 3, true, 0, 0.0, 0.0);
    };
    std::vector<std::thread> threads;
    for (size_t t = 0; t < workers; ++t)
        threads.emplace_back(work);
    for (std::thread &thread : threads)
        thread.join();
    nameTheWinner(recognition);
    return recognition;
}

// The batched recognition with its searches scored level by level.
FrameRecognition levelByLevelRecognition(const cv::Mat &frame, const std::vector<ICompareModel *> &models)
{
    LevelByLevelSearch reference;
    FrameRecognition recognition;
    for (const CompareDetail &detail : compareWithEach(frame, models, CompareRequest(), reference))
        recognition.distances.push_back(detail.distance);
    nameTheWinner(recognition);
    return recognition;
}

enum Path { kNaive = 0, kLanded = 1, kBatched = 2, kLevelByLevel = 3 };

// The 90th percentile of the repetitions' times.
double percentile90(const std::vector<double> &times)
{
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<size_t>(std::ceil(0.9 * static_cast<double>(sorted.size()))) - 1];
}

void recognition(benchmark::State &state)
{
    cv::Mat::setDefaultAllocator(&MatMemoryCounter::instance());
    const int n = static_cast<int>(state.range(0));
    const bool withOwn = state.range(1) == 1;
    const auto path = static_cast<Path>(state.range(2));
    const int threads = static_cast<int>(state.range(3));
    const BenchLibrary &library = benchLibrary();
    std::vector<ICompareModel *> models;
    for (int k = withOwn ? 0 : 1; static_cast<int>(models.size()) < n; ++k)
        models.push_back(library.models[static_cast<size_t>(k)].get());
    EnginePool::instance().setThreadCount(threads);
    const int openCvThreads = cv::getNumThreads();
    cv::setNumThreads(threads > 0 ? threads : -1);
    const auto recognise = [&] {
        switch (path) {
        case kNaive:
            return naiveRecognition(library.frame, models);
        case kLanded:
            return landedRecognition(library.frame, models);
        case kLevelByLevel:
            return levelByLevelRecognition(library.frame, models);
        case kBatched:
            break;
        }
        return recognizeFrame(library.frame, models);
    };
    // The models have their per-level copies and ring data after the first frame.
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
                      ->compareInDetail(library.frame, nullptr, path == kNaive ? 1 : 3, true, 0, 0.0, 0.0)
                      .evaluatedAngles;
    state.counters["angles"] = angles;
    state.counters["perModel"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    cv::setNumThreads(openCvThreads);
    EnginePool::instance().setThreadCount(0);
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

// path: 0 naive, 1 the thread loop, 2 batched, 3 batched level by level; threads: 0 for every processor.
BENCHMARK(recognition)
    ->ArgNames({"models", "own", "path", "threads"})
    ->ArgsProduct({{1, 10, 20}, {1, 0}, {kNaive, kLanded, kLevelByLevel, kBatched}, {kStationThreads, 0}})
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("p90", percentile90)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK(trainingPerPicture)
    ->ArgNames({"pictures", "estimate"})
    ->ArgsProduct({{2, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
