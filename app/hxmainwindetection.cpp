// The road of one detection in the main window: detection on and off, the core-control
// module's callbacks, positioning, the result panel, the work order's models and the
// further slots around them.
#include "hxmainwin.h"

#include "appconstants.h"
#include "exposureconfig.h"
#include "hxapplog.h"
#include "hxapppaths.h"
#include "modelsview.h"
#include "qworkmgrctrl.h"
#include "ui_hxmainwin.h"
#include "wheelctrl.h"

#include <QLabel>

namespace {

constexpr quint64 kSecondsPerMinute = 60;
constexpr quint64 kSecondsPerHour = 3600;
constexpr quint64 kSecondsPerDay = 86400;

} // namespace

void hxMainWin::updateModelCount()
{
    m_workModels = m_workMgrCtrl->currentModels();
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

void hxMainWin::onButtonClicked()
{
}

void hxMainWin::onAutoExposure()
{
}

void hxMainWin::onTriggerCam()
{
}

QVariant hxMainWin::getAlgParams(int reserved)
{
    Q_UNUSED(reserved)
    return QVariantMap();
}

void hxMainWin::onCoreImage(const QString &camera, QImage image)
{
    Q_UNUSED(camera)
    Q_UNUSED(image)
}

void hxMainWin::onCoreResult(const QString &camera, const QVariantMap &result)
{
    Q_UNUSED(camera)
    Q_UNUSED(result)
}

void hxMainWin::onSlotAddNewModel(QString strName)
{
    Q_UNUSED(strName)
}

void hxMainWin::onSlotDelOldModel(QString strName)
{
    Q_UNUSED(strName)
}

void hxMainWin::onTcpConnet(QString str, bool bConnect)
{
    Q_UNUSED(str)
    Q_UNUSED(bConnect)
}

void hxMainWin::onDetectStateRecv(int nIndex, int value)
{
    Q_UNUSED(nIndex)
    Q_UNUSED(value)
}

void hxMainWin::onRecvTrigPara()
{
}

void hxMainWin::onReadDetectState(int nIndex, QString strModel)
{
    Q_UNUSED(nIndex)
    Q_UNUSED(strModel)
}

void hxMainWin::onReadDetectStateASK()
{
}

void hxMainWin::onTrigRecv(int m_value)
{
    Q_UNUSED(m_value)
}

void hxMainWin::onServerState(QString Addr, int port, bool m_state)
{
    Q_UNUSED(Addr)
    Q_UNUSED(port)
    Q_UNUSED(m_state)
}

void hxMainWin::onShutDownComputer()
{
}

void hxMainWin::onShowImgState(QString str)
{
    Q_UNUSED(str)
}

void hxMainWin::onGetImg()
{
}

void hxMainWin::onShowMsg(QString str)
{
    Q_UNUSED(str)
}

void hxMainWin::modWorkMgr(QString str)
{
    Q_UNUSED(str)
}

void hxMainWin::onPLCTrigerCam(int camID)
{
    Q_UNUSED(camID)
}
