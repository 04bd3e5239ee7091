#pragma once

#include <QMap>
#include <QString>

#include <iterator>

// Texts of the codes that the core-control and user-login modules report. The station
// compares the codes as plain numbers and reads none of these tables; they document the
// codes for the modules and the pages. Defined once per program (inline variables).

// The codes that the modules and pages compare, by name.
namespace CamCodes {
constexpr int kVirtualCameraKind = 100; // plays the pictures of a folder
constexpr int kHikCameraKind = 140;
constexpr int kBaumerCameraKind = 160;
constexpr int kPixelFormatGray8 = 1;
constexpr int kPixelFormatRgb32 = 3;
constexpr int kStateUninitialized = 0;
constexpr int kStateOpened = 2;
constexpr int kStateRunning = 3;
constexpr int kStateClosed = 5;
} // namespace CamCodes

// Camera kind code (CamInfo::kind) to text. Built from these pairs in this order; 100 and
// 110 come twice with the same text, so the map holds 14 codes. There is no code 210.
inline const QMap<int, QString> CameraKindNames{
    {0, QStringLiteral("Unknown(0)")},
    {100, QStringLiteral("Virtual Camera(100)")},
    {100, QStringLiteral("Virtual Camera(100)")},
    {110, QStringLiteral("BitFlow(110)")},
    {110, QStringLiteral("BitFlow(110)")},
    {120, QStringLiteral("Gige(120)")},
    {130, QStringLiteral("USB Camera(130)")},
    {140, QStringLiteral("HIK(140)")},
    {150, QStringLiteral("Vimba(150)")},
    {160, QStringLiteral("Baumer(160)")},
    {170, QStringLiteral("AdLink(170)")},
    {180, QStringLiteral("DaHua(180)")},
    {190, QStringLiteral("Basler(190)")},
    {200, QStringLiteral("PtGray(200)")},
    {220, QStringLiteral("Euresys(220)")},
    {230, QStringLiteral("Dalsa(230)")},
};

// Camera state code (CamInfo::state) to text; 3 is a running camera.
inline const QMap<int, QString> CameraStateNames{
    {0, QStringLiteral("Uninitialized")},
    {1, QStringLiteral("Initialized")},
    {2, QStringLiteral("Opened")},
    {3, QStringLiteral("Running")},
    {4, QStringLiteral("Paused")},
    {5, QStringLiteral("Closed")},
};

// Pixel format code (CamInfo::pixelFormat) to text; codes 6 to 10 are not assigned.
inline const QMap<int, QString> PixelFormatNames{
    {0, QStringLiteral("None")},
    {1, QStringLiteral("GRAY8")},
    {2, QStringLiteral("RGB24")},
    {3, QStringLiteral("RGB32")},
    {4, QStringLiteral("GRAY16")},
    {5, QStringLiteral("RGB48")},
    {11, QStringLiteral("BGR24")},
    {12, QStringLiteral("BGR32")},
};

// Names of the parameter types, by index: plain values, pictures and matrices, geometric
// shapes, transforms, variants and lists of them.
inline const QString ParamTypeNames[] = {
    QStringLiteral("INT"),          QStringLiteral("BOOLEAN"),      QStringLiteral("STRING"),
    QStringLiteral("DOUBLE"),       QStringLiteral("IMAGE"),        QStringLiteral("POINT"),
    QStringLiteral("POINTF"),       QStringLiteral("RECT"),         QStringLiteral("RECTF"),
    QStringLiteral("ROI"),          QStringLiteral("MAT"),          QStringLiteral("LIST_INT"),
    QStringLiteral("LIST_BOOLEAN"), QStringLiteral("LIST_STRING"),  QStringLiteral("LIST_DOUBLE"),
    QStringLiteral("USERLINE"),     QStringLiteral("LINEF"),        QStringLiteral("CIRCLE"),
    QStringLiteral("CIRCLEF"),      QStringLiteral("POLYGON"),      QStringLiteral("POLYGONF"),
    QStringLiteral("TRANSFORM"),    QStringLiteral("WORD"),         QStringLiteral("VARIANT"),
    QStringLiteral("MAP_VARIANT"),  QStringLiteral("LIST_POLYGON"), QStringLiteral("LIST_POLYGONF"),
    QStringLiteral("LIST_CIRCLE"),  QStringLiteral("LIST_CIRCLEF"), QStringLiteral("LIST_POINT"),
    QStringLiteral("LIST_POINTF"),  QStringLiteral("LIST_LINE"),    QStringLiteral("LIST_LINEF"),
};
static_assert(std::size(ParamTypeNames) == 33, "33 parameter types");

// User level, as the user-login module reports it, to text; levels above 4 may use the
// administrator functions. Inserted in the order 5, 4, 9.
inline const QMap<int, QString> UserLevelNames{
    {5, QStringLiteral("管理员")},
    {4, QStringLiteral("操作员")},
    {9, QStringLiteral("根管理员")},
};
