#pragma once

#include "camerasettings.h"

#include <QString>
#include <QVector>

// Reading and writing "config/camera.json": {"cameras": [{"serial", "name", "kind",
// "path", "pixelFormat", "exposure", "gain", "width", "height", "maxMegapixels",
// "maxWaitingTriggers"}, ...]}.

// The cameras of the file, in file order. A missing file, no "cameras" list or an empty
// one give no cameras. An entry without a serial, with a serial used before, or with a
// value of the wrong type is left out and logged, naming the key and what was expected.
// False, with the reason in *error (may be null), only when the file exists but is not
// a JSON object.
bool readCameraConfig(const QString &path, QVector<CameraSettings> *cameras, QString *error);

// Writes the cameras, all or nothing. False, with the reason in *error, when the file
// cannot be written.
bool writeCameraConfig(const QString &path, const QVector<CameraSettings> &cameras, QString *error);
