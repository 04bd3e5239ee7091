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

using ServerLimits = ServerFixture;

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
    const QString picture(256 * 1024, QLatin1Char('A'));
    for (int i = 0; i < kPictures; ++i) {
        sendTo("*", {{"cmd", "algRlt"}, {"i", i}, {"imageData_base64", picture}});
        QTest::qWait(10);
    }
    ASSERT_TRUE(waitUntil([&] { return disconnectedNames.contains("slow"); }));
    ASSERT_TRUE(fast->waitForBodies(kPictures, 60000));
    for (int i = 0; i < kPictures; ++i)
        EXPECT_EQ(fast->bodies().at(i).value("i").toInt(), i);
    EXPECT_EQ(guard.messages().filter("does not read").size(), 1) << guard.messages().join('\n').toStdString();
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

TEST_F(ServerLimits, OneAddressHoldsAtMostItsShareOfConnectionsAndTheRefusalsCostOneLine)
{
    param.network.maxConnectionsPerPeer = 3;
    start();
    QtMessageGuard guard({"never watched"});
    for (int i = 0; i < 3; ++i)
        connectClient(QHostAddress("127.0.0.5"));
    ASSERT_TRUE(waitUntil([&] { return nq()->session_count() == 3; }));
    for (int i = 0; i < 5; ++i) {
        FrameClient extra;
        ASSERT_TRUE(extra.socket()->bind(QHostAddress("127.0.0.5")));
        extra.socket()->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(extra.waitForDisconnect());
    }
    FrameClient *other = bindClient("other", QHostAddress("127.0.0.6"));
    EXPECT_TRUE(other->isConnected());
    EXPECT_EQ(nq()->session_count(), 4);
    const int lines = guard.messages().filter("holds 3 connections").size();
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
