#pragma once

#include <QObject>

class hxGlobalConfig;
struct Result2Ui;

// A worker that files the camera and result pictures of a recognition synchronously, on the
// thread it lives on, into the archive's Source and Target folders under the four picture
// switches, named after the model and the time alone. The station files its pictures through
// SaveImgThread instead; nothing makes this worker.
class QSaveImg : public QObject
{
    Q_OBJECT

public:
    QSaveImg();
    ~QSaveImg() override;

    // The settings the worker files by; until they are given, doWork files nothing.
    void setConfig(hxGlobalConfig *config) { m_config = config; }

public slots:
    // Files the record's pictures (an empty model name files as "NG"), then hands the record
    // back through resultReady, filed or not. The record stays the caller's.
    void doWork(Result2Ui *pResult);

signals:
    void resultReady(Result2Ui *pResult);

private:
    hxGlobalConfig *m_config = nullptr;  // not owned
};
