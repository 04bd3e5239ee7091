/*
 * Runs the configured cameras: each accepted trigger becomes a job on one worker, which fetches
 * the next picture, shows it, recognises it and delivers a result. initialize() loads the cameras,
 * starts those it can and creates the worker; shutdown() drops the callbacks and then the worker.
 * m_mutex guards the camera list, the callbacks and the worker pointer. It is held only for short
 * steps, never while a folder is read, a picture decoded or a callback run. Jobs carry a serial
 * and look their camera up again at each step, because initialize() may have rebuilt the list.
 */
#include "hxcorectrl.h"

#include "cameraconfigfile.h"
#include "corectrllog.h"
#include "framerecognizer.h"
#include "picturefolder.h"

#include "hxapppaths.h"
#include "hxjobworker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

const QString kSourcePicture = QStringLiteral("srcImage");
const QString kRecognition = QStringLiteral("result");

} // namespace

hxCoreCtrl::hxCoreCtrl(QString appDir)
    : m_appDir(std::move(appDir))
{
}

hxCoreCtrl::~hxCoreCtrl()
{
    // Queued jobs hold this object's pointer, so the worker has to go before the members do.
    shutdown();
}

QStringList hxCoreCtrl::cameraList()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList serials;
    for (const Camera &camera : qAsConst(m_cameras))
        serials << camera.settings.serial;
    return serials;
}

// True only when each named camera got its job; one failure does not keep the others from being
// triggered. An empty list gives true.
bool hxCoreCtrl::triggerCameras(const QStringList &cameras)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_worker) {
        qCWarning(hxCoreCtrlLog, "triggerCameras: the module is not running; no trigger");
        return false;
    }
    bool allQueued = true;
    for (const QString &serial : cameras) {
        Camera *camera = find("triggerCameras", serial);
        if (camera && camera->state == CamCodes::kStateRunning) {
            // queueJob stands on the left so that it runs even after an earlier refusal; the other
            // way round, && would skip the remaining cameras.
            allQueued = queueJob(*camera) && allQueued;
            continue;
        }
        if (camera)
            qCWarning(hxCoreCtrlLog, "triggerCameras: the camera %s is not running; the trigger is ignored",
                      qUtf8Printable(serial));
        allQueued = false;
    }
    return allQueued;
}

// The caller holds m_mutex and has checked that m_worker exists. A job stops counting as waiting
// once it starts, so with a limit of 2 one job may run while two wait, and the next trigger is
// refused.
bool hxCoreCtrl::queueJob(Camera &camera)
{
    // Copied for the job, since the Camera reference may be invalid by the time it runs.
    const QString serial = camera.settings.serial;
    if (camera.waitingJobs < camera.settings.maxWaitingTriggers) {
        ++camera.waitingJobs;
        m_worker->post([this, serial] { runJob(serial); });
        return true;
    }
    ++camera.refusedTriggers;
    int heldBack = 0;
    // Limits the log per camera; the message gives the running total, so refusals that were not
    // logged still show in it.
    if (m_refusalWarnings.allow(serial, &heldBack)) {
        qCWarning(hxCoreCtrlLog,
                  "triggerCameras: the camera %s has %d triggers waiting already; the trigger is refused "
                  "(%d refused so far)",
                  qUtf8Printable(serial), camera.waitingJobs, camera.refusedTriggers);
    }
    return false;
}

QMap<QString, QString> hxCoreCtrl::cameraDisplayNames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QMap<QString, QString> names;
    for (const Camera &camera : qAsConst(m_cameras))
        names.insert(camera.settings.serial, camera.settings.displayName);
    return names;
}

bool hxCoreCtrl::getCameraInfo(const QString &serial, CamInfo *info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Camera *camera = find("getCameraInfo", serial);
    if (!camera || !info)
        return false;
    const CameraSettings &settings = camera->settings;
    info->kind = settings.kind;
    info->width = settings.width;
    info->height = settings.height;
    info->pixelFormat = settings.pixelFormat;
    info->path = settings.folder;
    info->exposure = settings.exposure;
    info->gain = settings.gain;
    info->state = camera->state;
    return true;
}

bool hxCoreCtrl::openCamera(const QString &serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Camera *camera = find("openCamera", serial);
    if (!camera)
        return false;
    if (camera->settings.kind != CamCodes::kVirtualCameraKind) {
        qCWarning(hxCoreCtrlLog,
                  "openCamera: no driver for camera %s of kind %d; only virtual cameras (kind %d) run here",
                  qUtf8Printable(serial), camera->settings.kind, CamCodes::kVirtualCameraKind);
        return false;
    }
    // Opening a running camera leaves it running instead of setting it back to opened.
    if (camera->state != CamCodes::kStateRunning)
        camera->state = CamCodes::kStateOpened;
    return true;
}

