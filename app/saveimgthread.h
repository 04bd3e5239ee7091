#pragma once

#include <QImage>
#include <QString>
#include <QThread>

class QPixmap;

// Writes one picture to a file on a short-lived thread of its own, so the GUI thread never
// waits for a disk. Made without parent by its starter, which connects finished() to
// deleteLater(); it touches nothing but its own fields.
class SaveImgThread : public QThread
{
    Q_OBJECT

public:
    SaveImgThread();
    ~SaveImgThread() override;

    // Keeps the picture as an image (converted here, on the caller's thread: the GUI thread),
    // the folder (ending in a separator) and the file name, whose suffix chooses the format.
    void setData(const QPixmap &picture, QString dir, QString fileName);

    // Makes the folder `dir` with every missing level and writes `image` into it as
    // `fileName`, in the format its suffix names, all or nothing (PictureFile::write). False
    // when the folder or the picture could not be written. Failures are logged with the reason
    // once per run of failures of every saver, which the next written picture ends. Any thread.
    static bool write(const QImage &image, const QString &dir, const QString &fileName);

signals:
    // After the write, whether it succeeded or not.
    void resultReady();

protected:
    // write() with the kept picture, folder and name, then resultReady().
    void run() override;

private:
    QImage m_image;
    QString m_dir;
    QString m_fileName;
};
