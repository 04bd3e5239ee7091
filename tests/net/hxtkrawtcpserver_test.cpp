/*
 * Exercises hxtkRawTcpServer over real loopback sockets: session ids, sending, callbacks,
 * disconnects, shutdown and the choice of listen address. The fixture's slots append what the
 * signals report to shared records, and the tests read those after waitUntil has run the event
 * loop, since signals and client sockets are served on the test's thread. Callbacks write to
 * variables local to a test and take a mutex for it. The tests at the end do without the fixture
 * and start servers of their own.
 */
#include "hxtkrawtcpserver.h"

#include "nettestsupport.h"
#include "qtmessageguard.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <memory>
#include <thread>

namespace {

QSharedPointer<QByteArray> block(const QByteArray &bytes)
{
    return QSharedPointer<QByteArray>::create(bytes);
}

// A listening server with a record of its signals, in the order they came.
class RawServerTest : public ::testing::Test
{
protected:
    // The slots are connected before the server listens, so no signal of an early client can be
    // missed.
    void SetUp() override
    {
        // With the server as context object, a signal emitted on another thread is queued to the
        // server's thread. The records are therefore touched by one thread only and need no lock.
        QObject::connect(&server, &hxtkRawTcpServer::client_status_changed, &server,
                         [this](int id, ServerStatus status) {
                             events << QStringLiteral("status %1 %2").arg(id).arg(int(status));
                             if (status == ClientConnected)
                                 ids << id;
                         });
        QObject::connect(&server, &hxtkRawTcpServer::client_connect_status, &server,
                         [this](const QString &name, ServerStatus status) {
                             events << QStringLiteral("peer %1 %2").arg(name).arg(int(status));
                         });
        QObject::connect(&server, &hxtkRawTcpServer::data_received, &server,
                         [this](int id, QSharedPointer<QByteArray> bytes) {
                             EXPECT_EQ(QThread::currentThread(), server.thread());
                             // TCP may hand over one message in several pieces, so the bytes are
                             // appended. Indexing also creates the entry, which means an id is
                             // present here once any signal named it.
                             received[id] += *bytes;
                         });
        // Port 0 lets the system pick a free port; clients learn it from serverPort().
        ASSERT_TRUE(server.server_begin(QStringLiteral("127.0.0.1"), 0));
    }

    // Connects a client and returns the session id the server gave it.
    int connectClient(RawTestClient &client)
    {
        // The count is taken before connecting, so the first id added after it belongs to this
        // client. This holds as long as clients are connected one at a time.
        const int before = ids.size();
        EXPECT_TRUE(client.connectTo(server.serverPort()));
        EXPECT_TRUE(waitUntil([&] { return ids.size() > before; }));
        // -1 stands for no session reported at all and keeps last() away from an empty list.
        return ids.isEmpty() ? -1 : ids.last();
    }

