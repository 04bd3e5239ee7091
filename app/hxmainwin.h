#pragma once

#include "algparamsnapshot.h"
#include "detectionruns.h"
#include "triggerrefusals.h"
#include "hxtranslators.h"
#include "statusfaults.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

namespace cv {
class Mat;
}
class hxImageCaliUI;
class hxSystemConfigUI;
class hxTcpServer;
class ICoreCtrl;
class IDesigner;
class IEngine;
class IUserCtrl;
class IWheelCtrl;
class ModelsView;
class ModuleLoadSteps;
class PictureArchive;
class QAction;
class QAlgParamDlg;
class QByteArray;
class QCamSettingDlg;
class QCloseEvent;
class QDebugDlg;
class QEvent;
class QJsonObject;
class QLabel;
class QMenu;
class QModelMgrDlg;
class QPixmapListBar;
class QTimerEvent;
class QWorkMgrCtrl;
class QWorkMgrUI;
class RoiImgViewer;
class ThumbnailCache;
class Ui_hxMainWin;
class WheelCtrl;
struct ArchiveFile;
struct LocateResult;
struct NQ_PROTOCOL_MESSAGE;
struct Result2Ui;

// The station's main window and the owner of everything the application shell makes: its
// constructor runs the whole start-up (form, language, sibling modules, tray and About box,
// calibration, detection view, tool bar, status bar, user module, data controller, pages,
// model table, timers, exposure file, title, message server); its destructor stops every
// thread that can call back before it deletes what those threads call. It also keeps the
// one-second status tick, the hiding into the tray and the re-translation of its texts.
// A missing required module ends the process during construction. GUI thread.
class hxMainWin : public QMainWindow
{
    Q_OBJECT

public:
    explicit hxMainWin(QWidget *parent = nullptr);
    ~hxMainWin() override;

    // The initial show: the window shown and raised, or kept hidden in the tray when the
    // settings ask to start in the background and a tray exists; then the tray icon shown.
    void showOnStart();
    // Shows and raises the main window, or hides it with every open page and the designer.
    void showMainWindow(bool show);
    // Brings the main window to the front: restored when minimised, shown when hidden, then
    // raised and activated, keeping a maximised window maximised.
    void raiseMainWindow();
    // Colours the start button for one flash period; nothing while a flash runs.
    void flashStartButton();
    // Shows the user-manager action for levels above 4 (administrators), hides it otherwise.
    void setUserManagerVisible(int level);

    // The run time of `seconds` as minutes and seconds, from an hour on with hours, from a
    // day on with days.
    QString formatRunTime(quint64 seconds) const;
    // The About window's rich text: product, description, web site, software and algorithm
    // versions and the date of the last update.
    static QString aboutText();

    // The message server's slots, connected by the server's start. Not declared as slots:
    // the form connects slots by name, and these names match none of its objects.
    void on_client_connected(QString client_name);
    void on_client_disconnected(QString client_name);
    void on_message_received(QString client_name, QSharedPointer<NQ_PROTOCOL_MESSAGE> pmsg);
    void on_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> pmsg);
    void on_data_recv_completed(QString client_name, QSharedPointer<NQ_PROTOCOL_MESSAGE> msg_ptr,
                                QSharedPointer<QByteArray> pData);

    // Line-control commands: what the line's control system sends and what it is sent.
    // Acts on one received body by its "cmd": "trigerCam" triggers (onTriggerCam),
    // "showWidget" brings the window to the front, "exitApp" quits (onQuitApplication);
    // "heartbit", "hideWidget", any other value and an empty body do nothing.
    void handleNetCommand(const QJsonObject &body);
    // "triggerAck" with the detection state and the time, to every bound client.
    void sendTriggerAck();
    // "algRlt" with the result and its picture as base64 JPEG (empty without a picture),
    // packed once and sent to every bound client.
    void sendAlgResult(const LocateResult &result);
    // The object of the JSON document in bytes; an empty object when they hold none.
    static QJsonObject bytesToJson(const QByteArray &bytes);
    // The indented JSON text of object.
    static QByteArray jsonToBytes(const QJsonObject &object);

signals:
    void sgTaskSendModels(int nIndex, QString strModel, double dDiameter, double dHeight);
    void sgTskSendDetectState(int nIndex, QString strModel, int IsDetect);
    void sgShowMsg(QString, bool);
    void sgCheckEnd();
    void sgTskSendCheck(int, int, QString);
    void sgModelStateChanged(QString);
    void sgModelLibSendInitDone();
    void sgStartDetect();
    void sgSendClearDislib();
    void sgSendDisLib(int nIndex, QString strModel);
    void sgSendDisLibDone();
    void sgSendReadOnlineLib();
    void sgShowChannelRes(QString);
    void sgShowImgState(QString);
    void sgGetImg();
    void sgShowMsgdlg(QString);
    void sgTickTsk();
    void sgFinish();
    void operate();
    void sgNetData(int, QVariantMap);
    void sgAutoExposure();
    // One line for the detection log; appended on the GUI thread whoever emits it.
    void sgShowDetectLog(QString strLog);

