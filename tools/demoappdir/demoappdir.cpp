/*
 * Fills a folder with what a demonstration of the wheel station needs: settings, a model library
 * with trained models, a work order, a virtual camera and positioning tasks. The constructor only
 * prepares the hubs and their training pictures in memory; make() then writes everything, one step
 * after another, and stops at the first failure. All steps draw on the same list of hubs, so names
 * and order agree throughout. Fixed random seeds make the drawn pictures repeatable.
 */
#include "demoappdir.h"

#include "corectrlconstants.h"
#include "hxapppaths.h"
#include "hxjsonfile.h"
#include "imagecomparemodel.h"
#include "modelfolders.h"
#include "modelmanager.h"
#include "positioningtasktable.h"
#include "qworkmgrctrl.h"
#include "trainedmodels.h"
#include "valvehubs.h"
#include "valvelocator.h"
#include "wheelmodel.h"
#include "workitem.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

// Used both as the serial in config/camera.json and as the name of the camera's folder under
// pictures.
const char *const DemoAppDir::kCameraSerial = "demo-cam";
const char *const DemoAppDir::kWorkOrder = "演示工单";

namespace {

// Three of the synthetic hub models, told apart by their spoke count.
const char *const kModels[] = {"five-straight", "six-straight", "seven-split"};
const char kTitle[] = "轮毂识别演示线";
const char kCameraName[] = "演示相机";
// The message server's listen address: the loopback address only.
const char kListenAddress[] = "127.0.0.1";
// Two separate seeds: the camera pictures do not change when the number of training pictures or
// their draws do.
constexpr uint64_t kTrainingSeed = 20211011;
constexpr uint64_t kCameraSeed = 3016;

// Prints the step and the reason to stderr and returns false, so that a step can report and give
// up in one return statement.
bool fail(const char *step, const QString &what)
{
    std::fprintf(stderr, "hxdemoappdir: %s: %s\n", step, qUtf8Printable(what));
    return false;
}

bool writePicture(const QString &path, const cv::Mat &picture)
{
    return cv::imwrite(hxAppPaths::toCvPath(path), picture);
}

} // namespace

// With libraryModels above 0 the hubs are numbered hub-01, hub-02 and so on. With 0 or less the
// loop adds nothing and the named models are taken instead. The training pictures are made last
// because they need the finished list of hubs.
DemoAppDir::DemoAppDir(QString folder, Options options)
    : m_folder(std::move(folder))
    , m_options(options)
{
    for (int k = 0; k < m_options.libraryModels; ++k)
        m_hubs.push_back({QStringLiteral("hub-%1").arg(k + 1, 2, 10, QLatin1Char('0')).toStdString(),
                          libraryHub(k, m_options.side)});
    if (m_hubs.empty()) {
        // The outer loop runs over the recipes, so the hubs keep the order of sixHubModels, not
        // that of kModels.
        for (const HubModelRecipe &recipe : sixHubModels(m_options.side)) {
            for (const char *name : kModels) {
                if (recipe.name == name)
                    m_hubs.push_back({recipe.name, recipe.params});
            }
        }
    }
    cv::RNG rng(kTrainingSeed);
    // m_training[i] belongs to m_hubs[i]; writeLibrary and trainModels rely on the shared index.
    // Each hub gets its own seed from the generator, so hubs added at the end leave the pictures
    // of earlier ones unchanged.
    for (const Hub &hub : m_hubs)
        m_training.push_back(hubPictures(hub.params, m_options.trainingPictures, rng.next()));
}

// Returns false as soon as a step fails; what was written until then stays in the folder. The
// application directory is not set back afterwards.
bool DemoAppDir::make()
{
    // The station's own stores find their files through the application directory.
    hxAppPaths::setAppDir(m_folder);
    // mkpath also succeeds when the folder is already there. The later steps write into user and
    // config without making them.
    for (const char *folder : {"user", "config", "pictures"}) {
        if (!QDir(m_folder).mkpath(QLatin1String(folder)))
            return fail("folders", QStringLiteral("cannot make %1 in %2").arg(QLatin1String(folder), m_folder));
    }
    // The order matters: && runs the steps from left to right, and writeLibrary makes the model
    // folders, while trainModels makes none of its own.
    return writeSettings() && writeLibrary() && trainModels() && writeWorkOrder() && writeCamera() && writeTasks();
}

