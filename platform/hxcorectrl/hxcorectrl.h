#pragma once

#include "camerasettings.h"
#include "recognitioncandidates.h"

#include "hxlogthrottle.h"
#include "icorectrl.h"

#include <QImage>
#include <QString>
#include <QVector>

#include <memory>
#include <mutex>

class QElapsedTimer;
class hxJobWorker;

// The core-control module on this platform: the cameras of "config/camera.json", of
// which virtual cameras (kind 100) play the pictures of their folder; a software
// trigger queues one job per camera on the module's one worker thread, which delivers
// the frame, asks for the parameters, recognises the frame against the work order's
// models and delivers exactly one result per job.
//
// Any thread may call the operations while the worker runs: the module's state stays
// under its lock, and no callback is called while the lock is held. Callbacks run on
// the worker thread. After shutdown() has returned no callback runs.
class hxCoreCtrl : public ICoreCtrl
{
public:
    // appDir: the application directory ("config/camera.json" and relative picture
    // folders lie under it). Reads nothing until initialize().
    explicit hxCoreCtrl(QString appDir);
    // shutdown().
    ~hxCoreCtrl() override;
    hxCoreCtrl(const hxCoreCtrl &) = delete;
    hxCoreCtrl &operator=(const hxCoreCtrl &) = delete;

    // Serials in file order.
    QStringList cameraList() override;
    // Queues one job per listed camera. A camera that is unknown or not running gets no
    // job (logged), and neither does any camera before initialize or after shutdown; false then.
    // So does a camera whose maxWaitingTriggers jobs are waiting already: the trigger is
    // refused and counted, with one warning per camera and second that tells the count.
    bool triggerCameras(const QStringList &cameras) override;
    QMap<QString, QString> cameraDisplayNames() override;
    // Kind, size, pixel format, folder (as configured), exposure, gain and state.
    bool getCameraInfo(const QString &camera, CamInfo *info) override;
    // Virtual cameras only (others have no driver here): state 2, a running camera stays 3.
    bool openCamera(const QString &camera) override;
    // State 5; the camera gets no more jobs.
    bool closeCamera(const QString &camera) override;
    // An opened (or running) camera runs: state 3.
    bool startCamera(const QString &camera) override;
    // The setters keep a value of 0 or more for saveCameraConfig; a negative value or a
    // null pointer is refused.
    bool setImageWidth(const QString &camera, int *width) override;
    bool setImageHeight(const QString &camera, int *height) override;
    bool setGain(const QString &camera, int *gain) override;
    bool setExposure(const QString &camera, int *exposure) override;
    // Rewrites "config/camera.json" with every camera's current values, all or nothing.
    bool saveCameraConfig() override;
    void setParamCallback(CoreParamCallback callback) override;
    void setImageCallback(CoreImageCallback callback) override;
    void setResultCallback(CoreResultCallback callback) override;
    // Reads the cameras, opens and starts each one that can run and starts the worker.
    // False when the file exists but cannot be read; an absent or empty list leaves no cameras.
    bool initialize() override;
    // Drops the queued jobs and the callbacks, waits for the running job and ends the
    // worker. Idempotent; not from a callback.
    void shutdown() override;

private:
    struct Camera
    {
        CameraSettings settings;
        int state = CamCodes::kStateUninitialized;
        QString lastPicture;  // file name of the frame delivered last; worker thread only
        int waitingJobs = 0;  // queued, not yet begun
        int refusedTriggers = 0;
    };

    // Queues a job for the running camera unless its waiting jobs are at the cap; under the lock.
    bool queueJob(Camera &camera);
    // One trigger of one camera, on the worker thread.
    void runJob(const QString &serial);
    // Reads the camera's next picture; null when it has none, is not running or the picture
    // cannot be read or is too large, with the reason logged and in *fault.
    QImage nextFrame(const QString &serial, QString *fault);
    // The result map; `fault`, when not empty, says why there is no frame.
    void deliverResult(const QString &serial, const QImage &frame, const QVariantMap &recognition,
                       const QString &fault);
    // The camera of that serial, under the lock; null (logged with `operation`) when unknown.
    Camera *find(const char *operation, const QString &serial);
    bool setValue(const char *operation, const QString &serial, const int *value, int CameraSettings::*field);
    QString absoluteFolder(const QString &folder) const;
    QString configPath() const;

    const QString m_appDir;
    std::mutex m_mutex;
    QVector<Camera> m_cameras;
    CoreParamCallback m_paramCallback;
    CoreImageCallback m_imageCallback;
    CoreResultCallback m_resultCallback;
    hxLogThrottle m_refusalWarnings{CoreCtrlConstants::kRefusalWarningIntervalMs};
    RecognitionCandidates m_candidates;  // worker thread only
    std::unique_ptr<hxJobWorker> m_worker;  // from initialize until shutdown
};
