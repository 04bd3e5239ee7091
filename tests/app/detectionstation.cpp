/*
 * Makes the hubs, trained models and calibrated tasks that detection tests share, and writes them
 * with cameras and settings into an application directory. The hubs are built once per process, on
 * the first request; model files, display pictures and tasks are then taken from that one set, so
 * they fit each other. The setup methods share no state but the directory passed to the
 * constructor. Both methods for settings end in writeSettings(), which writes one and the same
 * file.
 */
#include "detectionstation.h"

#include "freetcpport.h"
#include "hxapppaths.h"
#include "hxjsonfile.h"
#include "hxmatimage.h"
#include "imagecomparemodel.h"
#include "modelfolders.h"
#include "modelmanager.h"
#include "moduleentries.h"
#include "trainedmodels.h"
#include "valvelocator.h"
#include "wheelmodel.h"
#include "workorderinuse.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

const char *const StationSetup::kCamera = "cam-1";

namespace {

// Small pictures: recognition and positioning work alike at this side.
constexpr int kSide = 400;
constexpr int kTrainingPictures = 3;
constexpr int kExposure = 1000;

struct HubChoice
{
    const char *name;
    const char *recipe;  // of sixHubModels
    bool inLibrary;
    double rotationDeg;  // of the camera picture
};

// The position in this table is also the hub's index into the training pictures, so the order here
// ties each model to its own pictures.
const HubChoice kChoices[] = {
    {"A12", "five-straight", true, 123.0},
    {"C3", "six-straight", true, 47.0},
    {"D5", "seven-split", true, 301.0},
    {"F9", "five-tapered", false, 200.0},
};

// Trains the model of the hub at `index` against the picture sets of all hubs and returns the
// saved file as bytes. The temporary folder is deleted on return, so the content has to be read
// before that.
QByteArray trainedModelFile(size_t index, const std::vector<std::vector<cv::Mat>> &pictures)
{
    ImageCompareModel model;
    trainAndCalibrate(model, index, pictures);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("model.yml"));
    EXPECT_TRUE(model.save(hxAppPaths::toCvPath(file)));
    QFile saved(file);
    EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
    return saved.readAll();
}

std::vector<DetectionHub> makeHubs()
{
    std::vector<DetectionHub> hubs;
    std::vector<std::vector<cv::Mat>> training;
    const std::vector<HubModelRecipe> recipes = sixHubModels(kSide);
    // Each hub takes two seeds: 2712 for the shot of A12 and 2713 for its training pictures, then
    // 2714 and 2715 for C3. No seed is used twice.
    uint64_t seed = 2711;
    for (const HubChoice &choice : kChoices) {
        DetectionHub hub;
        hub.name = QLatin1String(choice.name);
        for (const HubModelRecipe &recipe : recipes) {
            if (recipe.name == choice.recipe)
                hub.design = recipe.params;
        }
        hub.shot = withRandomDisturbances(hub.design, ++seed);
        // Set after the random disturbances, so the angle of the table holds whatever they chose.
        hub.shot.rotationDeg = choice.rotationDeg;
        hub.picture = drawSyntheticHub(hub.shot);
        hub.task = calibratedTask(hub.design);
        training.push_back(hubPictures(hub.design, kTrainingPictures, ++seed));
        hubs.push_back(hub);
    }
    // A second pass is needed because each model is trained with the pictures of all four hubs. F9
    // adds its pictures but keeps an empty model file.
    for (size_t k = 0; k < hubs.size(); ++k) {
        if (kChoices[k].inLibrary)
            hubs[k].modelFile = trainedModelFile(k, training);
    }
    return hubs;
}

void link(const QString &target, const QString &link)
{
    // A symbolic link to a missing file can be created without an error, so the target is checked
    // first.
    ASSERT_TRUE(QFile::exists(target)) << target.toStdString();
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

} // namespace

QJsonObject calibratedTask(const SyntheticHubParams &design)
{
    // The picture and the point come from the same design, so the valve hole need not be searched
    // for before the band is measured.
    const std::optional<ValveBand> band =
        ValveLocator().bandAt(drawSyntheticHub(design), cv::Point2d(syntheticValveCentre(design)));
    EXPECT_TRUE(band.has_value()) << "no valve hole found on an upright hub";
    // EXPECT_TRUE records a failure and goes on, and ASSERT_TRUE cannot be used in a function that
    // returns a value. Without this return an empty optional would be dereferenced.
    if (!band)
        return {};
    return {{"calibrated", true}, {"bandInner", band->inner}, {"bandOuter", band->outer},
            {"holeRadius", band->holeRadius}};
}

const DetectionHub &detectionHub(const QString &name)
{
    // Built by the first call and kept until the program ends, so the returned references stay
    // valid. The language guarantees a single initialisation even when several threads call at
    // once.
    static const std::vector<DetectionHub> hubs = makeHubs();
    for (const DetectionHub &hub : hubs) {
        if (hub.name == name)
            return hub;
    }
    // An unknown name fails the test but does not end it, so some hub has to be returned; the
    // table is not empty, so there is a first one.
    ADD_FAILURE() << "no detection hub " << name.toStdString();
    return hubs.front();
}

StationSetup::StationSetup(const TempAppDir &appDir)
    : m_appDir(appDir)
{
}

void StationSetup::installStandIns() const
{
    // Turns a module's base name into its file name in the application directory: "x" becomes
    // "libx.so".
    const auto module = [this](const char *name) { return m_appDir.filePath(QStringLiteral("lib%1.so").arg(name)); };
    link(QStringLiteral(HX_TEST_CORECTRL_MODULE), module(ModuleEntries::kCoreCtrlModule));
    link(QStringLiteral(HX_TEST_ENGINE_MODULE), module(ModuleEntries::kEngineModule));
    link(QStringLiteral(HX_TEST_DESIGNER_MODULE), module(ModuleEntries::kDesignerModule));
}

