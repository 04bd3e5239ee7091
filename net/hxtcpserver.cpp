#include "hxtcpserver.h"

#include "hxlistenaddress.h"
#include "hxnetlog.h"
#include "nqtcpserver.h"

hxTcpServer::hxTcpServer(const TcpServerParam &param, QObject *parent)
    : QObject(parent)
    , m_server(new NQTcpServer(param, this))
    , m_port(param.port)
{
    registerNetMetaTypes();
    m_addressText = param.host.trimmed();
    m_addressValid = hxParseListenAddress(m_addressText, &m_address);
    connect(m_server.data(), &NQTcpServer::signal_client_connected, this, &hxTcpServer::signal_client_connected);
    connect(m_server.data(), &NQTcpServer::signal_client_disconnected, this,
            &hxTcpServer::signal_client_disconnected);
    connect(m_server.data(), &NQTcpServer::signal_message_received, this, &hxTcpServer::signal_message_received);
    connect(m_server.data(), &NQTcpServer::signal_data_send_completed, this,
            &hxTcpServer::signal_data_send_completed);
    connect(m_server.data(), &NQTcpServer::signal_data_recv_completed, this,
            &hxTcpServer::signal_data_recv_completed);
}

hxTcpServer::~hxTcpServer()
{
    if (m_server) {
        m_server->server_end();
        // The server is also a child of this object; releasing it here deletes it once.
        m_server.reset();
    }
}

bool hxTcpServer::IStartServer()
{
    if (!m_server)
        return false;
    if (m_needStart == 0)
        return true;
    if (!m_addressValid) {
        qCCritical(hxNetLog).noquote() << hxNetEntry("hxTcpServer::IStartServer",
                                                     QStringLiteral("Could not start server: \"%1\" is not an IP "
                                                                    "address")
                                                         .arg(m_addressText));
        return false;
    }
    if (m_server->server_begin(m_address, m_port)) {
        m_needStart = 0;
        return true;
    }
    qCCritical(hxNetLog).noquote() << hxNetEntry("hxTcpServer::IStartServer",
                                                 QStringLiteral("Could not start server: %1")
                                                     .arg(m_server->last_error()));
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
