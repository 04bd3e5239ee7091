// The main window's side of the message server: its start, the line's commands and the
// messages the station sends to every client.
#include "hxmainwin.h"

#include "appconstants.h"
#include "hxapplog.h"
#include "hxfileutils.h"
#include "hxglobalconfig.h"
#include "hxtcpserver.h"
#include "jpegbytes.h"
#include "nq_protocol_message.h"
#include "resultrecords.h"
#include "tcpserverparam.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The line's control system speaks these spellings; they stay as they are.
const char kCommandKey[] = "cmd";
const char kTriggerCommand[] = "trigerCam";
const char kShowCommand[] = "showWidget";
const char kExitCommand[] = "exitApp";
const char kHeartbeatMessage[] = "heartbit";
const char kTriggerAckMessage[] = "triggerAck";
const char kResultMessage[] = "algRlt";
// The station's name in its heartbeat and acknowledgement.
const char kDeviceName[] = "A";
const char kMessageTimeFormat[] = "yyyy-MM-dd hh:mm:ss zzz";
const char kEveryClient[] = "*";

quint16 serverPort(int configured)
{
    if (configured >= 1 && configured <= 65535)
        return static_cast<quint16>(configured);
    // Cutting it to 16 bits would listen on some unrelated port.
    qCWarning(hxAppLog).noquote() << QStringLiteral("hxMainWin::startTcpServer: tcpServerPort %1 is no port "
                                                    "(1..65535); the message server listens on %2")
                                         .arg(configured)
                                         .arg(App::kDefaultServerPort);
    return App::kDefaultServerPort;
}

// The body of "heartbit" and "triggerAck".
QJsonObject stateMessage(const char *command)
{
    return {{QStringLiteral("deviceName"), QLatin1String(kDeviceName)},
            {QLatin1String(kCommandKey), QLatin1String(command)},
            {QStringLiteral("runState"), hxGlobalConfig::instance()->runState},
            {QStringLiteral("time"), currentDateTimeText(QLatin1String(kMessageTimeFormat))}};
}

void sendToEveryClient(hxTcpServer *server, const QJsonObject &body)
{
    if (!server)
        return;
    NQ_PROTOCOL_MESSAGE message;
    message.body = body;
    server->ISendMessage(QLatin1String(kEveryClient), message);
}

} // namespace

void hxMainWin::startTcpServer()
{
    if (m_tcpServer)
        return;
    const hxGlobalConfig *config = hxGlobalConfig::instance();
    const TcpServerParam param = TcpServerParam::fromSettings(config->network, serverPort(config->tcpServerPort));
    if (param.host.trimmed() == QLatin1String("*") && param.clientNames.isEmpty())
        qCWarning(hxAppLog).noquote() << QStringLiteral("hxMainWin::startTcpServer: the message server listens on "
                                                        "every address and takes any client name: any host that "
                                                        "reaches port %1 may send commands, \"exitApp\" among them. "
                                                        "Set listenAddress or clientNames in the Network settings "
                                                        "to narrow it.")
                                             .arg(param.port);
    m_tcpServer.reset(new hxTcpServer(param, this));
    connect(m_tcpServer.data(), &hxTcpServer::signal_client_connected, this, &hxMainWin::on_client_connected);
    connect(m_tcpServer.data(), &hxTcpServer::signal_client_disconnected, this, &hxMainWin::on_client_disconnected);
    connect(m_tcpServer.data(), &hxTcpServer::signal_message_received, this, &hxMainWin::on_message_received);
    connect(m_tcpServer.data(), &hxTcpServer::signal_data_send_completed, this, &hxMainWin::on_data_send_completed);
    connect(m_tcpServer.data(), &hxTcpServer::signal_data_recv_completed, this, &hxMainWin::on_data_recv_completed);
    // Until the server listens the line cannot reach the station: the operator sees it.
    connect(m_tcpServer.data(), &hxTcpServer::signal_listen_failed, this,
            [this](quint16 port, bool portInUse, const QString &reason) {
                const QString text =
                    portInUse ? tr("线控服务未启动：端口 %1 被占用").arg(port) : tr("线控服务未启动：%1").arg(reason);
                if (m_statusFaults.raise(StatusFaults::Source::LinePort, text))
                    emit sgShowDetectLog(text);
                refreshStateLabel();
            });
    connect(m_tcpServer.data(), &hxTcpServer::signal_listening, this, [this] {
        m_statusFaults.clear(StatusFaults::Source::LinePort);
        refreshStateLabel();
    });
    m_tcpServer->IStartServerRetrying();
}

void hxMainWin::sendHeartbeat()
{
    sendToEveryClient(m_tcpServer.data(), stateMessage(kHeartbeatMessage));
}

void hxMainWin::sendTriggerAck()
{
    sendToEveryClient(m_tcpServer.data(), stateMessage(kTriggerAckMessage));
}

void hxMainWin::sendAlgResult(const LocateResult &result)
{
    if (!m_tcpServer)
        return;
    // Built and encoded once: every client gets the same package.
    const QByteArray jpeg = jpegBytes(result.image.toImage(), -1, "the positioning picture of \"algRlt\"");
    sendToEveryClient(m_tcpServer.data(),
                      {{QLatin1String(kCommandKey), QLatin1String(kResultMessage)},
                       {QStringLiteral("modeName"), result.name},
                       {QStringLiteral("score"), result.score},
                       {QStringLiteral("angle"), result.angle},
                       {QStringLiteral("center_x"), result.center.x()},
                       {QStringLiteral("center_y"), result.center.y()},
                       {QStringLiteral("imagePath"), result.imagePath},
                       {QStringLiteral("resultType"), result.resultType},
                       {QStringLiteral("imageData_base64"), QString::fromLatin1(jpeg.toBase64())}});
}

void hxMainWin::handleNetCommand(const QJsonObject &body)
{
    if (body.isEmpty())
        return;
    // Any bound client may send any command; the name it is bound by is not looked at.
    const QString command = body.value(QLatin1String(kCommandKey)).toString();
    if (command == QLatin1String(kTriggerCommand))
        onTriggerCam();
    else if (command == QLatin1String(kShowCommand))
        raiseMainWindow();
    else if (command == QLatin1String(kExitCommand))
        onQuitApplication();
    // "heartbit", "hideWidget" and everything else: nothing.
}

QJsonObject hxMainWin::bytesToJson(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

QByteArray hxMainWin::jsonToBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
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
    if (pmsg)
        handleNetCommand(pmsg->body);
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
