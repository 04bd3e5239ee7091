#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The pictures a virtual camera plays: the picture files of its folder in name order,
// cycling. The folder is listed again for every frame, so pictures added or removed
// while the camera runs take their place in the order.
namespace PictureFolder {

// The picture files (.png, .jpg, .jpeg, .bmp, any case) of the folder, names sorted
// by code point; empty for a missing folder.
QStringList pictureFiles(const QString &folder);

// The file name that follows `previous` in that order, the first one after the last
// or when `previous` is empty; empty when the folder holds no picture.
QString nextAfter(const QString &folder, const QString &previous);

// The picture as a frame of the camera's pixel format (Format_Grayscale8 for GRAY8,
// Format_RGB32 for any other code), owning its pixels and keeping its own size.
// Null, with the reason in *error (may be null), when the file cannot be read or its
// header gives no size or one of more than `maxMegapixels` million pixels: such a
// picture is refused without being decoded.
QImage readFrame(const QString &path, int pixelFormat, int maxMegapixels, QString *error);

} // namespace PictureFolder