    // Qt's complaints about sockets or objects used from the wrong thread fail the test.
    QtMessageGuard guard{{"QSocketNotifier", "QObject", "QThread", "QIODevice", "QAbstractSocket"}};
    // Declared after the guard and so destroyed before it: complaints raised while the server is
    // torn down are still caught.
    hxtkRawTcpServer server;
    // Entries read "status <id> <code>" or "peer <name> <code>", where code 2 comes with a connect
    // and 3 with a disconnect.
    QStringList events;
    QList<int> ids;
    QMap<int, QByteArray> received;
};

TEST_F(RawServerTest, BroadcastReachesEachClientOnceAndSendDataOnlyItsPeer)
{
    RawTestClient a;
    RawTestClient b;
    const int idA = connectClient(a);
    connectClient(b);

    server.broadcast_data(block("hello;"));
    server.send_data(idA, block("only-a;"));
    // An id without a session: these bytes must reach neither client.
    server.send_data(idA + 1000, block("nobody;"));
    // Writes to one client keep their order, so the closing broadcast shows that nothing else came.
    server.broadcast_data(block("end;"));

    // The sizes are the sums of the expected texts: 6 + 7 + 4 = 17 for a, and 6 + 4 = 10 for b.
    ASSERT_TRUE(a.waitForReceived(17));
    ASSERT_TRUE(b.waitForReceived(10));
    // waitForReceived is content with at least that many bytes, so a surplus copy gets another 50
    // ms to show up.
    QTest::qWait(50);
    EXPECT_EQ(a.received, QByteArray("hello;only-a;end;"));
    EXPECT_EQ(b.received, QByteArray("hello;end;"));
}

TEST_F(RawServerTest, SendsFromAnotherThreadReachTheClients)
{
    RawTestClient a;
    RawTestClient b;
    const int idA = connectClient(a);
    connectClient(b);

    std::thread sender([&] {
        server.broadcast_data(block("all;"));
        server.send_data(idA, block("a;"));
    });
    // Joining blocks the test's thread, so both sends have to return without its event loop.
    // Delivery is waited for only afterwards.
    sender.join();

    ASSERT_TRUE(a.waitForReceived(6));
    ASSERT_TRUE(b.waitForReceived(4));
    EXPECT_EQ(a.received, QByteArray("all;a;"));
    EXPECT_EQ(b.received, QByteArray("all;"));
}

TEST_F(RawServerTest, ReceivedBytesReachTheSignalAndOnlyLaterSessionsGetTheCallback)
{
    RawTestClient early;
    const int idEarly = connectClient(early);

    QMutex mutex;
    QByteArray viaCallback;
    // Set between the two connections: early's session already exists and stays without the
    // callback, late's session starts with it.
    server.set_data_callback([&](const QByteArray &bytes) {
        QMutexLocker lock(&mutex);
        viaCallback += bytes;
    });
    RawTestClient late;
    const int idLate = connectClient(late);

    early.send("from-early");
    late.send("from-late");
    ASSERT_TRUE(waitUntil([&] { return received[idEarly].size() == 10 && received[idLate].size() == 9; }));
    EXPECT_EQ(received[idEarly], QByteArray("from-early"));
    EXPECT_EQ(received[idLate], QByteArray("from-late"));
    // There is no separate wait for the callback: it must have seen the bytes by the time the
    // signal delivered them.
    QMutexLocker lock(&mutex);
    EXPECT_EQ(viaCallback, QByteArray("from-late"));
}

TEST_F(RawServerTest, SessionCallbacksNameTheSessionAndEndItOnceNothingMoreCanCome)
{
    QMutex mutex;
    QMap<int, QByteArray> bySession;
    QList<int> ended;
    // Set before either client connects, because a session that is already running would not get
    // the callbacks.
    server.set_session_callbacks(
        [&](int session, const QByteArray &bytes) {
            QMutexLocker lock(&mutex);
            EXPECT_FALSE(ended.contains(session)) << "data after the end of session " << session;
            bySession[session] += bytes;
        },
        [&](int session) {
            QMutexLocker lock(&mutex);
            ended << session;
        });
    RawTestClient leaving;
    const int idLeaving = connectClient(leaving);
    RawTestClient staying;
    const int idStaying = connectClient(staying);
    leaving.send("bye");
    staying.send("hi");
    ASSERT_TRUE(waitUntil([&] { return received[idLeaving].size() == 3 && received[idStaying].size() == 2; }));
    // abort() drops the connection without a closing handshake; only this session may be reported
    // as ended.
    leaving.socket().abort();
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker lock(&mutex);
        return ended == QList<int>{idLeaving};
    }));
    // Called without holding the mutex, since the end callback locks it too and would block. The
    // check right after it requires that staying's end has been reported before server_end()
    // returns.
    server.server_end();
    QMutexLocker lock(&mutex);
    EXPECT_EQ(ended, (QList<int>{idLeaving, idStaying}));
    EXPECT_EQ(bySession.value(idLeaving), QByteArray("bye"));
    EXPECT_EQ(bySession.value(idStaying), QByteArray("hi"));
}

