/*
 * Ties the model library, the result database and the saving thread together and passes most other
 * calls straight on. A record made from each result is noted in m_pending and queued to the saver;
 * resultReady brings it back to handleResult, which deletes it. The constructor's order matters:
 * the settings give the database its row limit, and the saver needs the open database. The
 * destructor drains the thread first, because the saver uses the database until its last record.
 */
#include "wheelctrl.h"

#include "appconstants.h"
#include "detectdatadb.h"
#include "hxapplog.h"
#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxglobalconfig.h"
#include "modelmanager.h"
#include "qsaveresult.h"
#include "resultdbconstants.h"
#include "resultrecords.h"
#include "wheelmodel.h"

#include <QFileInfo>
#include <QMetaType>
#include <QThread>

WheelCtrl::WheelCtrl(const QString &appDir)
    : m_rootPath(appDir)
{
    // A queued signal can carry its arguments only when the meta-type system knows their types.
    qRegisterMetaType<Result2Ui *>("Result2Ui*");
    const QString userFolder = hxAppPaths::join(appDir, QStringLiteral("user"));
    // A false return alone is no failure: the folder may be there already, which the second test
    // accepts.
    if (!makeDir(userFolder) && !QFileInfo(userFolder).isDir())
        qCWarning(hxAppLog).noquote() << "the settings folder" << userFolder << "cannot be made";

    m_modelManager = std::make_unique<ModelManager>(appDir);
    m_modelManager->initModels();
    hxGlobalConfig *config = hxGlobalConfig::instance();
    QString settingsDamage;
    // Defaults in place of a damaged file would put the line on a port nobody configured.
    if (!config->readConfig(appDir, &settingsDamage))
        addStartupFailure(tr("设置文件已损坏，不能以默认设置启动：%1").arg(settingsDamage));

    const QString database = hxAppPaths::join(appDir, QLatin1String(ResultDb::kFileName));
    // A missing or empty file is made; a file with content that cannot be used is no result
    // database the station may run on: every result would be lost.
    const bool holdsData = QFileInfo(database).size() > 0;
    m_detectDB = std::make_unique<DetectDataDB>(database, QLatin1String(ResultDb::kDriver));
    m_detectDB->setUnstoredRowLimit(config->unstoredRowsMax);
    QString databaseFault;
    // holdsData was taken before prepare, which may fill a new file and so make it look like one
    // with data.
    if (m_detectDB->prepare(&databaseFault) == DetectDataDB::Readiness::Unusable && holdsData) {
        addStartupFailure(tr("结果数据库 %1 无法使用：%2").arg(database, databaseFault));
    } else {
        m_detectDB->restoreUnstoredRows(hxAppPaths::join(appDir, QLatin1String(ResultDb::kUnstoredRowsFile)));
        // Only a settings failure can be waiting here, since a database failure takes the other
        // branch.
        if (!m_startupFailure.isEmpty())
            addLog(m_startupFailure, App::kSystemLog);
    }

    m_saveThread = new QThread(this);
    // Made without a parent, because Qt does not move an object that has one to another thread.
    m_saver = new QSaveResult;
    m_saver->moveToThread(m_saveThread);
    // These are direct calls, so they come before the thread starts; later work reaches the saver
    // through its event queue.
    m_saver->setRootPath(appDir);
    m_saver->setDetectDB(m_detectDB.get());
    // Qt still carries out deferred deletions as a thread finishes, so the saver is destroyed on
    // its own thread.
    connect(m_saveThread, &QThread::finished, m_saver, &QObject::deleteLater);
    connect(this, &WheelCtrl::operate, m_saver, &QSaveResult::doWork, Qt::QueuedConnection);
    connect(m_saver, &QSaveResult::resultReady, this, &WheelCtrl::handleResult);
    m_saveThread->start(QThread::InheritPriority);
}

WheelCtrl::~WheelCtrl()
{
    if (m_saveThread) {
        qCDebug(hxAppLog) << "delete saveResultThread";
        // Quit is queued behind the records already emitted, so the thread stores all of them.
        QMetaObject::invokeMethod(m_saver, [thread = m_saveThread] { thread->quit(); }, Qt::QueuedConnection);
        m_saveThread->wait();
        delete m_saveThread;
        m_saveThread = nullptr;
        qCDebug(hxAppLog) << "delete saveResultThread end";
    }
    // Every row has been handed to the database: what it did not take waits for the next start.
    if (m_detectDB)
        m_detectDB->saveUnstoredRows();
    // Records handed back after the wait: Qt drops their queued hand-backs with this object.
    for (Result2Ui *record : qAsConst(m_pending))
        QSaveResult::deleteRecord(record);
    m_pending.clear();
    m_modelManager.reset();
    m_detectDB.reset();
}

QString WheelCtrl::startupFailure() const
{
    return m_startupFailure;
}

void WheelCtrl::addStartupFailure(const QString &text)
{
    // One start can find both damaged settings and an unusable database; each then gets its own
    // line.
    m_startupFailure = m_startupFailure.isEmpty() ? text : m_startupFailure + QLatin1Char('\n') + text;
}

QString WheelCtrl::appDir()
{
    return m_rootPath;
}

ModelManager *WheelCtrl::modelManager()
{
    return m_modelManager.get();
}

QStringList WheelCtrl::modelNames()
{
    return m_modelManager->modelNames();
}

QStringList WheelCtrl::trainedModelNames()
{
    return m_modelManager->trainedModelNames();
}

void WheelCtrl::addLog(QString message, int type)
{
    const WarningRecord record{message, currentDateTimeText(QLatin1String(ResultDb::kTimeFormat)),
                               QString::number(type)};
    if (m_detectDB)
        m_detectDB->insertWarning(record);
}

void WheelCtrl::saveResult(Result2Ui *result)
{
    if (!result)
        return;
    // The caller's object is neither kept nor deleted here; what travels is the record made from
    // it.
    Result2Ui *record = QSaveResult::makeRecord(*result);
    m_pending.insert(record);
    emit operate(record);
}

DetectDataDB *WheelCtrl::detectDB()
{
    return m_detectDB.get();
}

IWheelModel *WheelCtrl::model(QString name)
{
    return m_modelManager->getModel(name);
}

QMap<QString, WheelModel *> *WheelCtrl::models()
{
    return m_modelManager->models();
}

QString WheelCtrl::userName()
{
    return m_userName.isEmpty() ? tr("未登录") : m_userName;
}

int WheelCtrl::userLevel()
{
    return m_userLevel;
}

void WheelCtrl::setUser(QString name, int level)
{
    m_userName = name;
    m_userLevel = level;
}

bool WheelCtrl::resetCounts()
{
    hxGlobalConfig *config = hxGlobalConfig::instance();
    config->totalCount = 0;
    config->ngCount = 0;
    return m_modelManager->resetCounts();
}

void WheelCtrl::handleResult(Result2Ui *result)
{
    if (!result)
        return;
    // Taken out of the set before deletion, or the destructor would delete the record again.
    m_pending.remove(result);
    QSaveResult::deleteRecord(result);
}