void StationSetup::addModels(const QList<DetectionHub> &hubs, double diameter, double height) const
{
    m_appDir.makeDir(QStringLiteral("user"));
    ModelManager library(m_appDir.path());
    ASSERT_TRUE(library.initModels());
    const ModelFolders folders = ModelFolders::ofAppDir(m_appDir.path());
    for (const DetectionHub &hub : hubs) {
        ASSERT_TRUE(library.addModelByName(hub.name)) << hub.name.toStdString();
        // Opening a QFile for writing creates the file but no missing folder, so this comes before
        // the model file. mkpath() also succeeds when the folder is already there.
        ASSERT_TRUE(QDir().mkpath(folders.modelFolder(hub.name)));
        if (!hub.modelFile.isEmpty()) {
            QFile file(folders.modelFile(hub.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(hub.modelFile);
        }
        ASSERT_TRUE(hxMatImage::toQImage(drawSyntheticHub(hub.design)).save(folders.displayPicture(hub.name)));
        WheelModel *entry = library.getModel(hub.name);
        entry->setDiameter(diameter);
        entry->setHeight(height);
        entry->setAddTrain(true);
        entry->setPicPath(ModelFolders::storedDisplayPath(hub.name));
        // The row and the parameters are saved after the setters above, while this local library
        // still exists.
        ASSERT_TRUE(library.updateModelInDB(hub.name));
        ASSERT_TRUE(library.saveModelParam(hub.name));
    }
}

void StationSetup::useWorkOrder(const QStringList &models) const
{
    writeWorkOrderInUse(models);
}

void StationSetup::setCameraPictures(const std::vector<cv::Mat> &pictures) const
{
    const QString folder = QStringLiteral("pictures/cam-1");
    const QDir dir(m_appDir.makeDir(folder));
    for (size_t k = 0; k < pictures.size(); ++k) {
        // The number is padded to two digits, giving hub00.png, hub01.png and so on, so sorting by
        // name keeps the order for up to 100 pictures; hub100.png would sort before hub11.png.
        const QString file = dir.filePath(QStringLiteral("hub%1.png").arg(k, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(hxMatImage::toQImage(pictures[k]).save(file)) << file.toStdString();
    }
    const QJsonObject camera{{"serial", QLatin1String(kCamera)}, {"name", QStringLiteral("检测相机")},
                             {"kind", 100},  {"path", folder},
                             {"pixelFormat", 1}, {"exposure", kExposure}};
    m_appDir.makeDir(QStringLiteral("config"));
    ASSERT_TRUE(writeJsonFile(m_appDir.filePath(QStringLiteral("config/camera.json")),
                              {{"cameras", QJsonArray{camera}}}));
}

void StationSetup::setTasks(const QMap<QString, bool> &calibrated) const
{
    QJsonObject tasks;
    // The hub is looked up only where the flag is true. A map with nothing but false therefore
    // trains no models, and its names need not be detection hubs.
    for (auto it = calibrated.cbegin(); it != calibrated.cend(); ++it)
        tasks.insert(it.key(), it.value() ? detectionHub(it.key()).task : QJsonObject{{"calibrated", false}});
    setTaskFile(tasks);
}

void StationSetup::setTaskFile(const QJsonObject &tasks) const
{
    m_appDir.makeDir(QStringLiteral("config"));
    ASSERT_TRUE(writeJsonFile(m_appDir.filePath(QStringLiteral("config/tasks.json")), tasks));
}

void StationSetup::setCalibration(double scale, double xOffset, double yOffset) const
{
    m_appDir.makeDir(QStringLiteral("user"));
    // QSettings writes its pending values when it is destroyed, so the file is complete once this
    // method returns.
    QSettings ini(m_appDir.filePath(QStringLiteral("user/standparam.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("scale"), scale);
    ini.setValue(QStringLiteral("pointXoffset"), xOffset);
    ini.setValue(QStringLiteral("pointYoffset"), yOffset);
}

void StationSetup::setSettings(const QJsonObject &extra) const
{
    QJsonObject pictures{{"SaveImgPath", archiveRoot()}};
    for (const char *key : {"saveSrcOKImg", "saveCutOKImg", "saveSrcNGImg", "saveCutNGImg", "saveSrcOKImg_value",
                            "saveSrcNGImg_value"})
        pictures.insert(QLatin1String(key), true);
    QJsonObject settings{{"DetectImage", pictures}, {"runBackRnning", false}, {"runBackClosing", false}};
    // Inserted last, because insert() replaces a key that is already there. This works on whole
    // top-level values: an extra "DetectImage" replaces the complete picture object, not single
    // switches in it.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        settings.insert(it.key(), it.value());
    m_appDir.makeDir(QStringLiteral("archive"));
    writeSettings(settings);
}

void StationSetup::setFreeLinePort() const
{
    writeSettings(QJsonObject());
}

void StationSetup::writeSettings(QJsonObject settings) const
{
    // A port given by the caller is kept, so a test can choose the one it connects to.
    if (!settings.contains(QLatin1String("tcpServerPort")))
        settings.insert(QStringLiteral("tcpServerPort"), freeTcpPort());
    m_appDir.makeDir(QStringLiteral("user"));
    ASSERT_TRUE(writeJsonFile(m_appDir.filePath(QStringLiteral("user/selfdefine.json")), settings));
}

QString StationSetup::archiveRoot() const
{
    return m_appDir.filePath(QStringLiteral("archive"));
}
