#pragma once

#include "iwheelctrl.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class ModelManager;

// A data controller for page tests: a real model library loaded from the current application
// directory (a TempAppDir made first), log rows and user kept in memory, no result database.
// GUI thread only.
class TestWheelCtrl : public IWheelCtrl
{
public:
    struct LogRow
    {
        QString message;
        int type = 0;
    };

    // Makes the folder "user" and loads the library (which then holds "NG" alone).
    TestWheelCtrl();
    ~TestWheelCtrl() override;

    // Adds a model without pictures, with its training flag set to `trained`; false when the
    // library refuses it.
    bool addModel(const QString &name, bool trained = true);
    // Gives the model a display picture: writes `picture` as "pattern/Models/<name>.jpg" and
    // stores its path as the library does. False when the model or the file write fails.
    bool setDisplayPicture(const QString &name, const QImage &picture);

    // Every log row stored so far, in order.
    QList<LogRow> logs;

    QString appDir() override;
    ModelManager *modelManager() override;
    QStringList modelNames() override;
    QStringList trainedModelNames() override;
    void addLog(QString message, int type) override;
    void saveResult(Result2Ui *result) override;
    DetectDataDB *detectDB() override;
    IWheelModel *model(QString name) override;
    QMap<QString, WheelModel *> *models() override;
    QString userName() override;
    int userLevel() override;
    void setUser(QString name, int level) override;

private:
    QString m_appDir;
    std::unique_ptr<ModelManager> m_library;
    QString m_userName;
    int m_userLevel = 0;
};
