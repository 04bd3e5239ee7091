#pragma once

// Constants of the core-control module, with their units.
namespace CoreCtrlConstants {

// The camera configuration, relative to the application directory.
constexpr char kCameraConfigFile[] = "config/camera.json";

// Camera kind of a virtual camera, which plays the pictures of a folder.
constexpr int kVirtualCameraKind = 100;

// Pixel-format codes a virtual camera delivers; any other code is delivered as RGB32.
constexpr int kPixelFormatGray8 = 1;
constexpr int kPixelFormatRgb32 = 3;

// Camera state codes.
constexpr int kStateUninitialized = 0;
constexpr int kStateOpened = 2;
constexpr int kStateRunning = 3;
constexpr int kStateClosed = 5;

// Recognition map values when no model accepted the frame: the station's own "no distance".
constexpr double kNoDistance = 1000.0;

// Result picture: pen widths in pixels of a picture 1000 pixels wide (scaled with the width).
constexpr double kRingPenWidth = 3.0;
constexpr double kAngleMarkPenWidth = 5.0;

} // namespace CoreCtrlConstants
