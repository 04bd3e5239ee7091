// The road of one detection in the main window: detection on and off, the trigger, the
// core-control module's callbacks, positioning and its result, and the work order's models.
#include "hxmainwin.h"

#include "appconstants.h"
#include "detectdatadb.h"
#include "exposureconfig.h"
#include "hxapplog.h"
#include "hxapppaths.h"
#include "hxclock.h"
#include "hxfileutils.h"
#include "hxglobalconfig.h"
#include "hxglobaldata.h"
#include "icorectrl.h"
#include "iengine.h"
#include "ioperatordialogs.h"
#include "itaskmanager.h"
#include "itaskroot.h"
#include "leftoutmodels.h"
#include "locatemap.h"
#include "moduledata.h"
#include "modelsview.h"
#include "qalgparamdlg.h"
#include "operatordialogs.h"
#include "qcamsettingdlg.h"
#include "qdebugdlg.h"
#include "picturearchive.h"
#include "qworkmgrctrl.h"
#include "resultrecords.h"
#include "roiimgviewer.h"
#include "ui_hxmainwin.h"
#include "wheelctrl.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

constexpr quint64 kSecondsPerMinute = 60;
constexpr quint64 kSecondsPerHour = 3600;
constexpr quint64 kSecondsPerDay = 86400;

// The keys of the core-control module's result map.
const char kSourcePicture[] = "srcImage";
const char kRecognition[] = "result";

// Numbers in the panel and the detection log: six significant digits, as printf's %g.
QString general(double value)
{
    return QString::number(value, 'g', 6);
}

// The detection log's line for a camera that gave no picture; `fault`: why, as the module said.
QString cameraFaultLine(const QString &camera, const QString &fault)
{
    return hxMainWin::tr("%1 相机 %2 故障：%3")
        .arg(currentDateTimeText(QStringLiteral("hh:mm:ss")), camera,
             fault.isEmpty() ? hxMainWin::tr("未取到图像") : fault);
}

} // namespace

void hxMainWin::updateModelCount()
{
    const QStringList models = m_workMgrCtrl->currentModels();
    // Called before the log's signal is connected at start-up.
    for (const QString &line : LeftOutModels::noticeLines(*m_wheelCtrl->models(), models))
        onShowDetectLog(line);
    // While the core-control module reads the list, the new one waits for the end of its run.
    if (m_detectionRuns.assign(models))
        refreshModelTable();
}

void hxMainWin::refreshModelTable()
{
    if (m_modelsView)
        m_modelsView->setModelList(tableModelList());
    // Less the library's own "NG" entry, which counts among the trained models.
    ui->main_showWorkLabel->setText(QStringLiteral("%1:%2(%3)")
                                        .arg(tr("正在检测型号数"))
                                        .arg(m_workModels.size())
                                        .arg(m_wheelCtrl->trainedModelNames().size() - 1));
}

void hxMainWin::onUpdateDefect()
{
    updateModelCount();
}

QString hxMainWin::formatRunTime(quint64 seconds) const
{
    const quint64 minutes = seconds / kSecondsPerMinute;
    const QString secondsText = QString::number(seconds % kSecondsPerMinute) + tr("秒");
    if (minutes < 60)
        return QString::number(minutes) + tr("分") + secondsText;
    const quint64 hours = seconds / kSecondsPerHour;
    const QString minutesText = QString::number(minutes % 60) + tr("分") + secondsText;
    if (hours < 24)
        return QString::number(hours) + tr("时") + minutesText;
    return QString::number(seconds / kSecondsPerDay) + tr("天") + QString::number(hours % 24) + tr("时") + minutesText;
}

bool hxMainWin::loadExposureConfig(const QString &appDir)
{
    ExposureConfig config;
    const bool loaded = ExposureConfig::load(hxAppPaths::join(appDir, QLatin1String(App::kExposureFile)), &config);
    m_exposureTimes.append(config.times);
    m_exposureSwitch = config.switchOn;
    return loaded;
}

