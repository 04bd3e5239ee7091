// The main window's side of the message server: its start, the line's commands and the
// messages the station sends to every client.
#include "hxmainwin.h"

#include "nq_protocol_message.h"

#include <QByteArray>

void hxMainWin::startTcpServer()
{
}

void hxMainWin::sendHeartbeat()
{
}

void hxMainWin::sendTriggerAck()
{
}

void hxMainWin::sendAlgResult(const LocateResult &result)
{
    Q_UNUSED(result)
}

void hxMainWin::raiseMainWindow()
{
    // Each step starts from the state the window had, minimised and then activated, so
    // the window manager brings it to the front; a maximised window stays maximised.
    const auto reassertState = [this] {
        const Qt::WindowStates kept = windowState().testFlag(Qt::WindowMaximized) ? Qt::WindowMaximized
                                                                                   : Qt::WindowNoState;
        setWindowState(Qt::WindowMinimized);
        setWindowState(kept | Qt::WindowActive);
    };
    if (isMinimized()) {
        reassertState();
        activateWindow();
        showNormal();
    }
    if (isHidden()) {
        reassertState();
        activateWindow();
        raise();
        show();
        return;
    }
    const QRect geometry = this->geometry();
    reassertState();
    setGeometry(geometry);
    activateWindow();
    raise();
}

void hxMainWin::on_client_connected(QString client_name)
{
    Q_UNUSED(client_name)
}

void hxMainWin::on_client_disconnected(QString client_name)
{
    Q_UNUSED(client_name)
}

void hxMainWin::on_message_received(QString client_name, QSharedPointer<NQ_PROTOCOL_MESSAGE> pmsg)
{
    Q_UNUSED(client_name)
    Q_UNUSED(pmsg)
}

void hxMainWin::on_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> pmsg)
{
    Q_UNUSED(pmsg)
}

void hxMainWin::on_data_recv_completed(QString client_name, QSharedPointer<NQ_PROTOCOL_MESSAGE> msg_ptr,
                                       QSharedPointer<QByteArray> pData)
{
    Q_UNUSED(client_name)
    Q_UNUSED(msg_ptr)
    Q_UNUSED(pData)
}
