#pragma once

#include <QString>

// What the core-control module reports about one camera. The station only
// default-constructs, passes and reads it; the reserved fields serve the module
// alone. The fields keep this order and these types: the record crosses the
// module boundary as it is.
struct CamInfo
{
    int reserved1 = 0;
    int kind = 0;              // camera kind code (CameraKindNames); 100 is the virtual camera
    bool reserved2 = false;
    bool reserved3 = false;
    QString reserved4;
    QString reserved5;
    int width = 0;             // image width, pixels
    int height = 0;            // image height, pixels
    int reserved6 = 0;
    int pixelFormat = 0;       // pixel-format code (PixelFormatNames)
    QString path;              // picture folder of a virtual camera
    QString reserved7;
    int reserved8 = 0;
    QString reserved9;
    int exposure = 0;
    int reserved10 = 0;
    int reserved11 = 0;
    int gain = 0;
    bool reserved12 = true;
    QString reserved13;
    bool reserved14 = true;
    int state = 0;             // camera state code (CameraStateNames); 3 means running
};