void hxMainWin::initDetection()
{
    sweepPictureArchive();
    m_detectionRuns.setLibrary(m_wheelCtrl->modelManager());
    refreshAlgParams();
    connect(m_algParamDlg.get(), &QAlgParamDlg::sgParamChange, this, &hxMainWin::refreshAlgParams);
    // Settings changed on a page without a signal of its own (the work order's switches) reach
    // the map within a second also for the module's own triggers, which pass no software
    // trigger here.
    m_detectionTimer.setInterval(App::kDetectionCheckMs);
    connect(&m_detectionTimer, &QTimer::timeout, this, [this] {
        refreshAlgParams();
        if (m_detectionRuns.expire())
            refreshModelTable();
    });
    m_detectionTimer.start();
}

void hxMainWin::stopDetection()
{
    m_detectionTimer.stop();
    // Every picture handed over is written before the station goes.
    for (const QPointer<QThread> &saver : qAsConst(m_pictureSavers)) {
        if (saver)
            saver->wait();
    }
    m_detectionRuns.setLibrary(nullptr);
}

void hxMainWin::refreshAlgParams()
{
    m_algParams.update(AlgParamSnapshot::build(*hxGlobalConfig::instance(), m_appDir,
                                               m_wheelCtrl ? m_wheelCtrl->models() : nullptr,
                                               m_wheelCtrl ? &m_workModels : nullptr));
}

