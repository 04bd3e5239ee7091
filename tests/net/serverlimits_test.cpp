// What a peer cannot do to the message server: flood it while its thread is busy, leave what
// is sent to it unread, hold connections without binding, or send large bodies unbound.
#include "casename.h"
#include "nettestsupport.h"
#include "nqtcpserver.h"
#include "qtmessageguard.h"
#include "serverfixture.h"
#include "serverthread.h"
#include "tlsfiles.h"

#include <QSslSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QJsonObject kCommand{{"cmd", "trigerCam"}};

QByteArray packageOf(const QJsonObject &body)
{
    NQ_PROTOCOL_MESSAGE message;
    message.body = body;
    return *make_package(message);
}

QByteArray heartbeatOf(const QString &name)
{
    return packageOf({{"heartbeat", 1}, {"client_name", name}, {"client_ip", "127.0.0.1"}});
}

struct FloodCase
{
    const char *name;
    bool tls;
};

void PrintTo(const FloodCase &c, std::ostream *os)
{
    *os << c.name;
}

class InputBackPressure : public testing::TestWithParam<FloodCase>
{
};

// Ten seconds of a blocked GUI thread under one flooding client grew the process by the
// whole flood: every message became a queued call.
TEST_P(InputBackPressure, FloodWhileTheServerThreadIsBlockedIsHeldBackAndNothingIsLost)
{
    constexpr int kMaxMessages = 100;
    constexpr int kMaxBytes = 1024 * 1024;
    constexpr int kFloodMessages = 30000;   // about 30 MB, more than the kernel's buffers hold
    const bool tls = GetParam().tls;
    ASSERT_TRUE(!tls || TlsFiles::instance().ok()) << "openssl could not make a certificate";
    TcpServerParam param;
    param.host = "127.0.0.1";
    param.port = 0;
    param.clientNames = QStringList{"flood", "other"};
    param.useSsl = tls;
    param.network.tlsCertificate = TlsFiles::instance().certificatePath();
    param.network.tlsKey = TlsFiles::instance().keyPath();
    param.network.sessionQueueMaxMessages = kMaxMessages;
    param.network.sessionQueueMaxBytes = kMaxBytes;
    ServerThread server(param);
    ASSERT_NE(server.port(), 0);
    const QSslCertificate ca = tls ? TlsFiles::instance().certificate() : QSslCertificate();
    FrameClient flooder(ca);
    FrameClient other(ca);
    ASSERT_TRUE(flooder.connectTo(server.port()));
    ASSERT_TRUE(other.connectTo(server.port()));
    flooder.heartbeat("flood");
    other.heartbeat("other");
    ASSERT_TRUE(waitUntil([&] { return server.bound == 2; }));

    QByteArray flood;
    for (int i = 0; i < kFloodMessages; ++i)
        flood += packageOf({{"cmd", "trigerCam"}, {"i", i}, {"pad", QString(960, QLatin1Char('p'))}});
    server.blockServerThreadFor(2000);
    flooder.sendRaw(flood);
    other.send(kCommand);
    QTest::qWait(1500);
    // TCP holds the sender back: its bytes wait on its own side.
    const auto *tlsSocket = qobject_cast<QSslSocket *>(flooder.socket());
    EXPECT_GT(flooder.socket()->bytesToWrite() + (tlsSocket ? tlsSocket->encryptedBytesToWrite() : 0), 0);

    ASSERT_TRUE(waitUntil([&] { return server.messages == kFloodMessages + 1; }, 120000)) << server.messages;
    const int session = server.nq()->clients_snapshot().value("flood").sessId;
    const NQTcpServer::SessionStats stats = server.nq()->session_stats(session);
    EXPECT_LE(stats.peakUndeliveredMessages, kMaxMessages);
    EXPECT_LE(stats.peakUndeliveredBytes, kMaxBytes + flood.size() / kFloodMessages);
    EXPECT_GT(stats.peakUndeliveredMessages, 0);
    // Qt's read buffer is bounded (a TLS socket may decrypt one more piece beyond it).
    EXPECT_LE(stats.peakHeldInputBytes, 4 * 64 * 1024);
    EXPECT_EQ(server.nq()->session_stats(server.nq()->clients_snapshot().value("other").sessId).undeliveredMessages, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, InputBackPressure,
                         testing::Values(FloodCase{"plain", false}, FloodCase{"tls", true}), CaseName());

class ServerLimits : public ServerFixture
{
protected:
    static constexpr int kPictureBytes = 256 * 1024;

    // Sends `count` result messages of a picture's size to client ("*" for all), numbered by "i".
    void sendPictures(const QString &client, int count, int pauseMs)
    {
        const QString picture(kPictureBytes, QLatin1Char('A'));
        for (int i = 0; i < count; ++i) {
            sendTo(client, {{"cmd", "algRlt"}, {"i", i}, {"imageData_base64", picture}});
            QTest::qWait(pauseMs);
        }
    }

    // The reader got all `count` pictures, in order.
    static void expectAllPictures(FrameClient *reader, int count)
    {
        ASSERT_TRUE(reader->waitForBodies(count, 60000));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(reader->bodies().at(i).value("i").toInt(), i);
    }
};

// A client that never read grew the station by everything broadcast to it.
TEST_F(ServerLimits, ClientThatNeverReadsIsDroppedOnceAndTheOthersAreServed)
{
    constexpr int kPictures = 60;
    param.network.sessionMaxUnsentBytes = 1024 * 1024;
    start();
    QtMessageGuard guard({"never watched"});
    NonReadingSocket slow(port);
    ASSERT_TRUE(slow.send(heartbeatOf("slow")));
    ASSERT_TRUE(waitUntil([&] { return boundSession("slow") != 0; }));
    FrameClient *fast = bindClient("fast");
    sendPictures("*", kPictures, 10);
    ASSERT_TRUE(waitUntil([&] { return disconnectedNames.contains("slow"); }));
    expectAllPictures(fast, kPictures);
    EXPECT_EQ(guard.messages().filter("does not read").size(), 1) << guard.messages().join('\n').toStdString();
}

// The cap is per session: a dozen slow readers together held some 700 MiB.
TEST_F(ServerLimits, SlowReadersOverTheTotalBudgetLoseTheLargestAndTheOthersAreServed)
{
    constexpr int kPrivatePictures = 56;     // 14 MiB to the largest alone
    constexpr int kBroadcastPictures = 24;   // 6 MiB to everybody
    // The kernel takes up to a few MiB of each connection; the margins allow for it.
    param.network.totalMaxUnsentBytes = 16 * 1024 * 1024;
    start();
    QtMessageGuard guard({"never watched"});
    std::vector<std::unique_ptr<NonReadingSocket>> slow;
    for (const char *name : {"large", "small1", "small2"}) {
        slow.push_back(std::make_unique<NonReadingSocket>(port));
        ASSERT_TRUE(slow.back()->send(heartbeatOf(name)));
        ASSERT_TRUE(waitUntil([&] { return boundSession(name) != 0; }));
    }
    FrameClient *fast = bindClient("fast");
    sendPictures("large", kPrivatePictures, 5);
    QTest::qWait(200);
    EXPECT_NE(boundSession("large"), 0) << "dropped while under the budget";
    sendPictures("*", kBroadcastPictures, 10);
    ASSERT_TRUE(waitUntil([&] { return disconnectedNames.contains("large"); }));
    expectAllPictures(fast, kBroadcastPictures);
    QTest::qWait(200);
    EXPECT_EQ(disconnectedNames, QStringList{"large"});
    EXPECT_NE(boundSession("small1"), 0);
    EXPECT_NE(boundSession("small2"), 0);
    EXPECT_EQ(guard.messages().filter("over all sessions").size(), 1) << guard.messages().join('\n').toStdString();
}

// 256 connections that never bound locked every real client out, for good.
TEST_F(ServerLimits, IdleConnectionsFillingTheTableDoNotLockOutARealClient)
{
    constexpr int kIdle = 300;
    param.network.bindTimeoutMs = 120000;   // only eviction can make room within the test
    start();
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const auto closedByServer = [&] {
        return int(std::count_if(idle.begin(), idle.end(), [](const std::unique_ptr<QTcpSocket> &socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        }));
    };
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        // Ten connections per address, under the per-peer cap.
        ASSERT_TRUE(idle.back()->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i / 10))));
        idle.back()->connectToHost(QHostAddress::LocalHost, port);
        // In small groups: past the listen backlog the kernel completes connections it then
        // drops, and a peer that sends nothing never learns of it.
        if (i % 20 == 19 || i == kIdle - 1) {
            ASSERT_TRUE(waitUntil([&] { return nq()->session_count() + closedByServer() == i + 1; }, 60000))
                << closedByServer() << " closed, " << nq()->session_count() << " sessions";
        }
    }
    EXPECT_EQ(closedByServer(), kIdle - param.network.maxConnections);
    EXPECT_EQ(nq()->session_count(), param.network.maxConnections);
    // The first connections went to make room: the latest stay.
    EXPECT_EQ(idle.front()->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(idle.back()->state(), QAbstractSocket::ConnectedState);

    FrameClient *line = bindClient("line", QHostAddress("127.0.0.2"));
    line->send(kCommand);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front().first, "line");
}

