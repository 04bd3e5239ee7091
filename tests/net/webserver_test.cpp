#include "webserver.h"

#include "hxglobalconfig.h"
#include "nettestsupport.h"
#include "qtmessageguard.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

#include <memory>

namespace {

// A browser-side client that collects the texts it receives.
class WebClient : public QObject
{
public:
    WebClient()
    {
        connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { texts << text; });
    }
    bool open(quint16 port)
    {
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }

    QWebSocket socket;
    QStringList texts;
};

struct Delivery
{
    QWebSocket *sender;
    QByteArray bytes;
};

class WebServerTest : public ::testing::Test
{
protected:
    static constexpr int kTestMaxMessageBytes = 1024;

    void SetUp() override
    {
        hxGlobalConfig::instance()->network.webSocketListenAddress = QStringLiteral("127.0.0.1");
        hxGlobalConfig::instance()->network.webSocketMaxMessageBytes = kTestMaxMessageBytes;
        port = freeTcpPort();
        ASSERT_NE(port, 0);
        ASSERT_TRUE(server.startServer(port, [this](QWebSocket *sender, const QByteArray &bytes) {
            deliveries.push_back({sender, bytes});
        }));
    }

    void TearDown() override
    {
        hxGlobalConfig::instance()->network = NetworkPara();
    }

    // Opens a client and waits until the server counts it.
    void openClient(WebClient &client)
    {
        const int before = server.clientCount();
        ASSERT_TRUE(client.open(port));
        ASSERT_TRUE(waitUntil([&] { return server.clientCount() == before + 1; }));
    }

    // A client that completes the opening handshake, then never reads.
    std::unique_ptr<NonReadingSocket> openNonReadingClient()
    {
        const int before = server.clientCount();
        auto client = std::make_unique<NonReadingSocket>(port);
        EXPECT_TRUE(client->send(QStringLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nUpgrade: websocket\r\n"
                                                "Connection: Upgrade\r\n"
                                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                                "Sec-WebSocket-Version: 13\r\n\r\n")
                                     .arg(port)
                                     .toLatin1()));
        EXPECT_TRUE(waitUntil([&] { return server.clientCount() == before + 1; }));
        return client;
    }

    // Restarts the server so it takes the settings changed since SetUp.
    void restart()
    {
        ASSERT_TRUE(server.stopServer());
        ASSERT_TRUE(server.startServer(port, {}));
    }

    QtMessageGuard guard{{"QObject", "QWebSocket"}};
    quint16 port = 0;
    WebServer server;
    std::vector<Delivery> deliveries;
};

TEST_F(WebServerTest, MessagesReachTheCallbackWithTheirSender)
{
    struct Case
    {
        const char *description;
        bool binary;
        QByteArray sent; // UTF-8 text, or the bytes of a binary message
        QByteArray delivered;
    };
    const std::vector<Case> cases{
        {"Latin-1 letter as its byte", false, QString(QChar(0xE9)).toUtf8(), QByteArray("\xE9")},
        {"character outside Latin-1", false, QStringLiteral("a\u4E2Db").toUtf8(), QByteArray("a?b")},
        {"plain text", false, "CA;1;2;#", "CA;1;2;#"},
        {"binary unchanged", true, QByteArray("\x00\xFF\xE4\xB8\xAD", 5), QByteArray("\x00\xFF\xE4\xB8\xAD", 5)},
    };
    WebClient client;
    openClient(client);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        deliveries.clear();
        if (c.binary)
            client.socket.sendBinaryMessage(c.sent);
        else
            client.socket.sendTextMessage(QString::fromUtf8(c.sent));
        ASSERT_TRUE(waitUntil([&] { return !deliveries.empty(); }));
        EXPECT_EQ(deliveries.front().bytes, c.delivered);
        ASSERT_NE(deliveries.front().sender, nullptr);
        EXPECT_EQ(deliveries.front().sender->peerPort(), client.socket.localPort());
    }
}

TEST_F(WebServerTest, OwnersTextReachesEveryClientUnchanged)
{
    WebClient a;
    WebClient b;
    openClient(a);
    openClient(b);
    const QString text = QStringLiteral("\u4E2D\u6587 caf\u00E9 ok");
    server.sendToAll(text.toUtf8());
    ASSERT_TRUE(waitUntil([&] { return a.texts.size() == 1 && b.texts.size() == 1; }));
    EXPECT_EQ(a.texts.front(), text);
    EXPECT_EQ(b.texts.front(), text);
}

TEST_F(WebServerTest, OversizeMessageClosesOnlyThatConnection)
{
    WebClient big;
    WebClient small;
    openClient(big);
    openClient(small);
    QSignalSpy info(&server, &WebServer::sgClientInfo);

    big.socket.sendTextMessage(QString(kTestMaxMessageBytes + 1, QLatin1Char('x')));
    ASSERT_TRUE(waitUntil([&] { return big.socket.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 1; }));
    ASSERT_EQ(info.size(), 1);
    EXPECT_FALSE(info.at(0).at(2).toBool());
    EXPECT_TRUE(deliveries.empty());

    small.socket.sendTextMessage(QString(kTestMaxMessageBytes, QLatin1Char('y')));
    ASSERT_TRUE(waitUntil([&] { return !deliveries.empty(); }));
    EXPECT_EQ(deliveries.front().bytes.size(), kTestMaxMessageBytes);
}

