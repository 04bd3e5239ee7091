#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// The three callbacks the station registers with the core-control module. The module
// may call them on threads of its own; the station's handlers move widget work to the
// GUI thread themselves.

// Asked before each recognition; the integer is not used. Returns the parameter map
// (a QVariantMap inside the QVariant). While start-up has not completed, the map holds
// no "modelMap" and no "defectList": the module then recognises against no models.
using CoreParamCallback = std::function<QVariant(int)>;

// A live frame of a camera (the camera identifier, the picture).
using CoreImageCallback = std::function<void(const QString &, QImage)>;

// A recognition result of a camera: "srcImage" (QImage) and "result" (the recognition map).
// A camera that gave no frame sends a null "srcImage" and, where the module can tell,
// kCoreResultFault: why (text).
using CoreResultCallback = std::function<void(const QString &, const QVariantMap &)>;

// The key of the result map that says why a camera gave no frame.
constexpr char kCoreResultFault[] = "fault";
