#include "picturefolder.h"

#include "corectrlconstants.h"
#include "corectrlmoduleconstants.h"

#include <QDir>
#include <QImageReader>

#include <algorithm>

namespace PictureFolder {

QStringList pictureFiles(const QString &folder)
{
    const QStringList patterns{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                               QStringLiteral("*.bmp")};
    QStringList names = QDir(folder).entryList(patterns, QDir::Files | QDir::Readable, QDir::NoSort);
    std::sort(names.begin(), names.end());
    return names;
}

QString nextAfter(const QString &folder, const QString &previous)
{
    const QStringList names = pictureFiles(folder);
    if (names.isEmpty())
        return QString();
    const auto next = std::upper_bound(names.cbegin(), names.cend(), previous);
    return next == names.cend() ? names.front() : *next;
}

QImage readFrame(const QString &path, int pixelFormat, QString *error)
{
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        if (error)
            *error = reader.errorString();
        return picture;
    }
    const QImage::Format format = pixelFormat == CamCodes::kPixelFormatGray8 ? QImage::Format_Grayscale8
                                                                                       : QImage::Format_RGB32;
    return picture.format() == format ? picture : picture.convertToFormat(format);
}

} // namespace PictureFolder