bool hxCoreCtrl::closeCamera(const QString &serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Camera *camera = find("closeCamera", serial);
    if (!camera)
        return false;
    // Jobs already queued are not removed. They find the camera no longer running in nextFrame and
    // deliver a result with a fault.
    camera->state = CamCodes::kStateClosed;
    return true;
}

bool hxCoreCtrl::startCamera(const QString &serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Camera *camera = find("startCamera", serial);
    if (!camera)
        return false;
    // Starting a running camera again succeeds without effect; a closed one must be opened first.
    if (camera->state != CamCodes::kStateOpened && camera->state != CamCodes::kStateRunning) {
        qCWarning(hxCoreCtrlLog).noquote() << "startCamera: the camera" << serial << "is not open";
        return false;
    }
    camera->state = CamCodes::kStateRunning;
    return true;
}

bool hxCoreCtrl::setImageWidth(const QString &serial, int *width)
{
    // Like the three setters below, changes only the settings in memory; saveCameraConfig() makes
    // them last. The value is read through the pointer and not written back.
    return setValue("setImageWidth", serial, width, &CameraSettings::width);
}

bool hxCoreCtrl::setImageHeight(const QString &serial, int *height)
{
    return setValue("setImageHeight", serial, height, &CameraSettings::height);
}

bool hxCoreCtrl::setGain(const QString &serial, int *gain)
{
    return setValue("setGain", serial, gain, &CameraSettings::gain);
}

bool hxCoreCtrl::setExposure(const QString &serial, int *exposure)
{
    return setValue("setExposure", serial, exposure, &CameraSettings::exposure);
}

bool hxCoreCtrl::saveCameraConfig()
{
    // Copied under the lock and written after it, so a slow disk does not hold up triggers.
    QVector<CameraSettings> cameras;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Camera &camera : qAsConst(m_cameras))
            cameras << camera.settings;
    }
    const QString path = configPath();
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeCameraConfig(path, cameras, nullptr);
}

void hxCoreCtrl::setParamCallback(CoreParamCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A job that has already copied the old callback may still call it once after this returns;
    // the same goes for the two setters below.
    m_paramCallback = std::move(callback);
}

void hxCoreCtrl::setImageCallback(CoreImageCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_imageCallback = std::move(callback);
}

void hxCoreCtrl::setResultCallback(CoreResultCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resultCallback = std::move(callback);
}

bool hxCoreCtrl::initialize()
{
    QVector<CameraSettings> settings;
    // A missing file reads as true with no cameras. After an unreadable one the module still
    // starts, with an empty list, and false is returned at the end.
    const bool read = readCameraConfig(configPath(), &settings, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Starts each camera afresh: state, waiting count and position in the picture folder are
        // all lost.
        m_cameras.clear();
        for (const CameraSettings &camera : qAsConst(settings))
            m_cameras.append(Camera{camera, CamCodes::kStateUninitialized, QString()});
    }
    // Done without the lock, because openCamera and startCamera take it themselves and a
    // std::mutex must not be locked twice by one thread. A camera of a kind that cannot be opened
    // stays in the list, uninitialized.
    for (const CameraSettings &camera : qAsConst(settings)) {
        if (openCamera(camera.serial))
            startCamera(camera.serial);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second initialize() keeps the worker and the jobs queued on it.
        if (!m_worker)
            m_worker = std::make_unique<hxJobWorker>();
    }
    return read;
}

void hxCoreCtrl::shutdown()
{
    std::unique_ptr<hxJobWorker> worker;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paramCallback = nullptr;
        m_imageCallback = nullptr;
        m_resultCallback = nullptr;
        // From here on triggerCameras finds no worker and refuses. A second shutdown() moves out a
        // null pointer and does nothing more.
        worker = std::move(m_worker);
    }
    // Outside the lock: the running job takes it while it finishes.
    worker.reset();
}