// A client that never read grew the station by everything sent to all.
TEST_F(WebServerTest, ClientThatNeverReadsIsDroppedAndTheOthersAreServed)
{
    constexpr int kTexts = 40;
    hxGlobalConfig::instance()->network.webSocketMaxUnsentBytes = 1024 * 1024;
    restart();
    QtMessageGuard reported({"never watched"});
    const auto slow = openNonReadingClient();
    WebClient fast;
    openClient(fast);
    const QByteArray text(256 * 1024, 'w');
    for (int i = 0; i < kTexts; ++i) {
        server.sendToAll(text);
        QTest::qWait(10);
    }
    ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return fast.texts.size() == kTexts; }, 60000)) << fast.texts.size();
    EXPECT_EQ(reported.messages().filter("does not read").size(), 1) << reported.messages().join('\n').toStdString();
}

// Each client's cap still let many slow readers hold the station's memory together.
TEST_F(WebServerTest, SlowReadersOverTheTotalBudgetLoseTheLargestAndTheOthersAreServed)
{
    constexpr int kEarlyTexts = 56;   // 14 MiB while only the largest and the fast client listen
    constexpr int kLateTexts = 24;    // 6 MiB to everybody
    // The kernel takes up to a few MiB of each connection; the margins allow for it.
    hxGlobalConfig::instance()->network.webSocketTotalMaxUnsentBytes = 16 * 1024 * 1024;
    restart();
    QtMessageGuard reported({"never watched"});
    QSignalSpy info(&server, &WebServer::sgClientInfo);
    WebClient fast;
    openClient(fast);
    const auto large = openNonReadingClient();
    const QByteArray text(256 * 1024, 'w');
    for (int i = 0; i < kEarlyTexts; ++i) {
        server.sendToAll(text);
        QTest::qWait(5);
    }
    QTest::qWait(200);
    EXPECT_EQ(server.clientCount(), 2) << "dropped while under the budget";
    const auto small1 = openNonReadingClient();
    const auto small2 = openNonReadingClient();
    const quint16 largePort = quint16(info.at(1).at(1).toInt());
    for (int i = 0; i < kLateTexts; ++i) {
        server.sendToAll(text);
        QTest::qWait(10);
    }
    ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 3; }));
    ASSERT_TRUE(waitUntil([&] { return fast.texts.size() == kEarlyTexts + kLateTexts; }, 60000)) << fast.texts.size();
    QTest::qWait(200);
    EXPECT_EQ(server.clientCount(), 3);
    ASSERT_EQ(info.size(), 5);
    EXPECT_FALSE(info.at(4).at(2).toBool());
    EXPECT_EQ(info.at(4).at(1).toInt(), largePort);
    EXPECT_EQ(reported.messages().filter("over all clients").size(), 1) << reported.messages().join('\n').toStdString();
}

TEST_F(WebServerTest, DisconnectReportsTheClientAndLowersTheCount)
{
    QSignalSpy info(&server, &WebServer::sgClientInfo);
    auto client = std::make_unique<WebClient>();
    openClient(*client);
    const quint16 clientPort = client->socket.localPort();
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.at(0).at(1).toInt(), clientPort);
    EXPECT_TRUE(info.at(0).at(2).toBool());

    client->socket.close();
    ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 0; }));
    ASSERT_EQ(info.size(), 2);
    EXPECT_EQ(info.at(1).at(0).toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(info.at(1).at(1).toInt(), clientPort);
    EXPECT_FALSE(info.at(1).at(2).toBool());
}

TEST_F(WebServerTest, StopKeepsClientsAndEmptyCallbackKeepsTheEarlierOne)
{
    WebClient client;
    openClient(client);
    QSignalSpy connected(&server, &WebServer::sgConnected);
    EXPECT_TRUE(server.stopServer());
    ASSERT_FALSE(connected.isEmpty());
    EXPECT_FALSE(connected.last().at(0).toBool());

    client.socket.sendTextMessage(QStringLiteral("still here"));
    ASSERT_TRUE(waitUntil([&] { return !deliveries.empty(); }));

    ASSERT_TRUE(server.startServer(port, {}));
    EXPECT_TRUE(connected.last().at(0).toBool());
    WebClient later;
    openClient(later);
    later.socket.sendTextMessage(QStringLiteral("later"));
    ASSERT_TRUE(waitUntil([&] { return deliveries.size() == 2; }));
    EXPECT_EQ(deliveries.back().bytes, QByteArray("later"));
}

TEST(WebServer, PortInUseFailsWithSgConnectedFalse)
{
    hxGlobalConfig::instance()->network.webSocketListenAddress = QStringLiteral("127.0.0.1");
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    WebServer server;
    QSignalSpy connected(&server, &WebServer::sgConnected);
    EXPECT_FALSE(server.startServer(holder.serverPort(), {}));
    ASSERT_EQ(connected.size(), 1);
    EXPECT_FALSE(connected.at(0).at(0).toBool());
    hxGlobalConfig::instance()->network = NetworkPara();
}

TEST(WebServer, DestroyingWithConnectedClientsIsClean)
{
    hxGlobalConfig::instance()->network.webSocketListenAddress = QStringLiteral("127.0.0.1");
    const quint16 port = freeTcpPort();
    auto server = std::make_unique<WebServer>();
    ASSERT_TRUE(server->startServer(port, {}));
    WebClient client;
    ASSERT_TRUE(client.open(port));
    ASSERT_TRUE(waitUntil([&] { return server->clientCount() == 1; }));
    server.reset();
    EXPECT_TRUE(waitUntil([&] { return client.socket.state() == QAbstractSocket::UnconnectedState; }));
    hxGlobalConfig::instance()->network = NetworkPara();
}

} // namespace
