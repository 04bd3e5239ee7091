#include "hxmainwin.h"

#include "appconstants.h"
#include "dbrecords.h"
#include "detectdatadb.h"
#include "hxapplog.h"
#include "hxapppaths.h"
#include "hxfileutils.h"
#include "hxglobalconfig.h"
#include "hxheadlessdialogs.h"
#include "hximagecaliui.h"
#include "hxsystemconfigui.h"
#include "hxprocessend.h"
#include "hxviewerconstants.h"
#include "languagesetting.h"
#include "modellibconstants.h"
#include "moduleloadsteps.h"
#include "modelsview.h"
#include "qalgparamdlg.h"
#include "qcamsettingdlg.h"
#include "qdebugdlg.h"
#include "qmodelmgrdlg.h"
#include "qpixmaplistbar.h"
#include "qworkmgrctrl.h"
#include "qworkmgrui.h"
#include "roiimgviewer.h"
#include "thumbnailcache.h"
#include "trayavailability.h"
#include "ui_hxmainwin.h"
#include "wheelctrl.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMetaType>
#include <QStatusBar>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>

namespace {

const char kLanguageFolder[] = "language";
const char kToolsIcon[] = ":/ToolBarPic/ToolButon";
const char kHelpIcon[] = ":/ToolBarPic/ToolBarpic/help.png";
const char kDetectionViewName[] = "Imageview";

// The status bar's labels: bold, 12 pixels.
constexpr int kStatusFontPixels = 12;
constexpr int kTimeLabelMinHeight = 40;
constexpr int kStatusLabelMinWidth = 200;
// The state label: the detection state, then the faults that last, each after this separator;
// its background while detection runs, while it is stopped, and while a fault lasts.
const char kStatusSeparator[] = "  |  ";
const char kRunningColour[] = "green";
const char kStoppedColour[] = "red";
const char kFaultColour[] = "orange";

// The failure boxes of start-up come through these: they cannot be answered on the
// offscreen platform, and the process ends after them without running any destructor.
IOperatorDialogs &startupDialogs()
{
    static hxHeadlessDialogs dialogs;
    return dialogs;
}

IProcessEnd &startupProcessEnd()
{
    static hxProcessEnd processEnd;
    return processEnd;
}

} // namespace

hxMainWin::hxMainWin(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui_hxMainWin>())
{
    ui->setupUi(this);
    switchLanguage(LanguageSetting::read());
    // Qt posts the language change (to the window's platform window once it has one):
    // delivered now, the form's texts are translated before the later steps write the title
    // and the model count, which it would otherwise reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    setWindowIcon(QIcon(QString::fromLatin1(hxViewer::kStationIcon)));
    qRegisterMetaType<TimeStruct>("TimeStruct");

    ModuleLoadSteps::CoreCallbacks callbacks;
    callbacks.parameters = [this](int reserved) { return getAlgParams(reserved); };
    callbacks.result = [this](const QString &camera, const QVariantMap &result) { onCoreResult(camera, result); };
    callbacks.image = [this](const QString &camera, QImage image) { onCoreImage(camera, std::move(image)); };
    m_moduleSteps = std::make_unique<ModuleLoadSteps>(std::move(callbacks), this, startupDialogs(),
                                                      startupProcessEnd());
    // A failed step has shown its box and ended the process; nothing after it may run.
    if (!(m_moduleSteps->loadCoreCtrl() && m_moduleSteps->loadEngine()))
        return;
    m_coreCtrl = m_moduleSteps->coreCtrl();
    m_firstCamera = m_moduleSteps->firstCamera();
    m_engine = m_moduleSteps->engine();
    m_designer = m_moduleSteps->designer();

    initAboutWidget();
    initTrayIcon();
    hxGlobalConfig::instance()->readStandParam();
    initDetectionView();
    connectActions();
    initToolBar();
    initStatusBar();
    m_moduleSteps->loadUserModule();
    m_userCtrl = m_moduleSteps->userCtrl();

    const QString appDir = hxAppPaths::appDir();
    // Loads the model library and the settings file: settings read before this hold their defaults.
    m_wheelCtrl = std::make_unique<WheelCtrl>(appDir);
    if (!m_wheelCtrl->startupFailure().isEmpty()) {
        failStartup(m_wheelCtrl->startupFailure());
        return;
    }
    initPages();
    updateModelCount();

    connect(this, SIGNAL(sgShowMsg(QString, bool)), this, SLOT(onTcpConnet(QString, bool)));
    connect(this, SIGNAL(sgShowImgState(QString)), this, SLOT(onShowImgState(QString)));
    connect(this, SIGNAL(sgGetImg()), this, SLOT(onGetImg()));
    connect(this, SIGNAL(sgShowMsgdlg(QString)), this, SLOT(onShowMsg(QString)));
    // The window is the timer's context: a window deleted before it fires takes it along. A
    // precise timer: a coarse one may fire up to 5 % early.
    QTimer::singleShot(App::kAutoStartDelayMs, Qt::PreciseTimer, this, [this] { autoStartDetection(); });

    initModelTable();
    m_statusTimerId = startTimer(App::kStatusTickMs, Qt::CoarseTimer);
    connect(this, SIGNAL(sgAutoExposure()), this, SLOT(onAutoExposure()));
    loadExposureConfig(appDir);
    m_appDir = appDir;
    initDetection();
    connect(this, SIGNAL(sgShowDetectLog(QString)), this, SLOT(onShowDetectLog(QString)));
    setWindowTitleInfo();
    startTcpServer();
}

