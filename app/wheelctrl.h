#pragma once

#include "iwheelctrl.h"

#include <QSet>
#include <QString>

#include <memory>

class QSaveResult;
class QThread;

// The data controller: owns the model library, the result database and the result-saving
// thread, through which recognition results reach the database without holding up the GUI
// thread. Made once by the main window with the application directory. GUI thread, except
// addLog (any thread).
class WheelCtrl : public IWheelCtrl
{
    Q_OBJECT

public:
    // Makes "user" in appDir, loads the model library (training a model whose model file is
    // missing), reads the settings file, opens the result database "wheelhubkz.db" (made
    // when missing or empty), stores the result rows the last run left waiting in
    // "user/unstored-results.jsonl" and starts the saving thread. Failures are logged by the
    // parts; the controller still works with what opened. A damaged settings file (kept as a
    // copy; also written as a system log row) and a result database with content that cannot
    // be used make startupFailure() say so.
    explicit WheelCtrl(const QString &appDir);
    // Lets the saving thread store every record already handed to it, stops it, keeps the
    // result rows the database did not take in "user/unstored-results.jsonl", then deletes
    // the model library and the result database.
    ~WheelCtrl() override;

    // Why the station must not go on with what the constructor found (the operator's text,
    // naming the file and the reason); empty when it may.
    QString startupFailure() const;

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

    // Sets the station's result counters and every model's detection count to 0; true.
    virtual bool resetCounts();

signals:
    // Hands a record made by QSaveResult::makeRecord to the saving thread.
    void operate(Result2Ui *m_Res);

public slots:
    // Deletes a record the saving thread handed back; null does nothing.
    void handleResult(Result2Ui *result);

private:
    void addStartupFailure(const QString &text);

    std::unique_ptr<ModelManager> m_modelManager;
    QString m_rootPath;
    std::unique_ptr<DetectDataDB> m_detectDB;
    QThread *m_saveThread = nullptr;
    QSaveResult *m_saver = nullptr;  // lives on the saving thread, goes when it finishes
    QString m_userName;
    int m_userLevel = 0;
    QString m_startupFailure;
    // Records emitted and not yet handed back: deleted here when the controller goes first.
    QSet<Result2Ui *> m_pending;
};
