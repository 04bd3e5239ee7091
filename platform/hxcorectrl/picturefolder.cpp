/*
 * Treats a folder as an endless sequence of frames without keeping any state. The caller passes
 * back the name it received last, so the place in the cycle is a name and not an index. nextAfter
 * depends on the sorted list of pictureFiles, and readFrame turns a chosen file into a frame.
 */
#include "picturefolder.h"

#include "corectrlconstants.h"
#include "corectrlmoduleconstants.h"

#include <QDir>
#include <QImageReader>

#include <algorithm>

namespace {

constexpr qint64 kPixelsPerMegapixel = 1000000;

} // namespace

namespace PictureFolder {

QStringList pictureFiles(const QString &folder)
{
    const QStringList patterns{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                               QStringLiteral("*.bmp")};
    QStringList names = QDir(folder).entryList(patterns, QDir::Files | QDir::Readable, QDir::NoSort);
    // The order must match the operator< that upper_bound uses in nextAfter. It compares
    // characters, so "10.png" comes before "2.png".
    std::sort(names.begin(), names.end());
    return names;
}

QString nextAfter(const QString &folder, const QString &previous)
{
    const QStringList names = pictureFiles(folder);
    if (names.isEmpty())
        return QString();
    // Searching for the first greater name keeps the cycle going when `previous` was deleted: with
    // a.png and c.png left, b.png leads to c.png, and c.png wraps to a.png.
    const auto next = std::upper_bound(names.cbegin(), names.cend(), previous);
    return next == names.cend() ? names.front() : *next;
}

QImage readFrame(const QString &path, int pixelFormat, int maxMegapixels, QString *error)
{
    QImageReader reader(path);
    // The header's size, before a single pixel is decoded: a small file can hold a huge picture.
    const QSize size = reader.size();
    QString refusal;
    // The product is formed in 64 bits because 50000 x 50000 overflows an int. A picture exactly
    // at the limit passes.
    if (!size.isValid())
        refusal = QStringLiteral("no picture size in its header (%1)").arg(reader.errorString());
    else if (qint64(size.width()) * size.height() > qint64(maxMegapixels) * kPixelsPerMegapixel)
        refusal = QStringLiteral("%1 x %2 pixels, above the limit of %3 megapixels")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(maxMegapixels);
    QImage picture = refusal.isEmpty() ? reader.read() : QImage();
    if (picture.isNull()) {
        if (error)
            *error = refusal.isEmpty() ? reader.errorString() : refusal;
        return picture;
    }
    const QImage::Format format = pixelFormat == CamCodes::kPixelFormatGray8 ? QImage::Format_Grayscale8
                                                                                       : QImage::Format_RGB32;
    return picture.format() == format ? picture : picture.convertToFormat(format);
}

} // namespace PictureFolder
