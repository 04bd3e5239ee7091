/*
 * Loads the core-control module once per test binary and supplies what its tests share: an
 * application directory, a trained hub library, a recorder for the callbacks, and writers for
 * camera and picture files. A global googletest environment links the module into the directory
 * and opens it there, so instances can be made only between its SetUp and TearDown. A test writes
 * its pictures and camera file first, then creates an instance, attaches the recorder and
 * initialises. The recorder is filled on the module's thread and read on the test's, so its lists
 * sit behind one mutex.
 */
#include "corectrlfixture.h"

#include "dllloader.h"
#include "imagecomparemodel.h"
#include "moduleentries.h"
#include "wheelmodel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

namespace {

constexpr int kSide = 400;
constexpr int kTrainingPictures = 3;
constexpr int kHeldOutPictures = 2;
// An upper bound only: a wait ends as soon as its condition holds, so a passing test does not
// spend this time.
constexpr int kWaitMs = 60000;

// Googletest calls SetUp before the first test and TearDown after the last, so appDir and loader
// are null outside that span.
class ModuleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        appDir = std::make_unique<TempAppDir>();
        const QString installed = appDir->filePath(QStringLiteral("lib%1.so").arg(ModuleEntries::kCoreCtrlModule));
        ASSERT_TRUE(QFile::link(QStringLiteral(HX_TEST_CORECTRL_MODULE), installed));
        // The station's loader, looking in the application directory as the station does.
        loader = std::make_unique<DllLoader>(ModuleEntries::kCoreCtrlModule, ModuleEntries::kCoreCtrlInit,
                                             ModuleEntries::kCoreCtrlFree, QStringList{appDir->path()});
    }

    void TearDown() override
    {
        // The loader goes before the directory holding the module file it opened.
        loader.reset();
        appDir.reset();
    }

    std::unique_ptr<TempAppDir> appDir;
    std::unique_ptr<DllLoader> loader;
};

// Googletest takes ownership of the registered environment and deletes it, hence the raw pointer.
// The static makes repeated calls register it once.
ModuleEnvironment *environment()
{
    static ModuleEnvironment *registered =
        static_cast<ModuleEnvironment *>(::testing::AddGlobalTestEnvironment(new ModuleEnvironment));
    return registered;
}

// Registered before main runs the tests.
const bool kRegistered = environment() != nullptr;

} // namespace

const TempAppDir &CoreCtrlModule::appDir()
{
    return *environment()->appDir;
}

std::unique_ptr<ICoreCtrl> CoreCtrlModule::create()
{
    EXPECT_TRUE(kRegistered);
    return std::unique_ptr<ICoreCtrl>(static_cast<ICoreCtrl *>(environment()->loader->createInstance(0)));
}

const HubLibrary &hubLibrary()
{
    // Never deleted, so the entries stay valid for every test and no destructor runs at exit.
    static const HubLibrary *trained = [] {
        auto *library = new HubLibrary;
        // All six: each model's threshold comes from the others' pictures.
        library->hubs = sixHubModels(kSide);
        for (size_t k = 0; k < library->hubs.size(); ++k) {
            // With six hubs the last arguments run from 300 to 305 for training and from 700 to
            // 705 for held-out pictures, so the two sets never share a number.
            library->training.push_back(hubPictures(library->hubs[k].params, kTrainingPictures, 300 + k));
            library->heldOut.push_back(hubPictures(library->hubs[k].params, kHeldOutPictures, 700 + k));
        }
        std::vector<std::unique_ptr<ImageCompareModel>> models = trainedAndCalibrated(library->training);
        for (size_t k = 0; k < models.size(); ++k) {
            auto *entry = new WheelModel;
            entry->setName(library->name(k));
            // Each hub gets its own size, for example 420 and 202 for hub 2, so a result shows
            // which entry its values came from.
            entry->setDiameter(400.0 + 10.0 * k);
            entry->setHeight(200.0 + k);
            // The entry's first model is fetched before the replacement, since the getter is the
            // only way to it here, and deleted after it.
            ICompareModel *untrained = entry->getCompareModel();
            entry->setCompareModel(models[k].release());
            delete untrained;
            library->entries.push_back(entry);
        }
        return library;
    }();
    return *trained;
}

QMap<QString, WheelModel *> HubLibrary::map(const std::vector<size_t> &chosen) const
{
    // The map points at the shared entries, not at copies: a change made through it would reach
    // the tests that follow. Use entryCopy for an entry that is to be modified.
    QMap<QString, WheelModel *> library;
    for (size_t hub : chosen)
        library.insert(name(hub), entries[hub]);
    return library;
}