hxMainWin::~hxMainWin()
{
    // No command of the line may reach the window while it is taken down.
    m_tcpServer.reset();
    if (m_statusTimerId)
        killTimer(m_statusTimerId);
    if (m_flashTimerId)
        killTimer(m_flashTimerId);
    m_translators.removeAll();
    if (m_moduleSteps) {
        m_moduleSteps->deleteUserCtrl();
        m_userCtrl = nullptr;
        // Every module thread that can call the station ends here, before anything it calls
        // goes: the core-control worker is joined, the designer and the engine deleted.
        m_moduleSteps->stopModules();
        m_engine = nullptr;
        m_designer = nullptr;
    }
    stopDetection();
    // Joins its trainings, which use the model library.
    m_modelMgrDlg.reset();
    delete m_timeLabel;
    delete m_stateLabel;
    delete m_userLabel;
    // Stores every result already handed over before the library and database go.
    m_wheelCtrl.reset();
    m_workMgrCtrl.reset();
    m_workMgrUI.reset();
    m_algParamDlg.reset();
    m_debugDlg.reset();
    m_sysConfigUI.reset();
    m_camSettingDlg.reset();
    delete m_imageView;
    delete m_historyBar;
    m_imageCaliUI.reset();
    m_modelsView.reset();
    // Last, the core-control instance and the modules' files: what the pages kept of them is gone.
    m_moduleSteps.reset();
    m_coreCtrl = nullptr;
}

void hxMainWin::failStartup(const QString &text)
{
    startupDialogs().showMessage(this, IOperatorDialogs::MessageKind::Critical, tr("提示"), text);
    startupProcessEnd().endProcess(text);
}

void hxMainWin::switchLanguage(const QString &language)
{
    m_translators.switchLanguage(hxAppPaths::path(QLatin1String(kLanguageFolder)), language);
}

void hxMainWin::initDetectionView()
{
    auto *layout = new QGridLayout(ui->cam_win_1);
    m_imageView = new RoiImgViewer(ui->cam_win_1);
    m_imageView->setObjectName(QLatin1String(kDetectionViewName));
    layout->addWidget(m_imageView);
    ui->cam_win_1->setLayout(layout);
}

void hxMainWin::connectActions()
{
    for (QAction *action : {ui->action_userManager, ui->action_Login, ui->action_about, ui->action_setting_ip,
                            ui->action_cali_raster, ui->action_setting_ban, ui->action_debug,
                            ui->action_connect_mode, ui->action_checkdata, ui->action_modelmgr,
                            ui->action_designer, ui->action_ImageCali, ui->actionalgo, ui->actionSystemSeting,
                            ui->actioncamSetting})
        connect(action, SIGNAL(triggered()), this, SLOT(onActionClicked()));
    connect(ui->btn_start_detect, SIGNAL(clicked()), this, SLOT(onButtonClicked()));
    // Shown by the log-in of a user above operator level.
    ui->action_userManager->setVisible(false);
}

