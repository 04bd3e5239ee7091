// Trigger-to-result latency of the core-control module: the module loaded by the
// station's loader from a temporary application directory, one virtual camera playing
// a 1000 x 1000 picture of hub 0, and a work order of N = 1, 5 and 20 trained and
// calibrated models (hub 0 among them). Each iteration triggers the camera and waits
// for the result callback; the median and the 90th percentile of those latencies are
// reported beside the baseline measured in the same run: recognizeFrame alone on the
// same frame and models, the engine's share of the latency.
#include "benchstats.h"
#include "dllloader.h"
#include "framerecognition.h"
#include "icorectrl.h"
#include "imagecomparemodel.h"
#include "moduleentries.h"
#include "trainedmodels.h"
#include "wheelmodel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using BenchStats::percentile;

constexpr int kSide = 1000;
constexpr int kLibrarySize = 21; // one more than the largest work order: calibration needs foreign hubs
constexpr int kTrainingPictures = 2;
constexpr int kTriggers = 25;
constexpr char kCamera[] = "BENCH-CAM";

// The application directory with the module and a camera playing one picture of hub 0,
// the library's entries and the module's instance, made once.
struct Station
{
    QTemporaryDir appDir;
    std::unique_ptr<DllLoader> loader;
    std::unique_ptr<ICoreCtrl> core;
    std::vector<std::unique_ptr<WheelModel>> entries;
    cv::Mat frame;

    QMap<QString, WheelModel *> library;
    QStringList workOrder;

    std::mutex mutex;
    std::condition_variable resultArrived;
    int results = 0;
    QString lastModel;
};

Station &station()
{
    static Station *made = [] {
        auto *s = new Station;
        std::vector<std::vector<cv::Mat>> pictures;
        for (int k = 0; k < kLibrarySize; ++k)
            pictures.push_back(hubPictures(libraryHub(k, kSide), kTrainingPictures, 400 + static_cast<uint64_t>(k)));
        s->frame = hubPictures(libraryHub(0, kSide), 1, 4242).front();
        std::vector<std::unique_ptr<ImageCompareModel>> models(kLibrarySize);
        std::atomic<size_t> next{0};
        std::vector<std::thread> trainers;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
            trainers.emplace_back([&] {
                for (size_t k = next++; k < models.size(); k = next++) {
                    models[k] = std::make_unique<ImageCompareModel>();
                    trainAndCalibrate(*models[k], k, pictures);
                }
            });
        }
        for (std::thread &trainer : trainers)
            trainer.join();
        for (int k = 0; k < kLibrarySize; ++k) {
            auto entry = std::make_unique<WheelModel>();
            entry->setName(QStringLiteral("hub-%1").arg(k, 2, 10, QLatin1Char('0')));
            ICompareModel *untrained = entry->getCompareModel();
            entry->setCompareModel(models[static_cast<size_t>(k)].release());
            delete untrained;
            s->library.insert(entry->getName(), entry.get());
            s->entries.push_back(std::move(entry));
        }

        const QDir dir(s->appDir.path());
        dir.mkpath("pictures");
        dir.mkpath("config");
        cv::imwrite(dir.filePath("pictures/hub.png").toStdString(), s->frame);
        const QJsonObject camera{{"serial", kCamera}, {"kind", 100}, {"path", "pictures"},
                                 {"pixelFormat", 1},  {"width", kSide}, {"height", kSide}};
        QFile file(dir.filePath("config/camera.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(QJsonObject{{"cameras", QJsonArray{camera}}}).toJson());
        file.close();
        const QString installed = dir.filePath(QStringLiteral("lib%1.so").arg(ModuleEntries::kCoreCtrlModule));
        QFile::link(QStringLiteral(HX_BENCH_CORECTRL_MODULE), installed);

        s->loader = std::make_unique<DllLoader>(ModuleEntries::kCoreCtrlModule, ModuleEntries::kCoreCtrlInit,
                                                ModuleEntries::kCoreCtrlFree, QStringList{s->appDir.path()});
        s->core.reset(static_cast<ICoreCtrl *>(s->loader->createInstance(0)));
        s->core->setParamCallback([s](int) {
            return QVariant(QVariantMap{
                {"modelMap", static_cast<qlonglong>(reinterpret_cast<quintptr>(&s->library))},
                {"defectList", static_cast<qlonglong>(reinterpret_cast<quintptr>(&s->workOrder))}});
        });
        s->core->setResultCallback([s](const QString &, const QVariantMap &result) {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->lastModel = result.value("result").toMap().value("modeName").toString();
            ++s->results;
            s->resultArrived.notify_all();
        });
        s->core->initialize();
        return s;
    }();
    return *made;
}

// Triggers the camera and waits for its result; the latency in milliseconds.
double triggerToResult(Station &s)
{
    std::unique_lock<std::mutex> lock(s.mutex);
    const int before = s.results;
    QElapsedTimer timer;
    timer.start();
    s.core->triggerCameras({kCamera});
    s.resultArrived.wait(lock, [&] { return s.results > before; });
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void triggerToResultLatency(benchmark::State &state)
{
    Station &s = station();
    const int n = static_cast<int>(state.range(0));
    s.workOrder.clear();
    std::vector<ICompareModel *> models;
    for (int k = 0; k < n; ++k) {
        s.workOrder << s.entries[static_cast<size_t>(k)]->getName();
        models.push_back(s.entries[static_cast<size_t>(k)]->getCompareModel());
    }
    // The models build their per-level copies on the first frame.
    triggerToResult(s);

    std::vector<double> latencies;
    for (auto _ : state) {
        const double ms = triggerToResult(s);
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    std::vector<double> engine;
    for (int k = 0; k < kTriggers; ++k) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(recognizeFrame(s.frame, models).distance);
        engine.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["p90_ms"] = percentile(latencies, 0.9);
    state.counters["engine_median_ms"] = percentile(engine, 0.5);
    state.counters["median_vs_engine"] = percentile(latencies, 0.5) / percentile(engine, 0.5);
    state.counters["found"] = s.lastModel == s.entries.front()->getName() ? 1 : 0;
}

} // namespace

BENCHMARK(triggerToResultLatency)
    ->ArgName("models")
    ->Arg(1)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(kTriggers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
