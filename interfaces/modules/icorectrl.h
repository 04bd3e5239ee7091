#pragma once

#include "caminfo.h"
#include "corectrlcallbacks.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The core-control module as the station calls it: cameras, triggering, acquisition and
// the recognition run. Plain abstract class; the module's init entry makes the instance
// and the station deletes it through the destructor after shutdown(). Cameras are named
// by the identifiers cameraList() returns. The station reads none of the bool results;
// they say whether the module did what was asked.
class ICoreCtrl
{
public:
    virtual ~ICoreCtrl() = default;

    // Camera identifiers; an empty list means the camera configuration is broken.
    virtual QStringList cameraList() = 0;
    // Software trigger of the listed cameras.
    virtual bool triggerCameras(const QStringList &cameras) = 0;
    // Identifier to display name.
    virtual QMap<QString, QString> cameraDisplayNames() = 0;
    // Fills the caller's default-constructed record; false for an unknown camera.
    virtual bool getCameraInfo(const QString &camera, CamInfo *info) = 0;
    virtual bool openCamera(const QString &camera) = 0;
    virtual bool closeCamera(const QString &camera) = 0;
    // Starts acquisition; follows openCamera.
    virtual bool startCamera(const QString &camera) = 0;
    // The new value is read through the pointer (pixels for the sizes).
    virtual bool setImageWidth(const QString &camera, int *width) = 0;
    virtual bool setImageHeight(const QString &camera, int *height) = 0;
    virtual bool setGain(const QString &camera, int *gain) = 0;
    virtual bool setExposure(const QString &camera, int *exposure) = 0;
    // Applies and keeps the values set before it.
    virtual bool saveCameraConfig() = 0;
    // Each callback is kept until shutdown().
    virtual void setParamCallback(CoreParamCallback callback) = 0;
    virtual void setImageCallback(CoreImageCallback callback) = 0;
    virtual void setResultCallback(CoreResultCallback callback) = 0;
    // Called once, right after the instance is obtained.
    virtual bool initialize() = 0;
    // Called once, just before the instance is deleted; no callback runs after it returns.
    virtual void shutdown() = 0;
};
