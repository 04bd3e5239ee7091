#pragma once

#include <QPoint>
#include <QString>

class QImage;

// The pixel read-out text of the image views.
namespace hxPixelInfo {

// Text shown for a point outside the picture: "out of image...".
QString outOfImageText();

// "Position:[x, y]  Color(RGB):[r, g, b] (HSV):[h, s, v]" for the pixel `pixel` of `picture`,
// with the hue halved (0..179; 0 for a grey pixel, whose hue is undefined), saturation and
// value 0..255. Gives outOfImageText() when `pixel` lies outside the picture.
QString describe(const QImage &picture, QPoint pixel);

} // namespace hxPixelInfo
