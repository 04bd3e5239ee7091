/*
 * Links the station to a PLC over a raw TCP server. Received bytes go into a buffer per session
 * under m_mutex; the poller thread takes complete frames out, emits a trigger signal or sends the
 * readiness reply itself. Outgoing frames all pass through sendData. initServer must come before
 * startServer, while the poller runs from construction to destruction.
 */
#include "qplcdevice.h"

#include "hxglobalconfig.h"
#include "hxthread.h"
#include "resultrecords.h"

#include <QMutexLocker>

#include <iterator>

namespace {
enum PlcCommand {
    CommandTrigger = 1,
    CommandStatus = 2,
};
// The buffer of bytes that come from no server session.
constexpr int kNoSession = 0;
// Parts of the shortest frame that carries a command and its argument: "CA", command, argument, "#".
constexpr int kMinFrameParts = 4;

QString number(double value)
{
    // printf's %g: six significant digits.
    return QString::number(value, 'g', 6);
}
} // namespace

QPLCDevice::QPLCDevice(QObject *parent)
    : QObject(parent)
    , m_poller(std::make_unique<hxThread>([this] { return pollFrame(); }))
{
    // Started in the body and not in the initialiser list, because m_clients is declared after
    // m_poller and would not exist yet.
    m_poller->startThread();
    m_poller->setPriority(QThread::HighestPriority);
}

QPLCDevice::~QPLCDevice()
{
    // The poller sends through the server and the sessions feed the buffer: stop sending first,
    // then join every session thread while the buffer and the mutex still exist.
    m_poller->stopThread();
    m_server.reset();
}

void QPLCDevice::initServer()
{
    if (m_server)
        return;
    m_server = std::make_unique<hxtkRawTcpServer>();
    connect(m_server.get(), &hxtkRawTcpServer::client_status_changed, this, &QPLCDevice::on_serv_status_changed);
    connect(m_server.get(), &hxtkRawTcpServer::client_connect_status, this, &QPLCDevice::on_client_connect_status);
    m_server->set_session_callbacks([this](int session, const QByteArray &bytes) { onSessionData(session, bytes); },
                                    [this](int session) { onSessionEnded(session); });
}

void QPLCDevice::startServer(int port)
{
    if (m_server)
        m_server->server_begin(hxGlobalConfig::instance()->network.plcListenAddress, quint16(port));
}

void QPLCDevice::stopServer()
{
    if (m_server)
        m_server->server_end();
}

void QPLCDevice::sendData(const QByteArray &bytes)
{
    if (m_server)
        m_server->broadcast_data(QSharedPointer<QByteArray>::create(bytes));
    emit sgSendDataCallBack(bytes);
}

void QPLCDevice::replyStatus()
{
    sendData(QByteArrayLiteral("CA;2;1;#"));
}

void QPLCDevice::sendTrigAck(int camera)
{
    sendData(QStringLiteral("CA;1;%1;#").arg(camera).toLatin1());
}

// Flag 1, name A, angle 12.3456789 and centre (100.5, 20) give "CA;3;1;A;12.3457;100.5;20,#". The
// arguments are filled in by one arg() call, so a "%4" inside the name is not replaced in turn.
void QPLCDevice::sendResult(const LocateResult &result)
{
    // The PLC reads the last value up to ',' rather than ';'.
    const QString frame = QStringLiteral("CA;3;%1;%2;%3;%4;%5,#")
                              .arg(QString::number(result.flag), result.name, number(result.angle),
                                   number(result.center.x()), number(result.center.y()));
    sendData(frame.toLatin1());
}

bool QPLCDevice::clientInfo(QString &text) const
{
    // With A and then B connected the text is "B[2]".
    if (m_clients.isEmpty())
        return false;
    text = QStringLiteral("%1[%2]").arg(m_clients.last()).arg(m_clients.size());
    return true;
}

void QPLCDevice::onRecvData(const QByteArray &bytes)
{
    onSessionData(kNoSession, bytes);
}

void QPLCDevice::onSessionData(int session, const QByteArray &bytes)
{
    {
        QMutexLocker lock(&m_mutex);
        // operator[] creates the buffer on a session's first bytes.
        m_buffers[session].buffer.append(bytes);
    }
    emit sgRecvDataCallBack(bytes);
}

void QPLCDevice::onSessionEnded(int session)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_buffers.find(session);
    // A session that sent nothing has no entry. Erasing is left to pollFrame, which first takes
    // the complete frames still waiting.
    if (it != m_buffers.end())
        it->ended = true;
}

bool QPLCDevice::pollFrame()
{
    // The mutex stays locked while frames are handled, and it is not recursive: a slot connected
    // directly to sgTrigerCam must not call back into onRecvData, onSessionData or onSessionEnded.
    QMutexLocker lock(&m_mutex);
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        const QList<QByteArray> frames = it->buffer.takeFrames();
        for (const QByteArray &frame : frames)
            parseFrame(frame);
        it = it->ended ? m_buffers.erase(it) : std::next(it);
    }
    return true;
}

void QPLCDevice::parseFrame(const QByteArray &frame)
{
    // "CA;1;3;#" splits into four parts: command 1, argument 3. "CA;2;#" has only three and is
    // ignored.
    const QStringList parts = QString::fromUtf8(frame.constData()).split(QLatin1Char(';'));
    if (parts.size() < kMinFrameParts)
        return;
    // toInt() gives 0 for text that is not a number, and command 0 falls through to the default
    // case.
    const int command = parts.at(1).toInt();
    const int argument = parts.at(2).toInt();
    switch (command) {
    case CommandTrigger:
        emit sgTrigerCam(argument);
        break;
    case CommandStatus:
        replyStatus();
        break;
    default:
        break;
    }
}

void QPLCDevice::on_serv_status_changed(int id, ServerStatus status)
{
    Q_UNUSED(id)
    Q_UNUSED(status)
}

void QPLCDevice::on_client_connect_status(QString strID, ServerStatus status)
{
    switch (status) {
    case ClientConnected:
        // A peer reported twice is listed once, so the count in clientInfo stays right.
        if (!m_clients.contains(strID))
            m_clients.append(strID);
        break;
    case ClientDisconnected:
        m_clients.removeAll(strID);
        break;
    }
}
