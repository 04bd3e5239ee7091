// The model manager's training runs on libraries of synthetic 400-pixel hubs, three template
// pictures per model: training one model in libraries of 10, 50 and 200 models, and retraining
// every model of libraries of 10 and 50 (each model scores the first picture of every other one,
// so that pass grows with the square of the library). Each iteration runs the landed course
// (calibration passes one picture after another) and then the engine pool's course, which stores
// the same files, on the same library; it reports the seconds per trained model of both and their
// ratio, and, as a further baseline timed in the same iterations, the engine's training of the
// same model(s) on their pictures alone, with the pool course's ratio to it: what scoring, weight
// refinement, calibration and storing add to the bare training.
#include "imagecomparemodel.h"
#include "modelmanager.h"
#include "modeltrainer.h"
#include "synthetichub.h"
#include "templateimageset.h"
#include "trainingreport.h"
#include "wheelmodel.h"

#include "hxapppaths.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int kSide = 400;
constexpr int kPicturesPerModel = 3;
constexpr double kPi = 3.14159265358979323846;

using Clock = std::chrono::steady_clock;

// Hub k of a library: 4 to 15 spokes, straight, tapered or split, of five widths, with four or
// five lug holes.
SyntheticHubParams benchHub(int k)
{
    static const SpokeShape shapes[] = {SpokeShape::Straight, SpokeShape::Tapered, SpokeShape::Split};
    SyntheticHubParams p;
    p.spokeCount = 4 + k % 12;
    p.spokeShape = shapes[(k / 12) % 3];
    const float widest = static_cast<float>(0.6 * kPi * p.hubRadius / p.spokeCount);
    p.spokeWidth = std::min(widest, 14.0f + 4.0f * static_cast<float>((k / 36) % 5));
    p.lugHoleCount = 4 + k % 2;
    p.lugPhaseDeg = 7.0f * static_cast<float>(k);
    return resizedTo(p, kSide);
}

cv::Mat benchPicture(int model, int picture)
{
    SyntheticHubParams p = withRandomDisturbances(benchHub(model), uint64_t(model * 31 + picture));
    p.rotationDeg = 37.0 * picture + model;
    return drawSyntheticHub(p);
}

// Nothing is shown; a display picture's path is stored at once.
class SilentReport : public TrainingReport
{
public:
    explicit SilentReport(ModelManager &library)
        : m_library(library)
    {
    }
    void progress(const QString &, const QString &, int, int) override {}
    void modelTrained(const QString &) override {}
    void maskOfTrainedModel(const QImage &) override {}
    void displayPictureWritten(const QString &name, const QString &storedPath) override
    {
        m_library.getModel(name)->setPicPath(storedPath);
    }
    bool stopRequested() const override { return false; }
    double elapsedSeconds() const override { return 0.0; }

private:
    ModelManager &m_library;
};

// A library of `models` models in a folder of its own, made once per size.
struct BenchLibrary
{
    QTemporaryDir folder;
    std::unique_ptr<ModelManager> library;
    QStringList names;

    explicit BenchLibrary(int models)
    {
        library = std::make_unique<ModelManager>(folder.path());
        library->initModels();
        for (int k = 0; k < models; ++k) {
            const QString name = QStringLiteral("WH%1").arg(k, 3, 10, QLatin1Char('0'));
            library->addModelByName(name);
            const QString modelFolder = folder.path() + QStringLiteral("/pattern/template/") + name;
            QDir().mkpath(modelFolder);
            for (int i = 0; i < kPicturesPerModel; ++i)
                cv::imwrite(hxAppPaths::toCvPath(modelFolder + QStringLiteral("/%1.png").arg(i)), benchPicture(k, i));
            library->getModel(name)->reloadTemplates(folder.path() + QStringLiteral("/pattern"));
            // As the model manager's picture import does: the spoke count estimated on the first picture.
            ICompareModel *compare = library->getModel(name)->getCompareModel();
            const int spokes = compare->estimateRepeatNum(benchPicture(k, 0));
            if (spokes >= 0)
                compare->setRepeatNum(spokes);
            names << name;
        }
    }
};

// The libraries made so far, by size. A library's table connection must close while QtSql's
// globals still exist: they go with the application object, not after main has returned.
std::map<int, std::unique_ptr<BenchLibrary>> libraries;

void releaseLibraries()
{
    libraries.clear();
}

BenchLibrary &benchLibrary(int models)
{
    if (libraries.empty())
        qAddPostRoutine(releaseLibraries);
    std::unique_ptr<BenchLibrary> &library = libraries[models];
    if (!library)
        library = std::make_unique<BenchLibrary>(models);
    return *library;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The engine's bare training of the named models on their own pictures.
double bareTrainingSeconds(const ModelManager &library, const QStringList &names)
{
    const Clock::time_point start = Clock::now();
    for (const QString &name : names) {
        ImageCompareModel fresh;
        fresh.train(library.templateSet(name)->images());
    }
    return secondsSince(start);
}

// Times `run` on the library of state.range(0) models on the landed course and on the pool's,
// beside the bare training of the models it trains, and reports them per trained model.
void timeRun(benchmark::State &state, const std::function<bool(ModelTrainer &, const QStringList &)> &run,
             bool everyModel)
{
    BenchLibrary &bench = benchLibrary(int(state.range(0)));
    const QStringList trained = everyModel ? bench.names : QStringList{bench.names.front()};
    SilentReport silent(*bench.library);
    ModelTrainer landed(*bench.library, bench.folder.path(), silent, TrainingCourse::Plain);
    ModelTrainer pool(*bench.library, bench.folder.path(), silent, TrainingCourse::Pool);
    double landedSeconds = 0;
    double poolSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(run(landed, trained));
        landedSeconds += secondsSince(start);
        start = Clock::now();
        benchmark::DoNotOptimize(run(pool, trained));
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        poolSeconds += seconds;
        bareSeconds += bareTrainingSeconds(*bench.library, trained);
    }
    const double perModel = double(state.iterations()) * trained.size();
    state.counters["s_per_model"] = poolSeconds / perModel;
    state.counters["landed_s_per_model"] = landedSeconds / perModel;
    state.counters["speedup_vs_landed"] = poolSeconds > 0 ? landedSeconds / poolSeconds : 0;
    state.counters["bare_train_s_per_model"] = bareSeconds / perModel;
    state.counters["ratio_to_bare_training"] = bareSeconds > 0 ? poolSeconds / bareSeconds : 0;
}

void BM_TrainOne(benchmark::State &state)
{
    timeRun(
        state, [](ModelTrainer &trainer, const QStringList &trained) { return trainer.trainOne(trained.front()); },
        false);
}

void BM_RetrainAll(benchmark::State &state)
{
    timeRun(
        state, [](ModelTrainer &trainer, const QStringList &) { return trainer.retrainAll(); }, true);
}

BENCHMARK(BM_TrainOne)->Arg(10)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RetrainAll)->Arg(10)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
