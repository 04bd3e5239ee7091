#include "saveimgthread.h"

#include "hxapplog.h"

#include <QDir>
#include <QPixmap>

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
    if (!QDir().mkpath(dir)) {
        qCWarning(hxAppLog).noquote() << "cannot make the picture folder" << dir;
        return false;
    }
    const QString path = dir + fileName;
    if (!image.save(path)) {
        qCWarning(hxAppLog).noquote() << "cannot write the picture" << path << (image.isNull() ? "(no picture)" : "");
        return false;
    }
    return true;
}

void SaveImgThread::run()
{
    write(m_image, m_dir, m_fileName);
    emit resultReady();
}