// The names in the order of m_hubs, which is also the order in which the work order lists them.
QStringList DemoAppDir::modelNames() const
{
    QStringList names;
    for (const Hub &hub : m_hubs)
        names.append(QString::fromStdString(hub.name));
    return names;
}

bool DemoAppDir::writeSettings() const
{
    // A demo is driven from this machine: listening on every address would let any host
    // that reaches it send "exitApp".
    const QJsonObject network{{QStringLiteral("listenAddress"), QLatin1String(kListenAddress)}};
    const QJsonObject settings{{QStringLiteral("systitle"), QString::fromUtf8(kTitle)},
                               {QStringLiteral("tcpServerPort"), m_options.port},
                               {QStringLiteral("runBackRnning"), false},
                               {QStringLiteral("runBackClosing"), false},
                               {QStringLiteral("Network"), network}};
    if (!writeJsonFile(hxAppPaths::join(m_folder, QStringLiteral("user/selfdefine.json")), settings))
        return fail("settings", QStringLiteral("cannot write user/selfdefine.json"));
    return true;
}

// For each hub: register the model, make its folder, write the training pictures and the display
// picture, and store the entry last. A picture that cannot be written therefore ends the step
// before updateModelInDB is called for that model.
bool DemoAppDir::writeLibrary() const
{
    ModelManager library(m_folder);
    if (!library.initModels())
        return fail("model library", QStringLiteral("the model table cannot be opened"));
    const ModelFolders folders = ModelFolders::ofAppDir(m_folder);
    for (size_t i = 0; i < m_hubs.size(); ++i) {
        const QString name = QString::fromStdString(m_hubs[i].name);
        if (!library.addModelByName(name) || !QDir().mkpath(folders.modelFolder(name)))
            return fail("model library", QStringLiteral("cannot add the model %1").arg(name));
        for (size_t k = 0; k < m_training[i].size(); ++k) {
            // Pictures are numbered from 1: the first one of hub-01 is hub-01_1.png in that
            // model's folder.
            const QString file = QStringLiteral("%1/%2_%3.png").arg(folders.modelFolder(name), name).arg(k + 1);
            if (!writePicture(file, m_training[i][k]))
                return fail("model library", QStringLiteral("cannot write %1").arg(file));
        }
        // The display picture is drawn from the hub's plain parameters, without the random
        // disturbances used for the camera pictures.
        if (!writePicture(folders.displayPicture(name), drawSyntheticHub(m_hubs[i].params)))
            return fail("model library", QStringLiteral("cannot write the display picture of %1").arg(name));
        WheelModel *entry = library.getModel(name);
        // Both values are set before updateModelInDB and saveModelParam, so that they are part of
        // what gets stored.
        entry->setAddTrain(true);
        entry->setPicPath(ModelFolders::storedDisplayPath(name));
        if (!library.updateModelInDB(name) || !library.saveModelParam(name))
            return fail("model library", QStringLiteral("cannot store the model %1").arg(name));
    }
    return true;
}

// Trains on the pictures held in memory, not on the files from writeLibrary; both come from
// m_training. A new model object for each hub keeps one training from carrying over into the next.
bool DemoAppDir::trainModels() const
{
    const ModelFolders folders = ModelFolders::ofAppDir(m_folder);
    for (size_t i = 0; i < m_hubs.size(); ++i) {
        // As the model manager trains one model: against the first pictures of the others.
        ImageCompareModel model;
        // The index picks the hub's own pictures from the full set; the whole set is passed
        // because the others serve as counterexamples.
        trainAndCalibrate(model, i, m_training);
        const QString file = folders.modelFile(QString::fromStdString(m_hubs[i].name));
        if (!model.save(hxAppPaths::toCvPath(file)))
            return fail("training", QStringLiteral("cannot write %1").arg(file));
    }
    return true;
}

// Makes one order that lists all models and selects it as the current one. The store is given no
// folder here and relies on the application directory set in make(). Saving comes last so that
// both the order and the selection are in the file.
bool DemoAppDir::writeWorkOrder() const
{
    QWorkMgrCtrl store(nullptr);
    WorkItem order;
    order.key = QString::fromUtf8(kWorkOrder);
    order.DefectList = modelNames();
    store.addWork(order.key, order);
    store.setCurrentWork(order.key);
    if (!store.saveWorkOrders())
        return fail("work order", store.filePath());
    return true;
}

