/*
 * Encodes a picture as JPEG in memory, through a QBuffer over the returned array.
 */
#include "jpegbytes.h"

#include "hxapplog.h"

#include <QBuffer>
#include <QImage>

QByteArray jpegBytes(const QImage &picture, int quality, const char *what)
{
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "jpeg", quality)) {
        qCWarning(hxAppLog).noquote() << what << "cannot be encoded as JPEG; it goes without it";
        // A failed save may have written some bytes already; callers get nothing rather than a
        // truncated picture.
        bytes.clear();
    }
    return bytes;
}
