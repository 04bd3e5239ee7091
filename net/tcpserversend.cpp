/*
 * Sends one block to one client that connects to a port opened for it. set_send_task stores block
 * and peer and must come first, because start_listen builds the announcement from them.
 * on_new_connection admits the client, then send_next_block and on_bytes_written take turns until
 * m_sent reaches the block's size. Completion, time-outs, errors and disconnects all end in
 * close_session, which reports the end of the session.
 */
#include "tcpserversend.h"

#include "hxnetlog.h"
#include "nqconstants.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Every port of the 16-bit range is tried at most once.
constexpr int kPortCount = 65536;

} // namespace

tcpServerSend::tcpServerSend(qint64 id, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_announcement(QSharedPointer<NQ_PROTOCOL_MESSAGE>::create())
    , m_listener(new QTcpServer(this))
    , m_transferTimer(new QTimer(this))
    , m_listenTimer(new QTimer(this))
{
    // Timers and listener are children of this object, so they move with it when it is moved to
    // another thread.
    m_transferTimer->setSingleShot(true);
    m_listenTimer->setSingleShot(true);
    connect(m_listener, &QTcpServer::newConnection, this, &tcpServerSend::on_new_connection);
    connect(m_listenTimer, &QTimer::timeout, this, &tcpServerSend::on_listen_timeout);
    connect(m_transferTimer, &QTimer::timeout, this, &tcpServerSend::on_transfer_timeout);
}

tcpServerSend::~tcpServerSend()
{
    // Not close_session, which would emit signal_data_sess_closed from an object being destroyed.
    drop_socket();
    m_listener->close();
}

void tcpServerSend::set_send_task(const QString &clientName, const QHostAddress &peer,
                                  QSharedPointer<QByteArray> block, const QJsonObject &extra)
{
    QMutexLocker locker(&m_lock);
    m_clientName = clientName;
    m_peer = peer;
    m_block = std::move(block);
    m_extra = extra;
    m_sent = 0;
}

void tcpServerSend::on_session_start(qlonglong sessID, ushort nPort, bool is_send)
{
    // Senders with another id ignore the call.
    if (sessID == m_id)
        start_listen(QHostAddress::Any, nPort, is_send);
}

bool tcpServerSend::start_listen(const QHostAddress &address, ushort port, bool is_send)
{
    Q_UNUSED(is_send)
    bool listening = false;
    // If 65535 is taken, the next value wraps to 0, which lets the system pick a free port. The
    // port really opened is therefore read back from the listener below.
    for (int attempt = 0; attempt < kPortCount && !listening; ++attempt) {
        // A server that is already listening refuses listen(), so the old port is given up first.
        if (m_listener->isListening())
            m_listener->close();
        listening = m_listener->listen(address, port);
        if (!listening)
            port = static_cast<quint16>(port + 1);   // wraps at 65536
    }
    if (!listening) {
        qCWarning(hxNetLog).noquote() << hxNetEntry("tcpServerSend::start_listen",
                                                    QStringLiteral("No data port could be opened: %1")
                                                        .arg(m_listener->errorString()));
        return false;
    }
    m_port = m_listener->serverPort();
    // Arms close_session again for the new session.
    m_closed = false;

    // A new message for each session, so a receiver still holding the last announcement does not
    // see it change.
    auto announcement = QSharedPointer<NQ_PROTOCOL_MESSAGE>::create();
    {
        QMutexLocker locker(&m_lock);
        // Starting again without a new task sends the same block from its beginning.
        m_sent = 0;
        announcement->body = m_extra;
        // Inserted after the extra fields were copied, so these four values win over extra fields
        // of the same name.
        announcement->body.insert(QStringLiteral("server_port"), m_port);
        announcement->body.insert(QStringLiteral("client_name"), m_clientName);
        announcement->body.insert(QStringLiteral("request_data_sending"), 1);
        announcement->body.insert(QStringLiteral("data_size"), m_block ? m_block->size() : 0);
    }
    m_announcement = announcement;
    emit signal_listen_successful(announcement);
    m_listenTimer->start(nq::kListenTimeoutMs);
    return true;
}

void tcpServerSend::on_new_connection()
{
    while (QTcpSocket *incoming = m_listener->nextPendingConnection()) {
        QHostAddress expected;
        {
            QMutexLocker locker(&m_lock);
            expected = m_peer;
        }
        // A null peer admits any address. An IPv4 client may show up as an IPv4-mapped IPv6
        // address on a listener for both families, hence the tolerant comparison. Once m_socket is
        // set, further pending connections are refused by the same test.
        if (m_socket || (!expected.isNull() && !incoming->peerAddress().isEqual(
                                                    expected, QHostAddress::ConvertV4MappedToIPv4))) {
            // The block is meant for the announced client only, and for one connection.
            qCWarning(hxNetLog).noquote() << hxNetEntry("tcpServerSend::on_new_connection",
                                                        QStringLiteral("Refused a data connection from %1")
                                                            .arg(incoming->peerAddress().toString()));
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        m_listenTimer->stop();
        m_transferTimer->stop();
        m_listener->pauseAccepting();
        m_socket = incoming;
        // The listener owns its connections by default; taking over the socket leaves its lifetime
        // to drop_socket.
        m_socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, &tcpServerSend::on_ready_read, Qt::DirectConnection);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &tcpServerSend::on_bytes_written);
        connect(m_socket, &QTcpSocket::disconnected, this, &tcpServerSend::on_disconnected);
        connect(m_socket, &QAbstractSocket::errorOccurred, this, &tcpServerSend::on_socket_error);
        send_next_block();
    }
}