public slots:
    void onLogInOut(QString strName, int level, int state);
    void onActionClicked();
    void onButtonClicked();
    void onAutoExposure();
    void onSlotAddNewModel(QString strName);
    void onSlotDelOldModel(QString strName);
    void onTriggerCam();
    void onLanguageChange(QString strLanguage);
    // Window title, title label and tray tool tip from the configured system title.
    void setWindowTitleInfo();
    // Appends one line to the detection log, clearing it first once it has grown past its limit.
    void onShowDetectLog(QString strMsg);
    // A double click on the tray icon shows the window; other activations do nothing.
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    // Closes the main window for good, also when closing would otherwise hide it.
    void onQuitApplication();

protected slots:
    // The work order in use may have changed: the model list, the table, the count and the
    // notice of left-out models again.
    void onUpdateDefect();
    void onTcpConnet(QString str, bool bConnect);
    void onDetectStateRecv(int nIndex, int value);
    void onRecvTrigPara();
    void onReadDetectState(int nIndex, QString strModel);
    void onReadDetectStateASK();
    void onTrigRecv(int m_value);
    void onServerState(QString Addr, int port, bool m_state);
    void onShutDownComputer();
    void onShowImgState(QString str);
    void onGetImg();
    void onShowMsg(QString str);
    void modWorkMgr(QString str);
    void onPLCTrigerCam(int camID);

protected:
    // The status tick and the end of a start-button flash.
    void timerEvent(QTimerEvent *event) override;
    // Hides into the tray instead of closing while the settings ask for it; an accepted
    // close ends the host's event loop.
    void closeEvent(QCloseEvent *event) override;
    // Re-applies the form's texts after a language change.
    void changeEvent(QEvent *event) override;

private:
    // A start-up the station cannot go on from: the critical box with `text`, then the end of
    // the process with a critical line of it (the process-end seam does not return).
    void failStartup(const QString &text);
    // Start-up steps, in the order the constructor runs them.
    void switchLanguage(const QString &language);
    void initAboutWidget();
    void initTrayIcon();
    void initDetectionView();
    void connectActions();
    void initToolBar();
    void initStatusBar();
    void initPages();
    void initModelTable();
    // The model names of the work order in use (m_workModels), the table and the count label;
    // the detection log names each of them that recognition leaves out.
    void updateModelCount();
    // The model table's rows: the work order's models, with "NG" added when it is missing.
    QStringList tableModelList() const;
    // Reads "exposureTime" and "switch" of the exposure file; writes the default file and
    // returns false when there is none (or it is empty or unreadable).
    bool loadExposureConfig(const QString &appDir);
    void startTcpServer();

    // Switches detection on, 3 s after start-up.
    void autoStartDetection();
    // The status labels, the heartbeat and an episode of refused triggers that has ended, once a second.
    void statusTick();
    // The state label: the detection state and the faults that last (m_statusFaults).
    void refreshStateLabel();
    // Result rows that wait for the database: shown on the state label while they wait, and
    // one line in the detection log when they begin to.
    void watchUnstoredResults();
    void sendHeartbeat();

    // The core-control module's callbacks (its threads may call them).
    QVariant getAlgParams(int reserved);
    void onCoreImage(const QString &camera, QImage image);
    void onCoreResult(const QString &camera, const QVariantMap &result);

    // The windows shown over the main window, in the order hiding into the tray hides them;
    // null entries for pages not made.
    QList<QWidget *> pageWindows();

    // Main window actions, log-in and language (hxmainwinactions.cpp).
    // Re-parents `page` to the main window as a window of its own with `flags`, the station
    // icon, `title` unless it is null, and application-modal when `modal`. False, and nothing
    // done, for a page that was not made.
    bool preparePage(QWidget *page, const QString &title, Qt::WindowFlags flags, bool modal);
    // preparePage, then shows the page.
    void openPage(QWidget *page, const QString &title, Qt::WindowFlags flags, bool modal);
    // The box refusing an action while detection runs, then the start-button flash.
    void refuseWhileDetecting();
    // The box saying that a function of the missing user-login module is not enabled.
    void showNotEnabled();
    // The log-in dialog when nobody is logged in, otherwise the log-out question.
    void logInOrOut();
    // Starts the data-query program of the application directory, detached; a failure is logged.
    void startDataQuery();
    // The log-in action's text for the last reported log-in state, in the current language.
    void applyLogInText();
    bool m_userLoggedIn = false;  // as the user-login module last reported it

    std::unique_ptr<Ui_hxMainWin> ui;
    std::unique_ptr<ModelsView> m_modelsView;
    RoiImgViewer *m_imageView = nullptr;  // child of the live-image area
    QLabel *m_timeLabel = nullptr;        // children of the status bar
    QLabel *m_stateLabel = nullptr;
    QLabel *m_userLabel = nullptr;
    StatusFaults m_statusFaults;
    QSystemTrayIcon *m_trayIcon = nullptr;  // the tray objects are children of the window
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayShowAction = nullptr;
    QAction *m_trayQuitAction = nullptr;
    bool m_quitRequested = false;
    // The sibling modules and their holders; the pointers below are borrowed from it.
    std::unique_ptr<ModuleLoadSteps> m_moduleSteps;
    ICoreCtrl *m_coreCtrl = nullptr;
    std::unique_ptr<WheelCtrl> m_wheelCtrl;
    std::unique_ptr<QWorkMgrUI> m_workMgrUI;
    std::unique_ptr<QWorkMgrCtrl> m_workMgrCtrl;
    // Assigned in place only: the core-control module reads it through its address.
    QStringList m_workModels;
    std::unique_ptr<QModelMgrDlg> m_modelMgrDlg;
    std::unique_ptr<QDebugDlg> m_debugDlg;
    QWidget m_aboutWidget;
    QPixmapListBar *m_historyBar = nullptr;  // a tab of the tab area
    // The result panel's model pictures, scaled to the side they were made for; made again
    // when the picture label's side changes.
    std::unique_ptr<ThumbnailCache> m_modelPictures;
    int m_modelPictureSide = 0;
    std::unique_ptr<hxSystemConfigUI> m_sysConfigUI;
    std::unique_ptr<QCamSettingDlg> m_camSettingDlg;
    std::unique_ptr<hxImageCaliUI> m_imageCaliUI;
    std::unique_ptr<QAlgParamDlg> m_algParamDlg;
    IUserCtrl *m_userCtrl = nullptr;
    hxTranslators m_translators;
    int m_statusTimerId = 0;
    quint64 m_tickCount = 0;
    int m_flashTimerId = 0;
    QString m_appDir;
    int m_exposureIndex = 0;
    QString m_firstCamera;
    QList<int> m_exposureTimes;
    bool m_exposureSwitch = false;
    IEngine *m_engine = nullptr;
    IDesigner *m_designer = nullptr;
    QSharedPointer<hxTcpServer> m_tcpServer;

    // The road of one detection: recognition, positioning, result display, picture archive.
