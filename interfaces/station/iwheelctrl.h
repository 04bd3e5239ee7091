#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class DetectDataDB;
class IWheelModel;
class ModelManager;
class WheelModel;
struct Result2Ui;

// The data controller as the pages see it: the model library, the result database and
// its log rows, the model names, the current user and the storing of recognition
// results. One implementation (WheelCtrl), made once by the main window; every page gets
// it as an IWheelCtrl*. GUI thread, except addLog, which any thread may call.
class IWheelCtrl : public QObject
{
    Q_OBJECT

public:
    IWheelCtrl();
    ~IWheelCtrl() override;

    // The application directory the controller was made with.
    virtual QString appDir() = 0;
    // The model library; owned by the controller.
    virtual ModelManager *modelManager() = 0;
    // Every model name, sorted.
    virtual QStringList modelNames() = 0;
    // The names of the models whose training flag (addTrain) is set, sorted.
    virtual QStringList trainedModelNames() = 0;
    // Stores a log row with the current local time: type 4 for system events, 5 for
    // operator actions (the message then begins with the user name and a colon). Any thread.
    virtual void addLog(QString message, int type) = 0;
    // Stores a copy of the result in the result database, away from the calling thread, and
    // returns at once; the record stays the caller's, who may delete it right away. Null is
    // ignored.
    virtual void saveResult(Result2Ui *result) = 0;
    // The result database (positioning rows are stored through it); owned by the controller.
    virtual DetectDataDB *detectDB() = 0;
    // The model of that name; null when there is none.
    virtual IWheelModel *model(QString name) = 0;
    // The model library's name-to-model map itself (not a copy); its address is handed to
    // the core-control module.
    virtual QMap<QString, WheelModel *> *models() = 0;
    // The logged-in user's name; the translated "未登录" when nobody is logged in.
    virtual QString userName() = 0;
    // The logged-in user's level; 0 when nobody is logged in.
    virtual int userLevel() = 0;
    // Keeps the user after a log-in or log-out.
    virtual void setUser(QString name, int level) = 0;

signals:
    // Makes the model table reload (the model-library and work-order pages emit it).
    void sgModelChanged();
    // A change of the named model (emitted by the main window).
    void sgModelChanged(QString name);
};