TEST_F(RawServerTest, DisconnectReportsThePeerNameFirstAndServerEndReportsNothing)
{
    RawTestClient leaving;
    const int idLeaving = connectClient(leaving);
    const QString name = QStringLiteral("127.0.0.1:%1").arg(leaving.localPort());
    // On connecting, the status with the id comes first and the peer name second; on disconnecting
    // the order is reversed.
    EXPECT_EQ(events, (QStringList{QStringLiteral("status %1 2").arg(idLeaving),
                                   QStringLiteral("peer %1 2").arg(name)}));

    events.clear();
    leaving.socket().disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (QStringList{QStringLiteral("peer %1 3").arg(name),
                                   QStringLiteral("status %1 3").arg(idLeaving)}));

    RawTestClient staying;
    connectClient(staying);
    events.clear();
    server.server_end();
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(staying.waitForDisconnected());
    // Gives signals still queued at server_end() the time to arrive before the record is found
    // empty.
    QTest::qWait(50);
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// Linux hands a closed descriptor to the next connection at once; an id taken from the
// descriptor would let a late report of the old session stand for the new one.
TEST_F(RawServerTest, SessionIdIsNotReusedAfterADisconnect)
{
    // Held by pointer so that the client can be destroyed, and its descriptor freed, before the
    // second one connects.
    auto first = std::make_unique<RawTestClient>();
    const int idFirst = connectClient(*first);
    first->socket().disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return events.contains(QStringLiteral("status %1 3").arg(idFirst)); }));
    first.reset();

    RawTestClient second;
    const int idSecond = connectClient(second);
    EXPECT_NE(idSecond, idFirst);
    second.send("x");
    ASSERT_TRUE(waitUntil([&] { return received.value(idSecond) == "x"; }));
    // The slot creates an entry for each id it is given, so a missing entry proves that no data
    // was reported under the old id.
    EXPECT_FALSE(received.contains(idFirst));
}

TEST(RawServer, PeerNames)
{
    struct Case
    {
        QString address;
        int port;
        QString name;
    };
    // An IPv4 peer seen through an IPv6 socket loses its ::ffff: prefix, so both forms give the
    // same name.
    const std::vector<Case> cases{
        {QStringLiteral("::ffff:192.168.1.20"), 6000, QStringLiteral("192.168.1.20:6000")},
        {QStringLiteral("192.168.1.20"), 6000, QStringLiteral("192.168.1.20:6000")},
        {QStringLiteral("127.0.0.1"), 1, QStringLiteral("127.0.0.1:1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(hxtkRawTcpServer::peer_name_for(c.address, c.port), c.name);
    }
}

TEST(RawServer, ListenAddresses)
{
    struct Case
    {
        QString host;
        bool listens;
        QHostAddress address;
    };
    // Blanks around an address are ignored, while a text that is no address, or a null one, makes
    // the start fail instead of listening on every interface.
    const std::vector<Case> cases{
        {QStringLiteral("*"), true, QHostAddress(QHostAddress::Any)},
        {QStringLiteral(" 127.0.0.1 "), true, QHostAddress(QHostAddress::LocalHost)},
        {QStringLiteral("::1"), true, QHostAddress(QHostAddress::LocalHostIPv6)},
        {QStringLiteral("no-address"), false, QHostAddress()},
        {QString(), false, QHostAddress()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        hxtkRawTcpServer server;
        EXPECT_EQ(server.server_begin(c.host, 0), c.listens);
        EXPECT_EQ(server.isListening(), c.listens);
        if (c.listens) {
            EXPECT_EQ(server.serverAddress(), c.address);
        }
    }
}

TEST(RawServer, PortInUseFailsAndTheServerCanStartAgain)
{
    hxtkRawTcpServer holder;
    ASSERT_TRUE(holder.server_begin(QStringLiteral("127.0.0.1"), 0));
    hxtkRawTcpServer server;
    // The holder still listens on that port. The failed attempt must leave this same object able
    // to start on another port.
    EXPECT_FALSE(server.server_begin(QStringLiteral("127.0.0.1"), holder.serverPort()));
    EXPECT_TRUE(server.server_begin(QStringLiteral("127.0.0.1"), 0));
}

} // namespace
