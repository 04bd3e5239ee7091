// Trigger-to-displayed-result latency and GUI-thread busy time of one detection through the
// main window. The station starts as the host starts it, shown on the offscreen platform, in a
// temporary application directory with the core-control, positioning-engine and designer
// stand-ins: one virtual camera playing a picture of a hub at 1 MP (1000 x 1000) or 5 MP
// (2236 x 2236), and a work order of N = 1, 5 and 20 models, each a copy of that hub's model
// trained at the picture's size (so every comparison costs what a real one does; the first
// model wins) with a calibrated positioning task. The picture is one the model was trained on. Each iteration triggers through the main
// window and ends when the positioning result has been displayed; the GUI thread's busy time
// is the processor time it spends meanwhile (painting included, its waits left out).
// Baselines of the same run: recognizeFrame alone on the same frame and models, the
// core-control module alone (an instance of its own with the same frame and models, trigger
// to result callback) and a bare detection view showing the frame once (fit, picture,
// repaint).
#include "benchstats.h"
#include "detectionstation.h"
#include "dllloader.h"
#include "framerecognition.h"
#include "hxapppaths.h"
#include "hxglobalconfig.h"
#include "hxmainwin.h"
#include "hxmatimage.h"
#include "icorectrl.h"
#include "imagecomparemodel.h"
#include "iwheelctrl.h"
#include "moduleentries.h"
#include "roiimgviewer.h"
#include "trainedmodels.h"
#include "wheelmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using BenchStats::percentile;

constexpr int kTrainingPictures = 4;
constexpr int kForeignPictures = 2;
constexpr int kLargestWorkOrder = 20;
constexpr int kWarmUps = 2;
constexpr int kBaselineRuns = 10;
constexpr int kWindowWidth = 1025;
constexpr int kWindowHeight = 707;

// The hub and, for its calibration only, two foreign ones.
const char kHubRecipe[] = "five-straight";
const char *const kForeignRecipes[] = {"six-straight", "seven-split"};

SyntheticHubParams recipe(const char *name, int side)
{
    for (const HubModelRecipe &hub : sixHubModels(side)) {
        if (hub.name == name)
            return hub.params;
    }
    return {};
}

QString modelName(int k)
{
    return QStringLiteral("hub-%1").arg(k, 2, 10, QLatin1Char('0'));
}

// The hub's trained model file, its camera picture and its task at one picture side, made once.
struct SizedHub
{
    DetectionHub hub;
    QJsonObject tasks;  // one calibrated task per model name
};

const SizedHub &sizedHub(int side)
{
    static std::map<int, SizedHub> made;
    auto found = made.find(side);
    if (found != made.end())
        return found->second;
    SizedHub sized;
    sized.hub.design = recipe(kHubRecipe, side);
    std::vector<std::vector<cv::Mat>> pictures{hubPictures(sized.hub.design, kTrainingPictures, 401)};
    // A training picture costs a comparison what any picture costs, and is accepted at both
    // sides: the thresholds calibrated on these few pictures are too tight for a new one at 5 MP.
    sized.hub.picture = pictures.front().front();
    for (const char *foreign : kForeignRecipes)
        pictures.push_back(hubPictures(recipe(foreign, side), kForeignPictures, 402 + pictures.size()));
    ImageCompareModel model;
    trainAndCalibrate(model, 0, pictures);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("model.yml"));
    model.save(hxAppPaths::toCvPath(file));
    QFile saved(file);
    saved.open(QIODevice::ReadOnly);
    sized.hub.modelFile = saved.readAll();
    const QJsonObject task = calibratedTask(sized.hub.design);
    for (int k = 0; k < kLargestWorkOrder; ++k)
        sized.tasks.insert(modelName(k), task);
    return made.emplace(side, sized).first->second;
}