void hxMainWin::initToolBar()
{
    const auto addMenuButton = [this](const char *icon, const QString &text, const QList<QAction *> &actions) {
        auto *menu = new QMenu(this);
        menu->addActions(actions);
        auto *button = new QToolButton(this);
        button->setMenu(menu);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setText(text);
        button->setToolTip(text);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        ui->mainToolBar->addWidget(button);
    };
    addMenuButton(kToolsIcon, tr("工具"),
                  {ui->actioncamSetting, ui->actionSystemSeting, ui->action_ImageCali, ui->actionalgo,
                   ui->action_debug});
    addMenuButton(kHelpIcon, tr("帮助"), {ui->action_about});
    ui->mainToolBar->addSeparator();
}

void hxMainWin::initStatusBar()
{
    m_timeLabel = new QLabel(tr("系统时间"));
    m_stateLabel = new QLabel(tr("检测状态"));
    m_userLabel = new QLabel(tr("用户:"));
    QFont font;
    font.setBold(true);
    font.setPixelSize(kStatusFontPixels);
    for (QLabel *label : {m_timeLabel, m_stateLabel, m_userLabel}) {
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    m_timeLabel->setMinimumHeight(kTimeLabelMinHeight);
    m_timeLabel->setMinimumWidth(kStatusLabelMinWidth);
    m_stateLabel->setMinimumWidth(kStatusLabelMinWidth);
    ui->statusBar->addWidget(m_stateLabel, 1);
    ui->statusBar->addWidget(m_userLabel, 1);
    ui->statusBar->addPermanentWidget(m_timeLabel, 0);
}

void hxMainWin::initPages()
{
    m_workMgrCtrl = std::make_unique<QWorkMgrCtrl>(m_wheelCtrl.get());
    m_workMgrCtrl->loadWorkOrders();
    // Every hub comes out NG while the work order is lost: the operator learns it once the
    // station runs, without holding up its start.
    const QString workOrderNotice = m_workMgrCtrl->damageNotice();
    if (!workOrderNotice.isEmpty())
        QTimer::singleShot(0, this, [this, workOrderNotice] {
            startupDialogs().showMessage(this, IOperatorDialogs::MessageKind::Warning, tr("提示"), workOrderNotice);
        });
    m_workMgrUI = std::make_unique<QWorkMgrUI>(m_workMgrCtrl.get(), m_wheelCtrl.get());
    m_workMgrUI->init();
    connect(m_workMgrUI.get(), SIGNAL(sgUpdatedefect()), this, SLOT(onUpdateDefect()));

    m_modelMgrDlg = std::make_unique<QModelMgrDlg>(m_wheelCtrl.get(), nullptr);
    connect(m_modelMgrDlg.get(), SIGNAL(sgModifyModel(QString)), this, SLOT(modWorkMgr(QString)));
    connect(m_modelMgrDlg.get(), SIGNAL(sgUpdatedefect()), this, SLOT(onUpdateDefect()));
    connect(m_modelMgrDlg.get(), SIGNAL(sgAddNewModel(QString)), this, SLOT(onSlotAddNewModel(QString)));
    connect(m_modelMgrDlg.get(), SIGNAL(sgDelOldModel(QString)), this, SLOT(onSlotDelOldModel(QString)));

    m_debugDlg = std::make_unique<QDebugDlg>();
    m_debugDlg->setWheelCtrl(m_wheelCtrl.get());
    connect(m_debugDlg.get(), SIGNAL(sgTriggerCam()), this, SLOT(onTriggerCam()));
    m_sysConfigUI = std::make_unique<hxSystemConfigUI>();
    m_camSettingDlg = std::make_unique<QCamSettingDlg>();
    m_camSettingDlg->setCoreCtrl(m_coreCtrl);

    m_historyBar = new QPixmapListBar(ui->nq_main_tabWidget);
    ui->nq_main_tabWidget->insertTab(0, m_historyBar, tr("历史"));
    ui->nq_main_tabWidget->setCurrentIndex(0);

    m_imageCaliUI = std::make_unique<hxImageCaliUI>();
    m_algParamDlg = std::make_unique<QAlgParamDlg>();
    connect(m_sysConfigUI.get(), SIGNAL(sgUpdateInfo()), this, SLOT(setWindowTitleInfo()));
    connect(m_sysConfigUI.get(), SIGNAL(sgLanguageChange(QString)), this, SLOT(onLanguageChange(QString)));
}

void hxMainWin::initModelTable()
{
    m_modelsView = std::make_unique<ModelsView>(ui->tableview_checkstate, m_wheelCtrl->models());
    m_modelsView->setCheckable(false);
    connect(m_wheelCtrl.get(), SIGNAL(sgModelChanged()), m_modelsView.get(), SLOT(updateModels()));
    m_modelsView->setModelList(tableModelList());
}

QStringList hxMainWin::tableModelList() const
{
    QStringList names = m_workModels;
    const QString noModel = QString::fromLatin1(ModelLib::kNoModelName);
    if (!names.contains(noModel, Qt::CaseSensitive))
        names.append(noModel);
    return names;
}

QList<QWidget *> hxMainWin::pageWindows()
{
    return {m_algParamDlg.get(), m_debugDlg.get(), m_modelMgrDlg.get(), m_camSettingDlg.get(),
            m_sysConfigUI.get(), m_workMgrUI.get(), &m_aboutWidget, m_imageCaliUI.get()};
}

void hxMainWin::autoStartDetection()
{
    ui->btn_start_detect->setText(tr("停止检测"));
    hxGlobalConfig::instance()->runState = true;
}

void hxMainWin::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_statusTimerId) {
        if (m_flashTimerId && event->timerId() == m_flashTimerId) {
            ui->btn_start_detect->setStyleSheet(QString());
            killTimer(m_flashTimerId);
            m_flashTimerId = 0;
        }
        return;
    }
    statusTick();
}

