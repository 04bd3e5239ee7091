// Start-up of the model library: time to load a library of 50 models with 10 template
// pictures each and every model file present, and the peak resident memory of a
// process that does nothing but that load (beside one that loads an empty library);
// and the start-up of libraries of 50 and 200 models with the entries read in parallel,
// beside the landed way that reads and takes one entry after another, in the same
// iterations.
#include "imagecomparemodel.h"
#include "modelmanager.h"
#include "modelmgrdb.h"
#include "synthetichub.h"
#include "templateimageset.h"

#include "hxapppaths.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern char **environ;

namespace {

constexpr int kModels = 50;
constexpr int kPicturesPerModel = 10;
// Designs whose pictures are drawn; every further model copies the files of design
// (model % kDesigns), so large libraries are made quickly.
constexpr int kDesigns = 12;
// Side, in pixels, of the outer pictures of a model trained on pictures of side W.
int outerSide(int pictureSide)
{
    return 4 * int(float(pictureSide) / 2.8846154f / 4.0f);
}
// The measuring process loads the library named by the first variable and writes its
// peak resident memory into the file named by the second.
constexpr char kChildVariable[] = "HX_MODELLIB_BENCH_CHILD_DIR";
constexpr char kReportVariable[] = "HX_MODELLIB_BENCH_REPORT";

// The peak resident memory of this process in KiB (VmHWM: unlike ru_maxrss it starts
// afresh with the program, not with the process that spawned it); -1 when unknown.
qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QString modelName(int index)
{
    return QStringLiteral("HUB-%1").arg(index, 3, 10, QLatin1Char('0'));
}

// A model file of realistic size: a model trained on the pictures where training is
// available, else one whose outer base and weights are filled in at the trained size.
QByteArray modelFile(const std::vector<cv::Mat> &pictures, const QString &folder)
{
    ImageCompareModel model;
    model.train(pictures);
    if (model.getBaseImage().empty()) {
        const int side = outerSide(pictures.front().cols);
        cv::Mat base(side, side, CV_32F);
        cv::randu(base, 0.0, 255.0);
        model.setBaseImage(base);
        model.setWeightMat(cv::Mat(side, side, CV_32F, cv::Scalar(1.0)));
    }
    const QString path = folder + QStringLiteral("/model.yml");
    if (!model.save(hxAppPaths::toCvPath(path)))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An application directory holding a library of `models` models: table rows, options,
// folders with pictures and model files. Built once per size and picture side and kept for
// the run.
class LibraryFixture
{
public:
    LibraryFixture(int models, int side)
    {
        const QString app = m_dir.path();
        QDir().mkpath(app + QStringLiteral("/user"));
        QDir().mkpath(app + QStringLiteral("/pattern/template"));
        ModelMgrDB table(app + QStringLiteral("/pattern/modelTemplate.db"), QStringLiteral("QSQLITE"));
        m_ok = table.initTables();
        QJsonObject options;
        QByteArray modelBytes;
        for (int m = 0; m < models && m_ok; ++m) {
            const QString name = modelName(m);
            const QString folder = app + QStringLiteral("/pattern/template/") + name;
            m_ok = QDir().mkpath(folder);
            SyntheticHubParams hub;
            hub.spokeCount = 4 + m % kDesigns;
            hub = resizedTo(hub, side);
            std::vector<cv::Mat> pictures;
            for (int p = 0; p < kPicturesPerModel && m_ok; ++p) {
                const QString file = folder + QStringLiteral("/%1_%2.png").arg(name).arg(p);
                if (m >= kDesigns) {
                    const QString design = modelName(m % kDesigns);
                    m_ok = QFile::copy(app + QStringLiteral("/pattern/template/%1/%1_%2.png").arg(design).arg(p),
                                       file);
                    continue;
                }
                hub.rotationDeg = p * 17.0;
                pictures.push_back(drawSyntheticHub(withRandomDisturbances(hub, uint64_t(m * 100 + p))));
                m_ok = cv::imwrite(hxAppPaths::toCvPath(file), pictures.back());
            }
            if (modelBytes.isEmpty())
                modelBytes = modelFile(pictures, folder);
            m_ok = m_ok && !modelBytes.isEmpty() && writeFile(folder + QStringLiteral("/model.yml"), modelBytes)
                   && table.insertModel({{"model", name}, {"diameter", 400 + m}, {"hight", 200},
                                         {"picpath", QStringLiteral(R"(\pattern\Models\)") + name + ".jpg"},
                                         {"rotate", hub.spokeCount}});
            options.insert(name, QJsonObject{{"channel", 0}, {"detect", true}, {"addTrain", true}});
        }
        m_modelFileBytes = modelBytes.size();
        m_ok = m_ok && writeFile(app + QStringLiteral("/user/model.json"), QJsonDocument(options).toJson());
    }

    bool ok() const { return m_ok; }
    QString appDir() const { return m_dir.path(); }
    qint64 modelFileBytes() const { return m_modelFileBytes; }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    qint64 m_modelFileBytes = 0;
};

LibraryFixture &fixture(int models, int side)
{
    static std::map<std::pair<int, int>, std::unique_ptr<LibraryFixture>> fixtures;
    std::unique_ptr<LibraryFixture> &made = fixtures[{models, side}];
    if (!made)
        made = std::make_unique<LibraryFixture>(models, side);
    return *made;
}

// Peak resident memory in MiB of a new process of this program that loads the library
// of appDir and ends; negative when the process could not run.
double childPeakMiB(const QString &appDir)
{
    QTemporaryDir reportDir;
    const QString report = reportDir.filePath(QStringLiteral("peak"));
    std::vector<std::string> variables = {std::string(kChildVariable) + "=" + appDir.toStdString(),
                                          std::string(kReportVariable) + "=" + report.toStdString()};
    std::vector<char *> environment;
    for (char **entry = environ; *entry; ++entry)
        environment.push_back(*entry);
    for (std::string &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--benchmark_filter=^BM_LibraryStartupChild/";
    char *arguments[] = {program.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    QFile file(report);
    bool read = file.open(QIODevice::ReadOnly);
    const qint64 kib = read ? file.readAll().toLongLong(&read) : -1;
    return read && kib >= 0 ? double(kib) / 1024.0 : -1;
}

void BM_LibraryStartup(benchmark::State &state)
{
    LibraryFixture &library = fixture(kModels, int(state.range(0)));
    if (!library.ok()) {
        state.SkipWithError("cannot build the library");
        return;
    }
    int loaded = 0;
    int pictures = 0;
    for (auto _ : state) {
        ModelManager manager(library.appDir());
        benchmark::DoNotOptimize(manager.initModels());
        loaded = manager.modelNames().size();
        pictures = 0;
        for (const QString &name : manager.modelNames())
            pictures += manager.templateSet(name)->count();
    }
    QTemporaryDir empty;
    const double peak = childPeakMiB(library.appDir());
    const double baseline = childPeakMiB(empty.path());
    if (peak < 0 || baseline < 0)
        state.SkipWithError("the measuring process did not run");
    state.counters["models"] = loaded;
    state.counters["pictures"] = pictures;
    state.counters["model_file_KiB"] = double(library.modelFileBytes()) / 1024.0;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["empty_library_peak_rss_MiB"] = baseline;
}
BENCHMARK(BM_LibraryStartup)->Arg(440)->Arg(880)->Unit(benchmark::kMillisecond)->Iterations(3);

// Seconds of one start of the library: the library made and its entries loaded.
double startSeconds(const LibraryFixture &library, ModelManager::EntryLoading loading)
{
    const auto start = std::chrono::steady_clock::now();
    ModelManager manager(library.appDir());
    benchmark::DoNotOptimize(manager.initModels(loading));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Start-up of state.range(0) models with pictures of side state.range(1): the landed way, then
// the entries read in parallel, in each iteration.
void BM_StartupCourses(benchmark::State &state)
{
    LibraryFixture &library = fixture(int(state.range(0)), int(state.range(1)));
    if (!library.ok()) {
        state.SkipWithError("cannot build the library");
        return;
    }
    double landedSeconds = 0;
    double parallelSeconds = 0;
    for (auto _ : state) {
        landedSeconds += startSeconds(library, ModelManager::EntryLoading::OneByOne);
        const double seconds = startSeconds(library, ModelManager::EntryLoading::InParallel);
        state.SetIterationTime(seconds);
        parallelSeconds += seconds;
    }
    state.counters["landed_s"] = landedSeconds / double(state.iterations());
    state.counters["parallel_s"] = parallelSeconds / double(state.iterations());
    state.counters["speedup_vs_landed"] = parallelSeconds > 0 ? landedSeconds / parallelSeconds : 0;
}
BENCHMARK(BM_StartupCourses)
    ->Args({50, 880})
    ->Args({200, 880})
    ->Args({200, 440})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Runs only in the measuring process: one load of the library it is given.
void BM_LibraryStartupChild(benchmark::State &state)
{
    const QString appDir = qEnvironmentVariable(kChildVariable);
    for (auto _ : state) {
        ModelManager manager(appDir);
        benchmark::DoNotOptimize(manager.initModels());
    }
    QFile report(qEnvironmentVariable(kReportVariable));
    if (!report.open(QIODevice::WriteOnly) || report.write(QByteArray::number(peakResidentKiB())) <= 0)
        state.SkipWithError("cannot write the report");
}
const bool childRegistered = qEnvironmentVariableIsSet(kChildVariable)
                             && benchmark::RegisterBenchmark("BM_LibraryStartupChild", BM_LibraryStartupChild)
                                    ->Iterations(1) != nullptr;

} // namespace
