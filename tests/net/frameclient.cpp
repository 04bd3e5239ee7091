/*
 * Turns JSON bodies into framed packages on one socket, and bytes read from it back into bodies.
 * Outgoing messages pass through make_package(), incoming bytes through the parser into
 * `m_bodies`, which grows for the client's whole life. The waits poll that state while the event
 * loop delivers the socket's signals.
 */
#include "frameclient.h"

#include "nettestsupport.h"
#include "nq_protocol_message.h"

#include <QSslConfiguration>
#include <QSslSocket>

FrameClient::FrameClient(const QSslCertificate &tlsCa, QObject *parent)
    : QObject(parent)
    , m_tls(!tlsCa.isNull())
{
    if (m_tls) {
        auto *tls = new QSslSocket(this);
        // sslConfiguration() returns a copy, so the changes take effect only once it is set back,
        // before the handshake.
        QSslConfiguration config = tls->sslConfiguration();
        config.setCaCertificates({tlsCa});
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls->setSslConfiguration(config);
        m_socket = tls;
    } else {
        m_socket = new QTcpSocket(this);
    }
    connect(m_socket, &QTcpSocket::readyRead, this, &FrameClient::onReadyRead);
}

FrameClient::~FrameClient()
{
    // ~QObject deletes the child socket after the parser and bodies are gone, so the connection is
    // ended while they still exist.
    m_socket->abort();
}

bool FrameClient::connectTo(quint16 port, const QHostAddress &source)
{
    if (!source.isNull() && !m_socket->bind(source))
        return false;
    if (m_tls) {
        auto *tls = static_cast<QSslSocket *>(m_socket);
        // The certificate is checked against this host string, so it must be valid for 127.0.0.1.
        tls->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        return waitUntil([tls] { return tls->isEncrypted(); });
    }
    m_socket->connectToHost(QHostAddress::LocalHost, port);
    return waitUntil([this] { return m_socket->state() == QAbstractSocket::ConnectedState; });
}

void FrameClient::send(const QJsonObject &body)
{
    NQ_PROTOCOL_MESSAGE message;
    message.body = body;
    sendRaw(*make_package(message));
}

void FrameClient::sendRaw(const QByteArray &bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

void FrameClient::heartbeat(const QString &name, const QString &clientIp)
{
    send({{QStringLiteral("heartbeat"), 1},
          {QStringLiteral("client_name"), name},
          {QStringLiteral("client_ip"), clientIp},
          {QStringLiteral("server_ip"), QStringLiteral("127.0.0.1")}});
}

void FrameClient::abort()
{
    m_socket->abort();
}

bool FrameClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

// Counts all bodies since construction, not new ones.
bool FrameClient::waitForBodies(int count, int timeoutMs)
{
    return waitUntil([this, count] { return m_bodies.size() >= count; }, timeoutMs);
}

bool FrameClient::waitForDisconnect(int timeoutMs)
{
    return waitUntil([this] { return m_socket->state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

void FrameClient::onReadyRead()
{
    m_parser.parse_package(m_socket->readAll());
    // One read may complete several messages or none.
    while (!m_parser.empty()) {
        m_bodies.append(m_parser.front()->body);
        m_parser.pop_front();
    }
}