void hxMainWin::statusTick()
{
    ++m_tickCount;
    if (m_timeLabel) {
        m_timeLabel->setText(QStringLiteral("%1  %2 %3")
                                 .arg(currentDateTimeText(QStringLiteral("yyyy-MM-dd hh:mm:ss")), tr("运行时长:"),
                                      formatRunTime(m_tickCount)));
        m_timeLabel->setStyleSheet(QStringLiteral("font: 14px;"));
    }
    watchUnstoredResults();
    refreshStateLabel();
    if (m_userLabel) {
        m_userLabel->setText(m_wheelCtrl->userName());
        m_userLabel->setStyleSheet(QStringLiteral("font: 14px;"));
    }
    if (const int refused = m_triggerRefusals.tick())
        emit sgShowDetectLog(tr("相机模块拒绝了%1次触发（等待的拍照任务已满或相机未运行），这些工件没有检测结果")
                                 .arg(refused));
    sendHeartbeat();
}

void hxMainWin::watchUnstoredResults()
{
    const DetectDataDB *database = m_wheelCtrl ? m_wheelCtrl->detectDB() : nullptr;
    const int waiting = database ? database->unstoredRowCount() : 0;
    const int dropped = database ? database->droppedRowCount() : 0;
    if (waiting == 0) {
        m_statusFaults.clear(StatusFaults::Source::UnstoredResults);
    } else if (m_statusFaults.raise(StatusFaults::Source::UnstoredResults, tr("%1 条结果未存入数据库").arg(waiting))) {
        emit sgShowDetectLog(tr("结果未能存入数据库，%1 条等待自动重试").arg(waiting));
    }
    // The queue was full: these results are lost for good.
    if (dropped == 0) {
        m_statusFaults.clear(StatusFaults::Source::DroppedResults);
    } else if (m_statusFaults.raise(StatusFaults::Source::DroppedResults, tr("%1 条结果已丢弃").arg(dropped))) {
        emit sgShowDetectLog(tr("等待存入数据库的结果已满，最早的结果被丢弃"));
    }
}

void hxMainWin::refreshStateLabel()
{
    if (!m_stateLabel)
        return;
    const bool running = hxGlobalConfig::instance()->runState;
    const QStringList faults = m_statusFaults.texts();
    m_stateLabel->setText((QStringList{running ? tr("检测中...") : tr("已停止检测...")} + faults)
                              .join(QLatin1String(kStatusSeparator)));
    const char *colour = !faults.isEmpty() ? kFaultColour : running ? kRunningColour : kStoppedColour;
    m_stateLabel->setStyleSheet(QStringLiteral("font: bold 14px;background-color: %1;").arg(QLatin1String(colour)));
}

void hxMainWin::closeEvent(QCloseEvent *event)
{
    if (hxGlobalConfig::instance()->runBackClosing && !m_quitRequested) {
        if (TrayAvailability::isAvailable()) {
            showMainWindow(false);
            event->ignore();
            return;
        }
        qCWarning(hxAppLog) << "no system tray to hide the station in: the close ends it";
    }
    event->accept();
    // The host keeps running when its last window closes (hidden pages count as closed),
    // so the station ends its event loop itself.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void hxMainWin::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        applyLogInText();
    }
}
