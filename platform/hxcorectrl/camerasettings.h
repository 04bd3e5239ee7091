#pragma once

#include "corectrlconstants.h"
#include "corectrlmoduleconstants.h"

#include <QString>

// One camera as "config/camera.json" describes it.
struct CameraSettings
{
    QString serial;       // the identifier the station names the camera by
    QString displayName;
    int kind = CamCodes::kVirtualCameraKind;
    QString folder;       // picture folder of a virtual camera; relative to the application directory or absolute
    int pixelFormat = CamCodes::kPixelFormatGray8;
    int exposure = 0;
    int gain = 0;
    int width = 0;        // pixels; pictures keep their own size
    int height = 0;
    int maxMegapixels = CoreCtrlConstants::kDefaultMaxMegapixels;  // larger pictures are refused undecoded
    int maxWaitingTriggers = CoreCtrlConstants::kDefaultMaxWaitingTriggers;   // 1 or more
};