// Writes the camera's configuration, its pictures and a list of the true answers for them. The
// number of pictures is cameraPictures times the number of hubs.
bool DemoAppDir::writeCamera() const
{
    const QString serial = QLatin1String(kCameraSerial);
    // Kept relative to m_folder, also in the camera's path entry, so the entry does not name the
    // place where the folder was made.
    const QString pictureFolder = QStringLiteral("pictures/") + serial;
    if (!QDir(m_folder).mkpath(pictureFolder))
        return fail("camera", QStringLiteral("cannot make %1").arg(pictureFolder));
    const QJsonObject camera{{QStringLiteral("serial"), serial},
                             {QStringLiteral("name"), QString::fromUtf8(kCameraName)},
                             {QStringLiteral("kind"), CamCodes::kVirtualCameraKind},
                             {QStringLiteral("path"), pictureFolder},
                             {QStringLiteral("pixelFormat"), CamCodes::kPixelFormatGray8}};
    if (!writeJsonFile(hxAppPaths::join(m_folder, QStringLiteral("config/camera.json")),
                       {{QStringLiteral("cameras"), QJsonArray{camera}}}))
        return fail("camera", QStringLiteral("cannot write config/camera.json"));

    cv::RNG rng(kCameraSeed);
    QJsonArray truth;
    int number = 0;
    // Each round shows every hub once. With three hubs, hub_01 to hub_03 are the first round and
    // hub_04 is the first hub again, with other disturbances and another angle.
    for (int round = 0; round < m_options.cameraPictures; ++round) {
        for (const Hub &hub : m_hubs) {
            // The seed for the disturbances is drawn before the angle; swapping the two draws
            // would change all the pictures. The angle is assigned afterwards, so it replaces
            // whatever rotation params had.
            SyntheticHubParams params = withRandomDisturbances(hub.params, rng.next());
            params.rotationDeg = rng.uniform(0.0, 360.0);
            // The number runs on across the rounds, so no picture overwrites another. Padding to
            // two digits keeps the names in order up to hub_99.
            const QString file = QStringLiteral("hub_%1.png").arg(++number, 2, 10, QLatin1Char('0'));
            if (!writePicture(hxAppPaths::join(m_folder, pictureFolder + QLatin1Char('/') + file),
                              drawSyntheticHub(params)))
                return fail("camera", QStringLiteral("cannot write %1").arg(file));
            // Centre and angle are computed from the very params that were drawn, disturbances and
            // rotation included, so they fit the written picture.
            const cv::Point2f centre = syntheticValveCentre(params);
            truth.append(QJsonObject{{QStringLiteral("file"), file},
                                     {QStringLiteral("model"), QString::fromStdString(hub.name)},
                                     {QStringLiteral("valveAngle"), syntheticValveAngle(params)},
                                     {QStringLiteral("valveCentre"), QJsonArray{centre.x, centre.y}}});
        }
    }
    if (!writeJsonFile(hxAppPaths::join(m_folder, QStringLiteral("config/demo-truth.json")),
                       {{QStringLiteral("pictures"), truth}}))
        return fail("camera", QStringLiteral("cannot write config/demo-truth.json"));
    return true;
}

// Adds one positioning task for each hub, with the band that the locator finds around its valve
// hole. The table is loaded before tasks are added to it.
bool DemoAppDir::writeTasks() const
{
    PositioningTaskTable tasks(hxAppPaths::join(m_folder, QStringLiteral("config/tasks.json")));
    if (!tasks.load())
        return fail("positioning tasks", QStringLiteral("config/tasks.json cannot be read"));
    const ValveLocator locator;
    for (const Hub &hub : m_hubs) {
        const QString name = QString::fromStdString(hub.name);
        // Calibrated as the task designer does it: a click on the valve hole of an upright hub.
        const std::optional<ValveBand> band =
            locator.bandAt(drawSyntheticHub(hub.params), cv::Point2d(syntheticValveCentre(hub.params)));
        // An empty result means that no band was found; it must be ruled out before *band is read
        // below.
        if (!band)
            return fail("positioning tasks", QStringLiteral("no valve hole found on %1").arg(name));
        // The task is added first, as setBand addresses it by name. If add fails, setBand is not
        // called.
        if (!tasks.add(name) || !tasks.setBand(name, *band))
            return fail("positioning tasks", QStringLiteral("cannot store the task %1").arg(name));
    }
    return true;
}
