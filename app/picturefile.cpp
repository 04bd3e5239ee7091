/*
 * Writes a picture by encoding it in memory, storing the bytes in a temporary file beside the
 * target and renaming that file over the final name. Each failing step fills the error text, and
 * those after the temporary file exists also remove it. The sweep finds what an interrupted write
 * left behind purely by the name pattern, so openTemporary and isLeftover must agree on the random
 * letters and the mark.
 */
#include "picturefile.h"

#include "appconstants.h"
#include "hxapplog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// isLeftover puts a backslash before this mark to escape its first character, so it has to keep
// starting with the dot.
const char kLeftoverMark[] = ".part";
constexpr int kRandomLetters = 6;
// Tries for a temporary name no other writer took at the same moment.
constexpr int kNameAttempts = 8;

QString randomLetters()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < kRandomLetters; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return letters;
}

// Opens a new temporary file beside `path`, never one that exists.
bool openTemporary(const QString &path, QFile *file)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        file->setFileName(path + QLatin1Char('.') + randomLetters() + QLatin1String(kLeftoverMark));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // Another random name helps only when this one was already taken. If no such file exists,
        // the open failed for a different reason, such as a missing folder, and retrying is
        // pointless.
        if (!QFileInfo::exists(file->fileName()))
            return false;
    }
    return false;
}

void removeLeftoversBelow(const QString &folder, int depth, int *removed)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                             | QDir::System);
    for (const QFileInfo &entry : entries) {
        // Links are skipped before the folder test because isDir follows them, and the sweep could
        // otherwise leave the archive.
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (depth < App::kArchiveSweepDepth)
                removeLeftoversBelow(entry.filePath(), depth + 1, removed);
        } else if (PictureFile::isLeftover(entry.fileName())) {
            if (QFile::remove(entry.filePath())) {
                qCInfo(hxAppLog).noquote() << "removed the half-written picture" << entry.filePath();
                ++*removed;
            } else {
                qCWarning(hxAppLog).noquote() << "cannot remove the half-written picture" << entry.filePath();
            }
        }
    }
}

} // namespace

namespace PictureFile {

bool write(const QImage &image, const QString &path, QString *error)
{
    if (image.isNull()) {
        *error = QStringLiteral("no picture to write to %1").arg(path);
        return false;
    }
    // Encoded in memory first: Qt's PNG writer leaves its buffers behind when the file it
    // writes into fails, as a full disk makes it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QFileInfo(path).suffix().toLatin1());
    if (!writer.write(image)) {
        *error = QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString());
        return false;
    }
    QFile temporary;
    if (!openTemporary(path, &temporary)) {
        *error = QStringLiteral("cannot make a temporary file beside %1: %2").arg(path, temporary.errorString());
        return false;
    }
    // QFile buffers what it is given, so the flush brings a full disk to light here, before the
    // rename can replace a good file.
    const bool written = temporary.write(bytes) == bytes.size() && temporary.flush();
    // The text is taken before close, which resets the device's error string.
    QString failure = written ? QString() : temporary.errorString();
    temporary.close();
    if (failure.isEmpty() && temporary.error() != QFileDevice::NoError)
        failure = temporary.errorString();
    if (!failure.isEmpty()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, failure);
        temporary.remove();
        return false;
    }
    // POSIX rename replaces the final name in one step: a reader sees the old file or the new one.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("cannot rename %1 to %2: %3")
                     .arg(temporary.fileName(), path, QString::fromLocal8Bit(std::strerror(errno)));
        temporary.remove();
        return false;
    }
    return true;
}

bool isLeftover(const QString &fileName)
{
    // "a.png.Ab3dE9.part" matches; "a.png.Ab3.part" does not, having three letters instead of six.
    static const QRegularExpression kLeftover(
        QStringLiteral("^.+\\.[A-Za-z0-9]{%1}\\%2$").arg(kRandomLetters).arg(QLatin1String(kLeftoverMark)));
    return kLeftover.match(fileName).hasMatch();
}

int removeLeftovers(const QString &folder)
{
    int removed = 0;
    removeLeftoversBelow(folder, 0, &removed);
    return removed;
}

} // namespace PictureFile
