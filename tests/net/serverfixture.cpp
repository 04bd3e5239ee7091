#include "serverfixture.h"

#include "nettestsupport.h"

ServerFixture::ServerFixture()
{
    param.host = QStringLiteral("127.0.0.1");
    param.port = 0;
}

ServerFixture::~ServerFixture()
{
    m_clients.clear();
    server.reset();
}

void ServerFixture::start()
{
    server = std::make_unique<hxTcpServer>(param);
    QObject::connect(server.get(), &hxTcpServer::signal_message_received,
                     [this](const QString &client, const QSharedPointer<NQ_PROTOCOL_MESSAGE> &message) {
                         received.append({client, message->body});
                     });
    QObject::connect(server.get(), &hxTcpServer::signal_client_connected,
                     [this](const QString &client) { connectedNames.append(client); });
    QObject::connect(server.get(), &hxTcpServer::signal_client_disconnected,
                     [this](const QString &client) { disconnectedNames.append(client); });
    ASSERT_TRUE(server->IStartServer());
    port = server->listening_port();
    ASSERT_NE(port, 0);
}

FrameClient *ServerFixture::connectClient(const QHostAddress &source)
{
    m_clients.push_back(std::make_unique<FrameClient>());
    FrameClient *client = m_clients.back().get();
    EXPECT_TRUE(client->connectTo(port, source));
    return client;
}

FrameClient *ServerFixture::bindClient(const QString &name, const QHostAddress &source)
{
    const int before = boundSession(name);
    FrameClient *client = connectClient(source);
    client->heartbeat(name);
    EXPECT_TRUE(waitUntil([&] { return boundSession(name) != 0 && boundSession(name) != before; }))
        << "no binding for " << name.toStdString();
    return client;
}

int ServerFixture::boundSession(const QString &name) const
{
    const auto clients = nq()->clients_snapshot();
    const auto it = clients.constFind(name);
    return it != clients.cend() && it->state == NQTcpServer::kClientOnline ? it->sessId : 0;
}

void ServerFixture::sendTo(const QString &client, const QJsonObject &body)
{
    NQ_PROTOCOL_MESSAGE message;
    message.body = body;
    server->ISendMessage(client, message);
}

QList<QJsonObject> ServerFixture::receivedFrom(const QString &client) const
{
    QList<QJsonObject> bodies;
    for (const auto &entry : received) {
        if (entry.first == client)
            bodies.append(entry.second);
    }
    return bodies;
}
