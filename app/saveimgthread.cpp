/*
 * Saves pictures through the static write, which run calls on its own thread and others may call
 * directly; all of them share one failure episode, so its logging spans every saver.
 */
#include "saveimgthread.h"

#include "hxapplog.h"
#include "hxfailureepisode.h"
#include "picturefile.h"

#include <QDir>
#include <QPixmap>

namespace {

// Every saver's writes: a full disk fails them all, and is reported once.
hxFailureEpisode &pictureWrites()
{
    static hxFailureEpisode episode;
    return episode;
}

// Returns false in every case, so write can report and fail in one statement.
bool reportFailure(const QString &reason)
{
    if (pictureWrites().fail())
        qCWarning(hxAppLog).noquote() << "pictures are not being archived:" << reason
                                      << "- further failures are not logged until a picture is written again";
    return false;
}

} // namespace

SaveImgThread::SaveImgThread() = default;

SaveImgThread::~SaveImgThread() = default;

void SaveImgThread::setData(const QPixmap &picture, QString dir, QString fileName)
{
    m_image = picture.toImage();
    m_dir = std::move(dir);
    m_fileName = std::move(fileName);
}

bool SaveImgThread::write(const QImage &image, const QString &dir, const QString &fileName)
{
    if (!QDir().mkpath(dir))
        return reportFailure(QStringLiteral("cannot make the picture folder %1").arg(dir));
    QString error;
    if (!PictureFile::write(image, dir + fileName, &error))
        return reportFailure(error);
    // A nonzero count means this picture ended a run of failures, so the recovery is logged once
    // and ordinary successes stay silent.
    if (const int failures = pictureWrites().succeed())
        qCInfo(hxAppLog).noquote() << "pictures are archived again, after" << failures << "that could not be written";
    return true;
}

void SaveImgThread::run()
{
    write(m_image, m_dir, m_fileName);
    emit resultReady();
}
