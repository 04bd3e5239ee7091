#include "hxpixelinfo.h"

#include <QColor>
#include <QImage>

namespace hxPixelInfo {

QString outOfImageText()
{
    return QStringLiteral("out of image...");
}

QString describe(const QImage &picture, QPoint pixel)
{
    if (!picture.valid(pixel))
        return outOfImageText();
    const QColor colour(picture.pixel(pixel));
    // QColor reports -1 for an undefined hue; halving truncates toward zero, so grey shows 0.
    const int halvedHue = colour.hsvHue() / 2;
    return QStringLiteral("Position:[%1, %2]  Color(RGB):[%3, %4, %5] (HSV):[%6, %7, %8]")
        .arg(pixel.x())
        .arg(pixel.y())
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(halvedHue)
        .arg(colour.hsvSaturation())
        .arg(colour.value());
}

} // namespace hxPixelInfo