QString HubLibrary::name(size_t hub) const
{
    return QString::fromStdString(hubs[hub].name);
}

std::unique_ptr<WheelModel> entryCopy(const WheelModel &entry, const QString &name, const QString &folder)
{
    const std::string file = QDir(CoreCtrlModule::appDir().makeDir(folder)).filePath("model.yml").toStdString();
    EXPECT_TRUE(entry.getCompareModel()->save(file));
    auto copy = std::make_unique<WheelModel>();
    copy->setName(name);
    copy->setDiameter(entry.getDiameter());
    copy->setHeight(entry.getHeight());
    EXPECT_TRUE(copy->getCompareModel()->load(file));
    return copy;
}

void CallbackRecorder::attach(ICoreCtrl &core, std::function<QVariantMap()> parameters)
{
    // The lock covers only the event and is released before parameters() runs. An answer that
    // blocks, as the trigger cap test's does, would otherwise block events() and results() too.
    // The callbacks hold a plain pointer to the recorder, which therefore has to outlive their
    // use.
    core.setParamCallback([this, parameters](int) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events << QStringLiteral("parameters");
        }
        return QVariant(parameters());
    });
    core.setImageCallback([this](const QString &camera, QImage image) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events << QStringLiteral("image ") + camera;
        m_frames << image;
    });
    core.setResultCallback([this](const QString &camera, const QVariantMap &result) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events << QStringLiteral("result ") + camera;
        // A missing key gives an invalid QVariant, which turns into a null image, an empty map or
        // an empty string.
        m_results << Result{camera, result.value("srcImage").value<QImage>(), result.value("result").toMap(),
                            result.value(kCoreResultFault).toString()};
    });
}

QStringList CallbackRecorder::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

QVector<QImage> CallbackRecorder::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

QVector<CallbackRecorder::Result> CallbackRecorder::results() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_results;
}

bool CallbackRecorder::waitForResults(int count) const
{
    // qWaitFor processes Qt events between polls, and each poll copies the results under the lock.
    return QTest::qWaitFor([&] { return results().size() >= count; }, kWaitMs);
}

QVariantMap stationParameters(const QMap<QString, WheelModel *> *library, const QStringList *workOrder)
{
    // The addresses travel as plain integers that keep nothing alive, so the caller has to hold
    // the library and the list for as long as the module may read them.
    return QVariantMap{
        {QStringLiteral("AppPath"), CoreCtrlModule::appDir().path()},
        {QStringLiteral("modelMap"), static_cast<qlonglong>(reinterpret_cast<quintptr>(library))},
        {QStringLiteral("defectList"), static_cast<qlonglong>(reinterpret_cast<quintptr>(workOrder))},
    };
}

void writeCameraFile(const QVector<VirtualCamera> &cameras)
{
    QJsonArray entries;
    for (const VirtualCamera &camera : cameras) {
        QJsonObject entry{{"serial", camera.serial},
                          {"name", camera.serial + QStringLiteral(" 相机")},
                          {"kind", 100},
                          {"path", camera.folder},
                          {"pixelFormat", camera.pixelFormat},
                          {"exposure", 1000},
                          {"gain", 1},
                          {"width", kSide},
                          {"height", kSide}};
        if (camera.maxMegapixels > 0)
            entry.insert("maxMegapixels", camera.maxMegapixels);
        // Unlike the pixel limit above, a negative cap is written out; just 0 leaves the key out.
        if (camera.maxWaitingTriggers != 0)
            entry.insert("maxWaitingTriggers", camera.maxWaitingTriggers);
        entries.append(entry);
    }
    CoreCtrlModule::appDir().writeFile("config/camera.json",
                                       QJsonDocument(QJsonObject{{"cameras", entries}}).toJson());
}

void writePictures(const QString &folder, const std::vector<cv::Mat> &pictures, const QString &prefix)
{
    // Removing the folder first keeps pictures of an earlier, longer set from being played. An
    // empty set leaves an empty folder.
    QDir(CoreCtrlModule::appDir().filePath(folder)).removeRecursively();
    const QDir dir(CoreCtrlModule::appDir().makeDir(folder));
    for (size_t k = 0; k < pictures.size(); ++k) {
        // Two padded digits, as in hub00.png and hub01.png, make name order equal index order for
        // up to 100 pictures.
        const QString file = dir.filePath(QStringLiteral("%1%2.png").arg(prefix).arg(k, 2, 10, QLatin1Char('0')));
        // A failed assertion returns from this helper only; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(cv::imwrite(file.toStdString(), pictures[k]));
    }
}
