// The main window's further slots: the state label and the reset of the result panel for each
// picture, the pop-up notice, the coloured log line, the work orders after a model left
// training, and the slots nothing in the station connects yet (a PLC, a server state, the
// models' detection flags, the computer's shutdown).
#include "hxmainwin.h"

#include "appconstants.h"
#include "hxapplog.h"
#include "iwheelmodel.h"
#include "qpulpewidget.h"
#include "qworkmgrui.h"
#include "ui_hxmainwin.h"
#include "wheelctrl.h"
#include "wheelmodel.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QTextBrowser>
#include <QTextCursor>

#include <iterator>

namespace {

// QTextDocument's limit of the log box's blocks; the oldest go beyond it.
constexpr int kColouredLogBlocks = 10244;
const QColor kConnectedColour(16, 67, 24);
const QColor kDisconnectedColour(255, 0, 0);

} // namespace

void hxMainWin::onShowImgState(QString str)
{
    ui->main_label_state->setText(str);
}

void hxMainWin::onGetImg()
{
    ui->main_lb_res_model_pic->setStyleSheet(
        QStringLiteral("QLabel{border: 1px solid rgb(0,0,0,250);background-color: rgb(200, 200, 200);}"));
    ui->main_value_Result->setText(QStringLiteral("获取到图像"));
    ui->main_value_Result->setStyleSheet(QString());
    for (QLabel *label : {ui->main_label_angle, ui->main_value_DetectTime, ui->main_lb_res_model_time,
                          ui->main_lb_res_model_id, ui->main_lb_res_model_score, ui->main_value_Center_point,
                          ui->main_value_Score})
        label->setText(QStringLiteral("-"));
    ui->main_lb_res_model_pic->clear();
    ui->main_lb_res_okng->setText(QStringLiteral("None"));
    ui->main_lb_res_okng->setStyleSheet(QStringLiteral("background-color: rgb(200, 255, 100);font: 75 24pt \"Consolas\"; "));
}

void hxMainWin::modWorkMgr(QString str)
{
    m_workMgrUI->removeDefect(str);
}

void hxMainWin::onShowMsg(QString str)
{
    auto *notice = new QPulpewidget(nullptr);
    notice->placeAt(this);
    notice->showMessage(str);
    connect(notice, &QPulpewidget::finished, notice, &QObject::deleteLater);
}

void hxMainWin::onTcpConnet(QString str, bool bConnect)
{
    static bool first = true;
    QTextBrowser *log = ui->main_textBrowser;
    if (first) {
        log->clear();
        log->document()->setMaximumBlockCount(kColouredLogBlocks);
        first = false;
    }
    log->setTextColor(bConnect ? kConnectedColour : kDisconnectedColour);
    log->append(str);
    log->moveCursor(QTextCursor::End);
}

void hxMainWin::onDetectStateRecv(int nIndex, int value)
{
    QMap<QString, WheelModel *> *models = m_wheelCtrl->models();
    if (!models)
        return;
    const int index = nIndex - 1;
    if (index < 0 || index >= models->size()) {
        qCDebug(hxAppLog) << "rev detect state, index big than lst size";
        return;
    }
    const auto entry = std::next(models->cbegin(), index);
    entry.value()->setDetect(value != 0);
    emit m_wheelCtrl->sgModelChanged(entry.key());
}

void hxMainWin::onRecvTrigPara()
{
    emit sgShowMsgdlg(tr("PLC已收到相关设置参数！"));
}

void hxMainWin::onReadDetectState(int nIndex, QString strModel)
{
    Q_UNUSED(nIndex)
    QMap<QString, WheelModel *> *models = m_wheelCtrl->models();
    if (!models || !models->contains(strModel))
        return;
    models->value(strModel)->setDetect(true);
    emit m_wheelCtrl->sgModelChanged(strModel);
}

void hxMainWin::onReadDetectStateASK()
{
    QMap<QString, WheelModel *> *models = m_wheelCtrl->models();
    if (!models)
        return;
    for (auto it = models->cbegin(); it != models->cend(); ++it) {
        it.value()->setDetect(false);
        emit m_wheelCtrl->sgModelChanged(it.key());
    }
}

void hxMainWin::onTrigRecv(int m_value)
{
    Q_UNUSED(m_value)
    onTriggerCam();
}

void hxMainWin::onServerState(QString Addr, int port, bool m_state)
{
    const QString message = QStringLiteral("serverIP %1 port %2 %3.")
                                .arg(Addr)
                                .arg(port)
                                .arg(m_state ? tr("已打开") : tr("已关闭"));
    m_wheelCtrl->addLog(m_wheelCtrl->userName() + QLatin1Char(':') + message, App::kSystemLog);
}

void hxMainWin::onShutDownComputer()
{
    QApplication::closeAllWindows();
    // The system's shutdown call exists on Windows only; this platform keeps the computer running.
    qCWarning(hxAppLog) << "onShutDownComputer: the windows were asked to close; the computer is not shut down on"
                        << "this platform";
}

void hxMainWin::onPLCTrigerCam(int camID)
{
    Q_UNUSED(camID)
    onTriggerCam();
}