void tcpServerSend::send_next_block()
{
    QSharedPointer<QByteArray> block;
    qint64 rest = 0;
    {
        QMutexLocker locker(&m_lock);
        // This reference keeps the bytes alive during the write below even if set_send_task
        // replaces m_block meanwhile.
        block = m_block;
        rest = block ? block->size() - m_sent : 0;
    }
    // A null or empty block closes the session at once, without signal_bin_data_send_completed.
    if (rest <= 0 || !m_socket) {
        close_session();
        return;
    }
    // A block of two and a half pieces goes out in three writes, the last one half size.
    const qint64 piece = qMin(rest, nq::kSendBlockBytes);
    const qint64 written = m_socket->write(block->constData() + m_sent, piece);
    if (written > 0) {
        // m_sent counts bytes the socket accepted. After a failed write it stays as it was, and
        // the transfer timer ends the session if nothing else does.
        QMutexLocker locker(&m_lock);
        m_sent += written;
    }
    // Restarted for each piece, so it limits the time one piece takes and not the whole transfer.
    m_transferTimer->start(nq::kTransferIdleMs);
}

void tcpServerSend::on_ready_read()
{
}

void tcpServerSend::on_bytes_written(qlonglong len)
{
    Q_UNUSED(len)
    // The next piece goes out only when the last one has left the socket's buffer.
    if (!m_socket || m_socket->bytesToWrite() > 0)
        return;
    qint64 sent = 0;
    qint64 size = 0;
    {
        QMutexLocker locker(&m_lock);
        sent = m_sent;
        size = m_block ? m_block->size() : 0;
    }
    if (sent < size) {
        send_next_block();
        return;
    }
    // Emitted before closing, so receivers learn of the completion ahead of
    // signal_data_sess_closed.
    emit signal_bin_data_send_completed(m_announcement);
    close_session();
}

void tcpServerSend::on_listen_timeout()
{
    qCDebug(hxNetLog).noquote() << hxNetEntry("tcpServerSend::on_listen_timeout",
                                              QStringLiteral("time out listen ,port:%1").arg(m_port));
    // Reached only while no client was admitted, since admitting one stops this timer.
    close_session();
}

void tcpServerSend::on_transfer_timeout()
{
    close_session();
}

void tcpServerSend::on_disconnected()
{
    close_session();
}

void tcpServerSend::on_socket_error(QAbstractSocket::SocketError err)
{
    QString text;
    switch (err) {
    case QAbstractSocket::ConnectionRefusedError:
        text = QStringLiteral("SOCKET ERROR: Connection refused");
        break;
    case QAbstractSocket::RemoteHostClosedError:
        text = QStringLiteral("SOCKET ERROR: Remote host closed");
        break;
    case QAbstractSocket::HostNotFoundError:
        text = QStringLiteral("SOCKET ERROR: Host not found");
        break;
    case QAbstractSocket::AddressInUseError:
        text = QStringLiteral("SOCKET ERROR: Address is already in use");
        break;
    default:
        break;
    }
    // Other errors close the session without a log line.
    if (!text.isEmpty())
        qCCritical(hxNetLog).noquote() << hxNetEntry("tcpServerSend::on_socket_error", text);
    close_session();
}

void tcpServerSend::close_session()
{
    // Several causes can end one session; those after the first find it closed and emit nothing
    // more.
    if (m_closed && !m_socket)
        return;
    m_closed = true;
    drop_socket();
    if (m_listener->isListening()) {
        m_listener->pauseAccepting();
        m_listener->close();
    }
    m_listenTimer->stop();
    m_transferTimer->stop();
    // Comes last, when socket, listener and timers are at rest, so a directly connected slot may
    // start the next session right away.
    emit signal_data_sess_closed(m_id);
}

void tcpServerSend::drop_socket()
{
    if (!m_socket)
        return;
    // Detach first: aborting emits disconnected, which would close the session again.
    m_socket->disconnect(this);
    m_socket->abort();
    // deleteLater and not delete, because this can run inside a slot that this very socket called.
    m_socket->deleteLater();
    m_socket = nullptr;
}
