/*
 * Wraps an NQTcpServer, passing its signals on unchanged and adding the start and retry logic.
 * Both public start calls go through startOnce to tryListening, which makes a single attempt;
 * startOnce adds the critical log line, while retryListening, driven by the timer, stays quiet on
 * failure. m_needStart becomes 0 on the first success, and start calls after that return true
 * without touching the server.
 */
#include "hxtcpserver.h"

#include "hxlistenaddress.h"
#include "hxnetlog.h"
#include "nqconstants.h"
#include "nqtcpserver.h"

hxTcpServer::hxTcpServer(const TcpServerParam &param, QObject *parent)
    : QObject(parent)
    , m_server(new NQTcpServer(param, this))
    , m_port(param.port)
{
    registerNetMetaTypes();
    m_addressText = param.host.trimmed();
    // Parsed once here, but a bad address is reported by tryListening, since a constructor has no
    // result to return. The trimmed text is kept for that message.
    m_addressValid = hxParseListenAddress(m_addressText, &m_address);
    connect(m_server.data(), &NQTcpServer::signal_client_connected, this, &hxTcpServer::signal_client_connected);
    connect(m_server.data(), &NQTcpServer::signal_client_disconnected, this,
            &hxTcpServer::signal_client_disconnected);
    connect(m_server.data(), &NQTcpServer::signal_message_received, this, &hxTcpServer::signal_message_received);
    connect(m_server.data(), &NQTcpServer::signal_data_send_completed, this,
            &hxTcpServer::signal_data_send_completed);
    connect(m_server.data(), &NQTcpServer::signal_data_recv_completed, this,
            &hxTcpServer::signal_data_recv_completed);
    m_listenRetry.setSingleShot(true);
    m_listenRetry.setInterval(nq::kListenRetryMs);
    connect(&m_listenRetry, &QTimer::timeout, this, &hxTcpServer::retryListening);
}

hxTcpServer::~hxTcpServer()
{
    if (m_server) {
        // End the server while this object is still whole, then release it, so that m_server is
        // null for the rest of the destruction.
        m_server->server_end();
        // The server is also a child of this object; releasing it here deletes it once.
        m_server.reset();
    }
}

bool hxTcpServer::IStartServer()
{
    QString reason;
    bool portInUse = false;
    return startOnce(&reason, &portInUse);
}

bool hxTcpServer::IStartServerRetrying()
{
    QString reason;
    bool portInUse = false;
    if (startOnce(&reason, &portInUse))
        return true;
    // The timer starts after this signal and runs on this object's thread, so the next try needs a
    // running event loop there.
    emit signal_listen_failed(m_port, portInUse, reason);
    m_listenRetry.start();
    return false;
}

bool hxTcpServer::startOnce(QString *reason, bool *portInUse)
{
    if (tryListening(reason, portInUse))
        return true;
    qCCritical(hxNetLog).noquote() << hxNetEntry("hxTcpServer::IStartServer",
                                                 QStringLiteral("Could not start server: %1").arg(*reason));
    return false;
}

void hxTcpServer::retryListening()
{
    QString reason;
    bool portInUse = false;
    // If IStartServer has succeeded since the last try, this returns true at once and the run
    // still ends with signal_listening.
    if (!tryListening(&reason, &portInUse)) {
        // The timer is single shot, so each failed try must arm the next one.
        m_listenRetry.start();
        return;
    }
    qCInfo(hxNetLog).noquote() << hxNetEntry("hxTcpServer::IStartServerRetrying",
                                             QStringLiteral("listening on port %1 after all").arg(m_port));
    emit signal_listening(m_port);
}

bool hxTcpServer::tryListening(QString *reason, bool *portInUse)
{
    *portInUse = false;
    if (!m_server) {
        *reason = QStringLiteral("the server is being destroyed");
        return false;
    }
    if (m_needStart == 0)
        return true;
    if (!m_addressValid) {
        *reason = QStringLiteral("\"%1\" is not an IP address").arg(m_addressText);
        return false;
    }
    if (m_server->server_begin(m_address, m_port)) {
        // Cleared on success alone, so a failed attempt leaves the next call free to try again.
        m_needStart = 0;
        return true;
    }
    *portInUse = m_server->serverError() == QAbstractSocket::AddressInUseError;
    *reason = m_server->last_error();
    return false;
}

void hxTcpServer::ISendMessage(const QString &client, NQ_PROTOCOL_MESSAGE &message)
{
    if (m_server)
        m_server->send_message(client, message);
}

quint16 hxTcpServer::listening_port() const
{
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}