TEST_F(ServerLimits, SessionThatDoesNotBindInTimeIsClosedAndABoundOneStays)
{
    param.network.bindTimeoutMs = 1000;
    start();
    FrameClient *silent = connectClient();
    FrameClient *unknown = connectClient();
    unknown->send({{"identify", "nobody"}});   // names no client of the table: binds nothing
    FrameClient *ctl = bindClient("ctl");
    ASSERT_TRUE(silent->waitForDisconnect());
    ASSERT_TRUE(unknown->waitForDisconnect());
    QTest::qWait(300);
    EXPECT_TRUE(ctl->isConnected());
    EXPECT_EQ(nq()->session_count(), 1);
    sendTo("ctl", {{"n", 1}});
    EXPECT_TRUE(ctl->waitForBodies(1));
}

// One address topping up its share of idle connections reset every real client behind it.
TEST_F(ServerLimits, AnAddressFullOfIdleConnectionsLetsARealClientOfItBind)
{
    const int share = param.network.maxConnectionsPerPeer;
    start();
    QtMessageGuard guard({"never watched"});
    std::vector<FrameClient *> idle;
    for (int i = 0; i < share; ++i) {
        idle.push_back(connectClient(QHostAddress("127.0.0.5")));
        // One at a time, so the server's accept order is the order here.
        ASSERT_TRUE(waitUntil([&] { return nq()->session_count() == i + 1; }));
    }

    FrameClient *line = bindClient("line", QHostAddress("127.0.0.5"));
    line->send(kCommand);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front().first, "line");
    EXPECT_TRUE(line->isConnected());
    // The address's oldest idle connection made the room; the others stay.
    EXPECT_TRUE(idle.front()->waitForDisconnect());
    EXPECT_TRUE(idle.back()->isConnected());
    EXPECT_EQ(nq()->session_count(), share);
    EXPECT_EQ(guard.messages().filter("its oldest unbound session is closed").size(), 1)
        << guard.messages().join('\n').toStdString();
}