public:
    // The recognition map as a new record, owned by the caller: "modeName", "minDis",
    // "score", "diameter", "thickness", "runTime" and "pixResult"; a missing key reads as an
    // empty text, 0 or a null picture (so no "minDis" gives 0). GUI thread (pixmaps).
    static Result2Ui *parseRecognitionResult(const QVariantMap &recognition);
    // The picture as the positioning engine takes it, in the picture's own layout: Indexed8 and
    // Grayscale8 as CV_8UC1 (the bytes as they are), RGB32, ARGB32 and ARGB32_Premultiplied as
    // CV_8UC4 (B, G, R, A), RGB888 as CV_8UC3 in BGR order; any other format, or a null
    // picture, gives an empty matrix. Always pixels of its own, so the engine may keep them.
    static cv::Mat qImageToMat(const QImage &image);
    // The data controller the pages are given; null before start-up has made it.
    IWheelCtrl *wheelCtrl() const;

private:
    // Start-up: the archive's sweep, the runs hold the library, the first parameter map, and
    // once a second the map again and the runs' time-out.
    void initDetection();
    // Shutdown, after the modules stopped: the picture savers finish and the library is let go.
    void stopDetection();
    // Builds the parameter map the core-control module gets next from the settings as they are.
    void refreshAlgParams();
    // The model table and the model-count label from m_workModels.
    void refreshModelTable();
    // Queues `call` to the window's thread and returns true when called on another thread; on
    // the window's thread returns false and leaves the call to the caller.
    bool handedToGuiThread(std::function<void()> call);
    // The engine's positioning map (its thread may call it): the panel, then handleLocateResult.
    void onLocateResult(QVariantMap map);
    // Files the positioning picture, stores the row, sends "algRlt" and logs the line.
    void handleLocateResult(LocateResult &result);
    // The result panel, the counters, the model's detection count and the history strip.
    void showRecognitionResult(Result2Ui *result);
    // Files the camera and result pictures as the picture switches say.
    void saveRecognitionImages(Result2Ui *result);
    // Removes the half-written pictures a killed station left in the archive's newest day.
    void sweepPictureArchive();
    // Writes the picture on a saver thread of its own; returns at once.
    void saveImageAsync(QPixmap picture, QString dir, QString fileName);
    // saveImageAsync when the file lies inside the archive (logged otherwise).
    void fileIntoArchive(const PictureArchive &archive, const ArchiveFile &file, const QPixmap &picture);
    // The exposure of the first camera, as the core-control module reports it; 0 without it.
    int firstCameraExposure();
    // Files a positioning picture whatever the switches say, without recording where.
    void saveValueImagesOld(QImage picture, QString name);

    DetectionRuns m_detectionRuns{m_workModels};
    AlgParamSnapshot m_algParams;
    // Triggers the core-control module refused; the status tick tells them to the detection log.
    TriggerRefusals m_triggerRefusals;
    QTimer m_detectionTimer;
    QList<QPointer<QThread>> m_pictureSavers;  // those still running are waited for at shutdown
};