bool hxMainWin::handedToGuiThread(std::function<void()> call)
{
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void hxMainWin::onButtonClicked()
{
    const QString name = sender() ? sender()->objectName() : QString();
    hxGlobalConfig *config = hxGlobalConfig::instance();
    if (name == QLatin1String("btn_start_detect")) {
        if (config->runState) {
            ui->btn_start_detect->setText(tr("开始检测"));
            m_wheelCtrl->addLog(tr("按下了停止检测按钮，检测功能关闭"), App::kSystemLog);
            config->detectStarted = false;
        } else {
            ui->btn_start_detect->setText(tr("停止检测"));
            m_wheelCtrl->addLog(tr("按下了开始检测按钮，检测功能开启"), App::kSystemLog);
            config->detectStarted = true;
        }
        config->runState = !config->runState;
    } else if (name == QLatin1String("btn_clear_data")) {
        IOperatorDialogs::Question question;
        question.kind = IOperatorDialogs::MessageKind::Warning;
        question.title = tr("提示");
        question.text = tr("将清空所有数据");
        question.withCancel = true;
        question.okText = tr("确定");
        question.cancelText = tr("取消");
        if (OperatorDialogs::instance().ask(this, question))
            m_wheelCtrl->addLog(hxGlobalData::instance()->userName + QLatin1Char(':') + tr("按下了清零按钮，数据全部清零"),
                                App::kOperatorLog);
    }
}

void hxMainWin::onAutoExposure()
{
    if (m_exposureIndex >= 0) {
        if (m_exposureIndex >= m_exposureTimes.size())
            return;
        int exposure = m_exposureTimes.at(m_exposureIndex);
        qCDebug(hxAppLog) << "exp:" << exposure;
        if (m_coreCtrl)
            m_coreCtrl->setExposure(m_firstCamera, &exposure);
    }
    onTriggerCam();
}

void hxMainWin::onTriggerCam()
{
    if (!hxGlobalConfig::instance()->runState) {
        emit sgShowDetectLog(QStringLiteral("当前为停止检测状态,请按下开始检测再触发相机拍照"));
        return;
    }
    // The pictures of this trigger are recognised with the settings of this moment.
    refreshAlgParams();
    // A refused trigger (too many waiting, or a camera not running) gives no result.
    if (m_coreCtrl && !m_coreCtrl->triggerCameras(m_coreCtrl->cameraList()))
        m_triggerRefusals.refused();
    sendTriggerAck();
}

QVariant hxMainWin::getAlgParams(int reserved)
{
    Q_UNUSED(reserved)
    emit sgShowImgState(tr("获得图像,正在计算中..."));
    emit sgGetImg();
    // From here until its result has been handled the module reads the library and the list.
    m_detectionRuns.begin();
    return m_algParams.current();
}

void hxMainWin::onCoreImage(const QString &camera, QImage image)
{
    Q_UNUSED(camera)
    if (handedToGuiThread([this, frame = ModuleData::ownedCopy(image)] { onCoreImage(QString(), frame); }))
        return;
    if (image.isNull())
        return;
    if (m_imageView) {
        // A view without a size yet gives no scale; the picture is shown all the same.
        if (const std::optional<double> scale = m_imageView->fitScale(image.size()))
            m_imageView->setViewScale(*scale);
        m_imageView->setImg(image);
    }
    if (m_camSettingDlg && !m_camSettingDlg->isHidden())
        m_camSettingDlg->setImage(image);
}

void hxMainWin::onCoreResult(const QString &camera, const QVariantMap &result)
{
    const auto handOver = [this, name = ModuleData::ownedCopy(QVariant(camera)).toString(),
                           copy = ModuleData::ownedCopy(result)] { onCoreResult(name, copy); };
    if (handedToGuiThread(handOver))
        return;
    const QImage image = result.value(QLatin1String(kSourcePicture)).value<QImage>();
    // The result goes its usual way; the operator learns that the camera gave no picture.
    if (image.isNull())
        emit sgShowDetectLog(cameraFaultLine(camera, result.value(QLatin1String(kCoreResultFault)).toString()));
    const std::unique_ptr<Result2Ui> record(parseRecognitionResult(result.value(QLatin1String(kRecognition)).toMap()));
    record->pixSource = QPixmap::fromImage(image);

    if (record->modeName.isEmpty()) {
        ui->main_value_Result->setText(QStringLiteral("没有找到相关task"));
        for (QLabel *label : {ui->main_label_angle, ui->main_value_DetectTime, ui->main_value_Score})
            label->setText(QStringLiteral("-"));
        LocateResult noModel;
        noModel.score = 0;
        noModel.angle = App::kNotFoundAngle;
        noModel.image = record->pixSource;
        noModel.message = QStringLiteral("no task");
        noModel.resultType = LocateNoModel;
        handleLocateResult(noModel);
    } else {
        ui->main_value_Result->setText(QStringLiteral("定位中"));
        // The positioning task bears the model's name.
        if (m_engine)
            m_engine->runTask(qImageToMat(image), record->modeName,
                              [this](QVariantMap map) { onLocateResult(std::move(map)); });
    }
    emit sgShowImgState(tr("显示识别结果"));
    showRecognitionResult(record.get());
    if (m_debugDlg)
        m_debugDlg->showResult(record.get());
    saveRecognitionImages(record.get());
    m_wheelCtrl->saveResult(record.get());
    // A result without a picture had no parameter request, so it ends no run.
    if (!image.isNull() && m_detectionRuns.end())
        refreshModelTable();
}

Result2Ui *hxMainWin::parseRecognitionResult(const QVariantMap &recognition)
{
    auto *record = new Result2Ui;
    record->modeName = recognition.value(QStringLiteral("modeName")).toString();
    record->minDis = recognition.value(QStringLiteral("minDis")).toDouble();
    record->score = recognition.value(QStringLiteral("score")).toDouble();
    record->diameter = recognition.value(QStringLiteral("diameter")).toDouble();
    record->thickness = recognition.value(QStringLiteral("thickness")).toDouble();
    record->pixResult = QPixmap::fromImage(recognition.value(QStringLiteral("pixResult")).value<QImage>());
    record->runTime = recognition.value(QStringLiteral("runTime")).toDouble();
    return record;
}

cv::Mat hxMainWin::qImageToMat(const QImage &image)
{
    const auto rows = [&image](int type) {
        return cv::Mat(image.height(), image.width(), type, const_cast<uchar *>(image.constBits()),
                       static_cast<size_t>(image.bytesPerLine()));
    };
    switch (image.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return rows(CV_8UC1).clone();
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return rows(CV_8UC4).clone();
    case QImage::Format_RGB888: {
        cv::Mat bgr;
        cv::cvtColor(rows(CV_8UC3), bgr, cv::COLOR_RGB2BGR);
        return bgr;
    }
    default:
        // The engine reports the empty picture as its own error.
        return cv::Mat();
    }
}

IWheelCtrl *hxMainWin::wheelCtrl() const
{
    return m_wheelCtrl.get();
}

void hxMainWin::onLocateResult(QVariantMap map)
{
    if (handedToGuiThread([this, copy = ModuleData::ownedCopy(map)] { onLocateResult(copy); }))
        return;
    LocateResult record = LocateMap::toRecord(map, LocateMap::fromSettings());
    if (record.resultType == LocateNotCalibrated || record.resultType == LocateNoTask) {
        ui->main_value_Result->setText(record.resultType == LocateNotCalibrated ? QStringLiteral("该型号未标定")
                                                                                : QStringLiteral("没有找到相关task"));
        ui->main_value_Result->setStyleSheet(QStringLiteral("background-color: rgb(255, 212, 83);"));
        for (QLabel *label : {ui->main_label_angle, ui->main_value_Center_point, ui->main_value_DetectTime,
                              ui->main_value_Score})
            label->setText(QStringLiteral("-"));
        handleLocateResult(record);
        return;
    }
    ui->main_label_angle->setText(general(record.angle));
    if (record.resultType == LocateFound) {
        ui->main_value_Result->setStyleSheet(QStringLiteral("background-color: rgb(0, 250, 0);"));
        ui->main_value_Result->setText(QStringLiteral("定位成功"));
        // The panel shows pixels; the record, the row and the message carry the calibrated centre.
        ui->main_value_Center_point->setText(
            QStringLiteral("(%1,%2)").arg(general(record.centerPix.x()), general(record.centerPix.y())));
    } else {
        ui->main_value_Result->setStyleSheet(QStringLiteral("background-color: rgb(250, 0, 0);"));
        ui->main_value_Result->setText(QStringLiteral("找不到气门芯"));
        ui->main_value_Center_point->setText(QStringLiteral("-"));
    }
    ui->main_value_Score->setText(general(record.score));
    handleLocateResult(record);
    ui->main_value_DetectTime->setText(general(record.taskTime) + QLatin1Char('s'));
    if (m_imageView && !record.image.isNull())
        m_imageView->setImg(record.image.toImage());
}

void hxMainWin::handleLocateResult(LocateResult &result)
{
    hxGlobalConfig *config = hxGlobalConfig::instance();
    const PictureArchive archive(PictureArchive::settleRoot(), hxClock::now());
    const ArchiveFile file = archive.positioningPicture(result.name);
    // Recorded also when the switch leaves the picture unwritten.
    result.imagePath = file.path();
    if (PictureArchive::filesAsFound(result.name) ? config->saveSrcOKImg_value : config->saveSrcNGImg_value)
        fileIntoArchive(archive, file, result.image);
    if (m_wheelCtrl && m_wheelCtrl->detectDB())
        m_wheelCtrl->detectDB()->insertValue(result);
    sendAlgResult(result);
    emit sgShowDetectLog(QStringLiteral("%1 识别结果:%2  定位角度:%3")
                             .arg(currentDateTimeText(QStringLiteral("hh:mm:ss")), result.name, general(result.angle)));
}

void hxMainWin::onSlotAddNewModel(QString strName)
{
    ITaskRoot *root = m_engine ? m_engine->taskRoot() : nullptr;
    if (ITaskManager *tasks = root ? root->taskManager() : nullptr) {
        tasks->addTask(strName);
        tasks->selectTask(strName);
    }
}

void hxMainWin::onSlotDelOldModel(QString strName)
{
    ITaskRoot *root = m_engine ? m_engine->taskRoot() : nullptr;
    if (ITaskManager *tasks = root ? root->taskManager() : nullptr) {
        tasks->removeTask(strName);
        tasks->selectTask(QString());
    }
}
