#include "nqclientsession.h"

#include "hxnetlog.h"

#include <QSslSocket>
#include <QTcpSocket>

nqClientSession::nqClientSession(qintptr descriptor, int sessId, int maxBodyBytes, QObject *parent)
    : QObject(parent)
    , m_descriptor(descriptor)
    , m_sessId(sessId)
    , m_parser(maxBodyBytes)
{
    m_parser.reset();
}

nqClientSession::nqClientSession(qintptr descriptor, int sessId, int maxBodyBytes,
                                 const QSslCertificate &certificate, const QSslKey &key,
                                 QSsl::SslProtocol protocol, QObject *parent)
    : nqClientSession(descriptor, sessId, maxBodyBytes, parent)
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
}

void nqClientSession::on_start()
{
    QSslSocket *tls = m_useSsl ? new QSslSocket(this) : nullptr;
    m_socket = tls ? tls : new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &nqClientSession::on_ready_read);
    connect(m_socket, &QTcpSocket::disconnected, this, &nqClientSession::on_disconnect);
    // A failed TLS handshake or a reset can end the connection without a disconnection.
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            on_disconnect();
    });
    if (!m_socket->setSocketDescriptor(m_descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qCWarning(hxNetLog).noquote() << hxNetEntry("nqClientSession::on_start",
                                                    QStringLiteral("Cannot adopt the connection: %1")
                                                        .arg(m_socket->errorString()));
        on_disconnect();
        return;
    }
    emit signal_opened(m_sessId, m_socket->peerAddress());
    if (tls) {
        tls->setLocalCertificate(m_certificate);
        tls->setPrivateKey(m_key);
        tls->setProtocol(m_protocol);
        tls->startServerEncryption();
    }
}

void nqClientSession::on_ready_read()
{
    if (!m_socket)
        return;
    const int skippedBefore = m_parser.skipped_bodies();
    m_parser.parse_package(m_socket->readAll());
    while (!m_parser.empty()) {
        emit signal_msg_received(m_sessId, m_parser.front());
        m_parser.pop_front();
    }
    if (m_parser.skipped_bodies() != skippedBefore) {
        qCWarning(hxNetLog).noquote() << hxNetEntry("nqClientSession::on_ready_read",
                                                    QStringLiteral("Session %1: skipped %2 body(ies) that are not JSON")
                                                        .arg(m_sessId)
                                                        .arg(m_parser.skipped_bodies() - skippedBefore));
    }
    if (m_parser.out_of_step())
        close_out_of_step();
}

void nqClientSession::close_out_of_step()
{
    qCWarning(hxNetLog).noquote() << hxNetEntry("nqClientSession::on_ready_read",
                                                QStringLiteral("Session %1 out of step (%2); closing the connection")
                                                    .arg(m_sessId)
                                                    .arg(m_parser.error_text()));
    on_disconnect();
}

void nqClientSession::on_disconnect()
{
    if (m_disconnectReported)
        return;
    m_disconnectReported = true;
    emit signal_disconnected(m_sessId);
    if (m_socket && m_socket->isOpen()) {
        m_socket->abort();
        m_socket->close();
    }
}

void nqClientSession::on_sendPackage(int sess_id, QSharedPointer<QByteArray> package)
{
    if (sess_id != m_sessId || !m_socket || !package || m_disconnectReported)
        return;
    m_socket->write(*package);
}
