/*
 * Receives one announced block at a time over an outgoing connection. set_recv_task stores the
 * request and size, on_session_start connects and starts the timers, and reads fill the block.
 * Disconnects, socket errors and all three time-outs end in abort_session, which decides by the
 * byte count whether the block is reported. The transfer fields are shared with the preparing
 * thread under m_lock; socket and timers are used on the worker's thread only.
 */
#include "tcpclientrecv.h"

#include "hxnetlog.h"
#include "nqconstants.h"

#include <QTcpSocket>
#include <QTimer>

#include <limits>

tcpClientRecv::tcpClientRecv(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

tcpClientRecv::~tcpClientRecv()
{
    // The socket is null if no transfer was ever started. Detaching first keeps abort() from
    // calling slots of an object being destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QString tcpClientRecv::uuid() const
{
    return m_name;
}

void tcpClientRecv::set_recv_task(const QJsonObject &request, qint64 expectedBytes)
{
    QMutexLocker locker(&m_lock);
    m_task = request;
    m_expected = expectedBytes;
    m_received = 0;
    // A block of an earlier request never passes as this one's.
    m_recvBuffer = QByteArray();
}

void tcpClientRecv::set_deadline_rule(qint64 minBytesPerSecond, int minDeadlineMs)
{
    QMutexLocker locker(&m_lock);
    m_minBytesPerSecond = minBytesPerSecond;
    m_minDeadlineMs = minDeadlineMs;
}

qint64 tcpClientRecv::transfer_deadline_ms(qint64 expectedBytes, qint64 minBytesPerSecond, int minDeadlineMs)
{
    // At 1048576 bytes per second, 52428800 bytes get 50000 ms; 1048576 bytes would get 1000 ms
    // and are raised to a minimum of 10000. A negative size counts as 0, and a rate of 0 or less
    // leaves just the minimum.
    const qint64 atMinimumRate = minBytesPerSecond > 0 ? qMax<qint64>(0, expectedBytes) * 1000 / minBytesPerSecond : 0;
    return qMax<qint64>(minDeadlineMs, atMinimumRate);
}

void tcpClientRecv::on_session_start(QString uuid, QString ip_addr, quint16 port)
{
    if (uuid != m_name)
        return;
    if (!m_socket) {
        // Made on first use so that socket and timers belong to the worker's own thread.
        m_socket = new QTcpSocket(this);
        m_connectTimer = new QTimer(this);
        m_connectTimer->setSingleShot(true);
        m_connectTimer->setInterval(nq::kConnectTimeoutMs);
        m_transferTimer = new QTimer(this);
        m_transferTimer->setSingleShot(true);
        m_transferTimer->setInterval(nq::kTransferIdleMs);
        m_deadlineTimer = new QTimer(this);
        m_deadlineTimer->setSingleShot(true);
        connect(m_connectTimer, &QTimer::timeout, this, &tcpClientRecv::on_connect_timeout);
        connect(m_transferTimer, &QTimer::timeout, this, &tcpClientRecv::on_transfer_timeout);
        connect(m_deadlineTimer, &QTimer::timeout, this, &tcpClientRecv::on_deadline_timeout);
        connect(m_socket, &QTcpSocket::connected, this, &tcpClientRecv::on_connected, Qt::DirectConnection);
        connect(m_socket, &QTcpSocket::readyRead, this, &tcpClientRecv::on_ready_read, Qt::DirectConnection);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &tcpClientRecv::on_bytes_written, Qt::DirectConnection);
        connect(m_socket, &QTcpSocket::disconnected, this, &tcpClientRecv::on_disconnected, Qt::DirectConnection);
        connect(m_socket, &QAbstractSocket::errorOccurred, this, &tcpClientRecv::on_socket_error,
                Qt::DirectConnection);
    }
    // The earlier transfer is ended first, so its sgException goes out before the new connection
    // begins.
    if (m_active)
        abort_session();
    qint64 deadlineMs = 0;
    {
        // m_active must be set before connectToHost: abort_session ignores an error that arrives
        // while it is false.
        QMutexLocker locker(&m_lock);
        m_active = true;
        m_connected = false;
        deadlineMs = transfer_deadline_ms(m_expected, m_minBytesPerSecond, m_minDeadlineMs);
    }
    // The deadline also covers the time spent connecting. It is capped because QTimer takes an
    // int.
    m_deadlineTimer->start(int(qMin<qint64>(deadlineMs, std::numeric_limits<int>::max())));
    m_connectTimer->start();
    m_socket->connectToHost(ip_addr, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void tcpClientRecv::on_connected()
{
    {
        QMutexLocker locker(&m_lock);
        m_connected = true;
    }
    // From here the idle timer replaces the connect timer; the deadline runs on.
    m_connectTimer->stop();
    m_transferTimer->start();
}

void tcpClientRecv::on_ready_read()
{
    QMutexLocker locker(&m_lock);
    if (!m_active)
        return;
    // A full block does not end the transfer here. It is reported once the peer disconnects or a
    // timer runs out.
    take_available_bytes();
    // Idle limit: every read restarts it, so a stalled peer cannot hold the worker.
    m_transferTimer->start();
}

void tcpClientRecv::take_available_bytes()
{
    while (m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(nq::kReadChunkBytes);
        if (bytes.isEmpty())
            break;
        // With 100 bytes expected and 90 received, a read of 25 stores 10; later reads find no
        // room and only empty the socket. A negative size leaves no room from the start.
        const qint64 room = m_expected - m_received;
        if (room <= 0)
            continue;   // bytes beyond the announced size are dropped
        const qint64 taken = qMin<qint64>(room, bytes.size());
        m_recvBuffer.append(bytes.constData(), static_cast<int>(taken));
        m_received += taken;
    }
}

void tcpClientRecv::on_bytes_written(qlonglong len)
{
    Q_UNUSED(len)
}

void tcpClientRecv::on_disconnected()
{
    abort_session();
}

void tcpClientRecv::on_connect_timeout()
{
    abort_session();
}

void tcpClientRecv::on_transfer_timeout()
{
    abort_session();
}

void tcpClientRecv::on_deadline_timeout()
{
    qCDebug(hxNetLog).noquote() << hxNetEntry("tcpClientRecv::on_deadline_timeout",
                                              QStringLiteral("Worker %1: the transfer missed its deadline; aborted")
                                                  .arg(m_name));
    abort_session();
}

void tcpClientRecv::on_socket_error(QAbstractSocket::SocketError err)
{
    qCDebug(hxNetLog).noquote() << hxNetEntry("tcpClientRecv::on_socket_error",
                                              QStringLiteral("Worker %1: socket error %2 (%3)")
                                                  .arg(m_name)
                                                  .arg(int(err))
                                                  .arg(m_socket->errorString()));
    // A peer that closes normally also arrives here, as RemoteHostClosedError; the disconnected
    // signal that follows finds m_active false.
    abort_session();
}

void tcpClientRecv::abort_session()
{
    QSharedPointer<QByteArray> block;
    QSharedPointer<QJsonObject> request;
    {
        QMutexLocker locker(&m_lock);
        if (!m_active)
            return;
        // Cleared under the lock before anything is torn down, so the transfer ends once however
        // many causes coincide.
        m_active = false;
        m_connectTimer->stop();
        m_transferTimer->stop();
        m_deadlineTimer->stop();
        // Picks up bytes that arrived without a readyRead having been handled, which may be the
        // ones that complete the block.
        if (m_socket->state() == QAbstractSocket::ConnectedState || m_socket->bytesAvailable() > 0)
            take_available_bytes();
        // A block counts only when the client's data port was reached.
        if (m_connected && m_received == m_expected) {
            // Without the m_connected test, an announced size of 0 would count as whole after a
            // failed connection, since 0 equals 0.
            block = QSharedPointer<QByteArray>::create(m_recvBuffer);
            request = QSharedPointer<QJsonObject>::create(m_task);
        }
        m_recvBuffer = QByteArray();
    }
    // The socket's own signals re-enter here; m_active already turns them away.
    m_socket->abort();
    // Emitted after the lock is released, so a directly connected slot may call set_recv_task. The
    // block goes first because sgException declares the worker free.
    if (block)
        emit signal_data_recv_completed(m_name, block, request);
    emit sgException(m_name);
}