void hxCoreCtrl::runJob(const QString &serial)
{
    // The reported run time starts here, so it covers reading the picture and the image callback,
    // but not the wait in the queue.
    QElapsedTimer started;
    started.start();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A camera read again by initialize() meanwhile starts at no waiting jobs.
        Camera *camera = find("trigger", serial);
        if (camera && camera->waitingJobs > 0)
            --camera->waitingJobs;
    }
    QString fault;
    const QImage frame = nextFrame(serial, &fault);
    if (frame.isNull()) {
        // A trigger without a frame is still answered, with a no-match map and the reason, so the
        // receiver need not wait for it in vain.
        deliverResult(serial, frame, FrameRecognizer::noMatch(started), fault);
        return;
    }
    CoreImageCallback showFrame;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copied and then called outside the lock, so the callback may itself call methods such as
        // triggerCameras without a deadlock.
        showFrame = m_imageCallback;
    }
    if (showFrame)
        showFrame(serial, frame);
    CoreParamCallback parameters;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        parameters = m_paramCallback;
    }
    // Stays empty without a parameter callback; recognize() then returns its no-match map, and the
    // frame is delivered without a fault.
    QVector<RecognitionCandidate> candidates;
    if (parameters)
        m_candidates.select(parameters(0).toMap(), &candidates);
    deliverResult(serial, frame, FrameRecognizer::recognize(frame, candidates, started), QString());
}

QImage hxCoreCtrl::nextFrame(const QString &serial, QString *fault)
{
    // Also called while m_mutex is held, so it must not lock. It logs the reason, hands it to the
    // caller and returns the null image that marks failure.
    const auto failed = [&](const QString &why) {
        qCWarning(hxCoreCtrlLog).noquote() << "trigger: camera" << serial << why;
        *fault = why;
        return QImage();
    };
    QString folder;
    QString previous;
    int pixelFormat = CamCodes::kPixelFormatGray8;
    int maxMegapixels = CoreCtrlConstants::kDefaultMaxMegapixels;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Camera *camera = find("trigger", serial);
        if (!camera)
            return failed(QStringLiteral("is not configured"));
        if (camera->state != CamCodes::kStateRunning)
            return failed(QStringLiteral("stopped before its frame"));
        folder = absoluteFolder(camera->settings.folder);
        previous = camera->lastPicture;
        pixelFormat = camera->settings.pixelFormat;
        maxMegapixels = camera->settings.maxMegapixels;
    }
    // The folder is read outside the lock; only this thread moves a camera's position.
    const QString name = PictureFolder::nextAfter(folder, previous);
    if (name.isEmpty())
        return failed(QStringLiteral("has no picture in %1").arg(folder));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Looked up again, as the earlier pointer ended with its lock. The position moves on
        // before the picture is decoded, so an unreadable file costs one trigger and is not tried
        // again at the next.
        if (Camera *camera = find("trigger", serial))
            camera->lastPicture = name;
    }
    const QString path = QDir(folder).filePath(name);
    QString error;
    const QImage frame = PictureFolder::readFrame(path, pixelFormat, maxMegapixels, &error);
    return frame.isNull() ? failed(QStringLiteral("cannot read %1: %2").arg(path, error)) : frame;
}

void hxCoreCtrl::deliverResult(const QString &serial, const QImage &frame, const QVariantMap &recognition,
                               const QString &fault)
{
    CoreResultCallback deliver;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        deliver = m_resultCallback;
    }
    QVariantMap result{{kSourcePicture, frame}, {kRecognition, recognition}};
    // The fault key is present only after a failure; a frame that matched no model has none.
    if (!fault.isEmpty())
        result.insert(QLatin1String(kCoreResultFault), fault);
    if (deliver)
        deliver(serial, result);
}

// The caller holds m_mutex, and the pointer is good only until it lets go, since initialize()
// clears the list. An unknown serial is logged here, under the operation's name, so callers need
// not log it.
hxCoreCtrl::Camera *hxCoreCtrl::find(const char *operation, const QString &serial)
{
    for (Camera &camera : m_cameras) {
        if (camera.settings.serial == serial)
            return &camera;
    }
    qCWarning(hxCoreCtrlLog, "%s: no camera %s", operation, qUtf8Printable(serial));
    return nullptr;
}

bool hxCoreCtrl::setValue(const char *operation, const QString &serial, const int *value,
                          int CameraSettings::*field)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Camera *camera = find(operation, serial);
    if (!camera)
        return false;
    // Zero is accepted; a null pointer or a negative value leaves the setting as it was.
    if (!value || *value < 0) {
        qCWarning(hxCoreCtrlLog, "%s: refused value for camera %s", operation, qUtf8Printable(serial));
        return false;
    }
    camera->settings.*field = *value;
    return true;
}

QString hxCoreCtrl::absoluteFolder(const QString &folder) const
{
    const QString normalized = hxAppPaths::normalized(folder);
    // Relative folders count from the application directory, not from the directory the process
    // was started in.
    return QDir::isAbsolutePath(normalized) ? normalized : hxAppPaths::join(m_appDir, normalized);
}

QString hxCoreCtrl::configPath() const
{
    return hxAppPaths::join(m_appDir, QLatin1String(CoreCtrlConstants::kCameraConfigFile));
}
