#include "nqclientsession.h"

#include "hxlogthrottle.h"
#include "hxnetlog.h"
#include "hxunsentbudget.h"
#include "nqconstants.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

nqClientSession::nqClientSession(qintptr descriptor, const nqSessionSetup &setup, QObject *parent)
    : QObject(parent)
    , m_descriptor(descriptor)
    , m_setup(setup)
    , m_input(setup.unboundMaxBodyBytes, setup.maxBodyBytes, setup.backlog)
{
}

nqClientSession::nqClientSession(qintptr descriptor, const nqSessionSetup &setup,
                                 const QSslCertificate &certificate, const QSslKey &key,
                                 QSsl::SslProtocol protocol, QObject *parent)
    : nqClientSession(descriptor, setup, parent)
{
    m_useSsl = true;
    m_certificate = certificate;
    m_key = key;
    m_protocol = protocol;
}

nqClientSession::~nqClientSession()
{
    if (m_socket) {
        // Closing from here is the server's decision: no disconnection report.
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
    // Only now is what the socket held unsent freed.
    if (m_setup.unsent)
        m_setup.unsent->forget(quint64(m_setup.sessId));
}

void nqClientSession::on_start()
{
    QSslSocket *tls = m_useSsl ? new QSslSocket(this) : nullptr;
    m_socket = tls ? tls : new QTcpSocket(this);
    // Without a bound Qt drains the kernel's buffer into its own as fast as the peer sends.
    m_socket->setReadBufferSize(nq::kSessionReadBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &nqClientSession::on_ready_read);
    connect(m_socket, &QTcpSocket::disconnected, this, &nqClientSession::on_disconnect);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &nqClientSession::on_socket_error);
    connect(m_socket, &QIODevice::bytesWritten, this, &nqClientSession::report_unsent);
    if (tls)
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &nqClientSession::report_unsent);
    if (!m_socket->setSocketDescriptor(m_descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qCWarning(hxNetLog).noquote() << hxNetEntry("nqClientSession::on_start",
                                                    QStringLiteral("Cannot adopt the connection: %1")
                                                        .arg(m_socket->errorString()));
        on_disconnect();
        return;
    }
    // Small messages go out at once: a result sent right after an acknowledgement would
    // otherwise wait for the client's delayed ACK of it (some 40 ms).
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (tls) {
        // QSslSocket has no time-out of its own: a peer that never finishes would hold the session.
        m_handshakeTimer = new QTimer(this);
        m_handshakeTimer->setSingleShot(true);
        connect(m_handshakeTimer, &QTimer::timeout, this, [this] {
            drop(QStringLiteral("TLS handshake not done within %1 ms").arg(m_setup.tlsHandshakeTimeoutMs));
        });
        connect(tls, &QSslSocket::encrypted, m_handshakeTimer, &QTimer::stop);
        m_handshakeTimer->start(m_setup.tlsHandshakeTimeoutMs);
        tls->setLocalCertificate(m_certificate);
        tls->setPrivateKey(m_key);
        tls->setProtocol(m_protocol);
        tls->startServerEncryption();
    }
}

void nqClientSession::on_socket_error(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::SslHandshakeFailedError) {
        drop(QStringLiteral("TLS handshake failed: %1").arg(m_socket->errorString()));
        return;
    }
    // A reset can end the connection without a disconnection.
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        on_disconnect();
}

void nqClientSession::on_ready_read()
{
    if (!m_socket || m_disconnectReported)
        return;
    for (;;) {
        hand_on_parsed();
        // The backlog is full: the server's call makes this go on.
        if (m_input.has_parsed() || m_socket->bytesAvailable() <= 0)
            return;
        note_held_input();
        const int skippedBefore = m_input.parser().skipped_bodies();
        m_input.feed(m_socket->read(nq::kSessionReadBufferBytes));
        const int skipped = m_input.parser().skipped_bodies() - skippedBefore;
        if (skipped > 0) {
            m_setup.warnings->warn("nqClientSession::on_ready_read", m_setup.peer.toString(),
                                   QStringLiteral("Session %1: skipped %2 body(ies) that are not JSON")
                                       .arg(m_setup.sessId)
                                       .arg(skipped));
        }
        if (m_input.parser().out_of_step()) {
            // A stream out of step cannot be resynchronised: deliver what was read, then hang up.
            hand_on_parsed();
            drop(QStringLiteral("Session %1 out of step (%2); closing the connection")
                     .arg(m_setup.sessId)
                     .arg(m_input.parser().error_text()));
            return;
        }
    }
}

void nqClientSession::hand_on_parsed()
{
    while (const QSharedPointer<NQ_PROTOCOL_MESSAGE> message = m_input.take())
        emit signal_msg_received(m_setup.sessId, message);
}

void nqClientSession::note_held_input()
{
    const qint64 held = m_socket->bytesAvailable() + m_input.parser().buffered_bytes();
    qint64 peak = m_peakHeldInputBytes.load();
    while (held > peak && !m_peakHeldInputBytes.compare_exchange_weak(peak, held)) {
    }
}

void nqClientSession::drop(const QString &why)
{
    m_setup.warnings->warn("nqClientSession", m_setup.peer.toString(), why);
    on_disconnect();
}

void nqClientSession::on_disconnect()
{
    if (m_disconnectReported)
        return;
    m_disconnectReported = true;
    emit signal_disconnected(m_setup.sessId);
    if (m_socket && m_socket->isOpen()) {
        m_socket->abort();
        m_socket->close();
    }
}

qint64 nqClientSession::unsent_bytes() const
{
    const auto *tls = qobject_cast<const QSslSocket *>(m_socket);
    return m_socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

void nqClientSession::on_sendPackage(int sess_id, QSharedPointer<QByteArray> package)
{
    if (sess_id != m_setup.sessId || !m_socket || !package || m_disconnectReported)
        return;
    // One package passes whatever its size; more than the cap waiting means the peer does not read.
    const qint64 unsent = unsent_bytes();
    if (unsent > 0 && unsent + package->size() > m_setup.maxUnsentBytes) {
        drop(QStringLiteral("Client of session %1 does not read: %2 bytes unsent, more than %3; dropping it")
                 .arg(m_setup.sessId)
                 .arg(unsent)
                 .arg(m_setup.maxUnsentBytes));
        return;
    }
    m_socket->write(*package);
    report_unsent();
}

void nqClientSession::report_unsent()
{
    if (!m_setup.unsent || !m_socket)
        return;
    const hxUnsentBudget::Overrun overrun = m_setup.unsent->report(quint64(m_setup.sessId), unsent_bytes());
    if (overrun.connection != 0)
        emit signal_unsent_over_budget(int(overrun.connection), overrun.heldBytes, overrun.totalBytes);
}