// CPU time of the calling thread, milliseconds: the GUI thread's busy time, its waits left out.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The core-control module alone: an instance of its own in the station's directory, asked
// with the station's library and the same work order.
std::vector<double> moduleLatencies(const TempAppDir &appDir, QMap<QString, WheelModel *> *library,
                                    const QStringList &workOrder)
{
    DllLoader loader(ModuleEntries::kCoreCtrlModule, ModuleEntries::kCoreCtrlInit, ModuleEntries::kCoreCtrlFree,
                     QStringList{appDir.path()});
    std::unique_ptr<ICoreCtrl> core(static_cast<ICoreCtrl *>(loader.createInstance(0)));
    std::mutex mutex;
    std::condition_variable arrived;
    int results = 0;
    core->setParamCallback([&](int) {
        return QVariant(QVariantMap{{"modelMap", static_cast<qlonglong>(reinterpret_cast<quintptr>(library))},
                                    {"defectList", static_cast<qlonglong>(reinterpret_cast<quintptr>(&workOrder))}});
    });
    core->setResultCallback([&](const QString &, const QVariantMap &) {
        std::lock_guard<std::mutex> lock(mutex);
        ++results;
        arrived.notify_all();
    });
    core->initialize();
    std::vector<double> latencies;
    for (int run = 0; run < kBaselineRuns + 1; ++run) {
        std::unique_lock<std::mutex> lock(mutex);
        const int before = results;
        QElapsedTimer timer;
        timer.start();
        core->triggerCameras({QLatin1String(StationSetup::kCamera)});
        arrived.wait(lock, [&] { return results > before; });
        if (run > 0)
            latencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    core->shutdown();
    return latencies;
}

// recognizeFrame alone on the frame with the work order's models.
std::vector<double> recognitionTimes(QMap<QString, WheelModel *> *library, const QStringList &workOrder,
                                     const cv::Mat &frame)
{
    std::vector<ICompareModel *> models;
    for (const QString &name : workOrder)
        models.push_back(library->value(name)->getCompareModel());
    std::vector<double> times;
    for (int run = 0; run < kBaselineRuns + 1; ++run) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(recognizeFrame(frame, models).distance);
        if (run > 0)
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

// A bare detection view of the station's view size showing the frame: fit, picture, repaint.
std::vector<double> bareShowTimes(QSize viewSize, const QImage &frame)
{
    RoiImgViewer view;
    view.resize(viewSize);
    view.show();
    std::vector<double> times;
    if (!QTest::qWaitForWindowExposed(&view))
        return times;
    for (int run = 0; run < kBaselineRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (const std::optional<double> scale = view.fitScale(frame.size()))
            view.setViewScale(*scale);
        view.setImg(frame);
        view.viewport()->repaint();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

void triggerToDisplayedResult(benchmark::State &state)
{
    const int side = static_cast<int>(state.range(0));
    const int models = static_cast<int>(state.range(1));
    const SizedHub &sized = sizedHub(side);

    TempAppDir appDir;
    const StationSetup setup(appDir);
    setup.installStandIns();
    QList<DetectionHub> library;
    QStringList workOrder;
    for (int k = 0; k < kLargestWorkOrder; ++k) {
        DetectionHub copy = sized.hub;
        copy.name = modelName(k);
        library.append(copy);
        if (k < models)
            workOrder.append(copy.name);
    }
    setup.addModels(library);
    setup.useWorkOrder(workOrder);
    setup.setCameraPictures({sized.hub.picture});
    setup.setTaskFile(sized.tasks);
    // The picture switches off, as the settings come.
    setup.setSettings({{"DetectImage", QJsonObject()}});

    hxMainWin window;
    window.resize(kWindowWidth, kWindowHeight);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the main window was not shown");
        return;
    }
    hxGlobalConfig::instance()->runState = true;

    QEventLoop loop;
    int displayed = 0;
    QString lastLine;
    QObject::connect(&window, &hxMainWin::sgShowDetectLog, &loop, [&](const QString &line) {
        lastLine = line;
        ++displayed;
        // Quit once the handler that logged the line has finished.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    const auto detect = [&](double *busyMs) {
        const int before = displayed;
        const double cpuBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        window.onTriggerCam();
        while (displayed == before)
            loop.exec();
        *busyMs = threadCpuMs() - cpuBefore;
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    double busy = 0;
    for (int k = 0; k < kWarmUps; ++k)
        detect(&busy);

    std::vector<double> latencies;
    std::vector<double> busyTimes;
    for (auto _ : state) {
        const double ms = detect(&busy);
        latencies.push_back(ms);
        busyTimes.push_back(busy);
        state.SetIterationTime(ms / 1e3);
    }

    const std::vector<double> module = moduleLatencies(appDir, window.wheelCtrl()->models(), workOrder);
    const std::vector<double> engine = recognitionTimes(window.wheelCtrl()->models(), workOrder, sized.hub.picture);
    auto *view = window.findChild<RoiImgViewer *>(QStringLiteral("Imageview"));
    const std::vector<double> show = bareShowTimes(view->size(), hxMatImage::toQImage(sized.hub.picture));
    if (show.empty() || module.empty()) {
        state.SkipWithError("a baseline could not be measured");
        return;
    }

    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["p90_ms"] = percentile(latencies, 0.9);
    state.counters["busy_median_ms"] = percentile(busyTimes, 0.5);
    state.counters["busy_p90_ms"] = percentile(busyTimes, 0.9);
    state.counters["module_median_ms"] = percentile(module, 0.5);
    state.counters["engine_median_ms"] = percentile(engine, 0.5);
    state.counters["median_vs_engine"] = percentile(latencies, 0.5) / percentile(engine, 0.5);
    state.counters["show_median_ms"] = percentile(show, 0.5);
    state.counters["median_vs_module"] = percentile(latencies, 0.5) / percentile(module, 0.5);
    state.counters["p90_vs_module"] = percentile(latencies, 0.9) / percentile(module, 0.5);
    state.counters["busy_vs_show"] = percentile(busyTimes, 0.5) / percentile(show, 0.5);
    state.counters["busy_p90_vs_show"] = percentile(busyTimes, 0.9) / percentile(show, 0.5);
    state.counters["found"] = lastLine.contains(modelName(0)) ? 1 : 0;
    hxGlobalConfig::instance()->runState = false;
}

} // namespace

BENCHMARK(triggerToDisplayedResult)
    ->ArgNames({"side", "models"})
    ->ArgsProduct({{1000, 2236}, {1, 5, 20}})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
