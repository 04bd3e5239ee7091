#include "webserver.h"

#include "hxglobalconfig.h"
#include "hxlistenaddress.h"
#include "hxlogthrottle.h"
#include "hxnetlog.h"
#include "hxunsentbudget.h"

#include <QWebSocket>
#include <QWebSocketServer>

namespace {
quint64 configuredMaxMessageBytes()
{
    const int configured = hxGlobalConfig::instance()->network.webSocketMaxMessageBytes;
    if (configured > 0)
        return quint64(configured);
    const int fallback = NetworkPara().webSocketMaxMessageBytes;
    qCWarning(hxNetLog).noquote().nospace() << "WebServer::startServer\n"
                                            << "webSocketMaxMessageBytes " << configured
                                            << " is not a size; using " << fallback;
    return quint64(fallback);
}
} // namespace

WebServer::WebServer(QObject *parent)
    : QObject(parent)
    , m_server(new QWebSocketServer(QStringLiteral("WebServer"), QWebSocketServer::NonSecureMode, this))
    , m_maxMessageBytes(quint64(NetworkPara().webSocketMaxMessageBytes))
    , m_maxUnsentBytes(NetworkPara().webSocketMaxUnsentBytes)
    , m_warnings(std::make_unique<hxLogThrottle>(NetworkPara().peerWarningIntervalMs))
    , m_unsent(std::make_unique<hxUnsentBudget>(NetworkPara().webSocketTotalMaxUnsentBytes))
{
    qRegisterMetaType<QWebSocket *>("QWebSocket*");
    connect(m_server, &QWebSocketServer::newConnection, this, &WebServer::onNewConnection);
    connect(m_server, &QWebSocketServer::closed, this, &WebServer::closed);
}

WebServer::~WebServer()
{
    m_server->disconnect(this);
    m_server->close();
    const QList<QWebSocket *> clients = std::exchange(m_clients, {});
    for (QWebSocket *client : clients) {
        client->disconnect(this);
        delete client;
    }
}

bool WebServer::startServer(quint16 port, MessageCallback callback)
{
    if (callback)
        m_callback = std::move(callback);
    m_maxMessageBytes = configuredMaxMessageBytes();
    const NetworkPara &network = hxGlobalConfig::instance()->network;
    m_maxUnsentBytes = network.webSocketMaxUnsentBytes;
    m_warnings = std::make_unique<hxLogThrottle>(network.peerWarningIntervalMs);
    // Clients still connected are counted again from their next write on.
    m_unsent = std::make_unique<hxUnsentBudget>(network.webSocketTotalMaxUnsentBytes);

    const QString host = hxGlobalConfig::instance()->network.webSocketListenAddress;
    QHostAddress address;
    bool listening = false;
    if (!hxParseListenAddress(host, &address)) {
        qCWarning(hxNetLog).noquote().nospace() << "WebServer::startServer\n"
                                                << "No listen address: " << host;
    } else {
        listening = m_server->listen(address, port);
        if (!listening)
            qCWarning(hxNetLog).noquote().nospace() << "WebServer::startServer\n"
                                                    << "Could not listen: " << m_server->errorString();
    }
    emit sgConnected(listening);
    return listening;
}

bool WebServer::stopServer()
{
    m_server->close();
    emit sgConnected(false);
    return true;
}

void WebServer::sendToAll(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes.constData());
    // A copy: dropping a client takes it out of the list.
    const QList<QWebSocket *> clients = m_clients;
    for (QWebSocket *client : clients) {
        if (!client)
            continue;
        // One message passes whatever its size; more than the cap waiting means the peer does not read.
        const qint64 unsent = client->bytesToWrite();
        if (unsent > 0 && unsent + text.size() > m_maxUnsentBytes) {
            drop(client, "WebServer::sendToAll",
                 QStringLiteral("Client %1:%2 does not read: %3 bytes unsent, more than %4; dropping it")
                     .arg(client->peerAddress().toString())
                     .arg(client->peerPort())
                     .arg(unsent)
                     .arg(m_maxUnsentBytes));
            continue;
        }
        client->sendTextMessage(text);
        reportUnsent(client);
    }
}

void WebServer::reportUnsent(QWebSocket *client)
{
    // A client already gone must not be counted again.
    if (!m_clients.contains(client))
        return;
    const hxUnsentBudget::Overrun overrun = m_unsent->report(quintptr(client), client->bytesToWrite());
    if (overrun.connection == 0)
        return;
    auto *victim = reinterpret_cast<QWebSocket *>(quintptr(overrun.connection));
    drop(victim, "WebServer::reportUnsent",
         QStringLiteral("Clients do not read: %1 bytes unsent over all clients, more than %2; dropping %3:%4, "
                        "which holds %5")
             .arg(overrun.totalBytes)
             .arg(m_unsent->max_total_bytes())
             .arg(victim->peerAddress().toString())
             .arg(victim->peerPort())
             .arg(overrun.heldBytes));
}

void WebServer::drop(QWebSocket *client, const char *tag, const QString &why)
{
    m_warnings->warn(tag, client->peerAddress().toString(), why);
    client->abort();
}

int WebServer::clientCount() const
{
    return m_clients.size();
}

void WebServer::onNewConnection()
{
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        // Capped on the frame too: a single huge frame would otherwise be buffered whole
        // before the message limit is checked.
        socket->setMaxAllowedIncomingFrameSize(m_maxMessageBytes);
        socket->setMaxAllowedIncomingMessageSize(m_maxMessageBytes);
        connect(socket, &QWebSocket::textMessageReceived, this, &WebServer::processTextMessage);
        connect(socket, &QWebSocket::binaryMessageReceived, this, &WebServer::processBinaryMessage);
        connect(socket, &QWebSocket::disconnected, this, &WebServer::socketDisconnected);
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket] { reportUnsent(socket); });
        m_clients.append(socket);
        emit sgClientInfo(socket->peerAddress().toString(), socket->peerPort(), true);
    }
}

void WebServer::processTextMessage(QString message)
{
    deliver(message.toLatin1());
}

void WebServer::processBinaryMessage(QByteArray message)
{
    deliver(message);
}

void WebServer::deliver(const QByteArray &message)
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    if (m_callback)
        m_callback(socket, message);
}

void WebServer::socketDisconnected()
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    if (!socket)
        return;
    emit sgClientInfo(socket->peerAddress().toString(), socket->peerPort(), false);
    m_clients.removeAll(socket);
    m_unsent->forget(quintptr(socket));
    socket->deleteLater();
}

void WebServer::closed()
{
    // The server has closed already; closing it again from here would announce closed() again.
    emit sgConnected(false);
}