TEST_F(ServerLimits, AnAddressWhoseSharedSessionsAreAllBoundIsRefusedFurtherOnesAtOneLine)
{
    param.network.maxConnectionsPerPeer = 3;
    start();
    QtMessageGuard guard({"never watched"});
    for (int i = 0; i < 3; ++i)
        bindClient(QStringLiteral("bound%1").arg(i), QHostAddress("127.0.0.5"));
    for (int i = 0; i < 5; ++i) {
        FrameClient extra;
        ASSERT_TRUE(extra.socket()->bind(QHostAddress("127.0.0.5")));
        extra.socket()->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(extra.waitForDisconnect());
    }
    FrameClient *other = bindClient("other", QHostAddress("127.0.0.6"));
    EXPECT_TRUE(other->isConnected());
    EXPECT_EQ(nq()->session_count(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(boundSession(QStringLiteral("bound%1").arg(i)), 0);
    const int lines = guard.messages().filter("holds 3 connections already, all bound").size();
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 2) << guard.messages().join('\n').toStdString();
}

// An unbound peer could make the station buffer 100 MiB per body.
TEST_F(ServerLimits, LargeBodyEndsAnUnboundSessionButMayFollowAHeartbeatInTheSameBurst)
{
    param.network.unboundMaxBodyBytes = 1024;
    start();
    const QJsonObject large{{"cmd", "algRlt"}, {"pad", QString(4096, QLatin1Char('x'))}};
    FrameClient *stranger = connectClient();
    stranger->send(large);
    ASSERT_TRUE(stranger->waitForDisconnect());

    FrameClient *named = connectClient();
    named->sendRaw(heartbeatOf("named") + packageOf(large));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front(), qMakePair(QStringLiteral("named"), large));
    EXPECT_TRUE(named->isConnected());
}

} // namespace
