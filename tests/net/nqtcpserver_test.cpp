/*
 * Drives the message server through real sockets: how heartbeats and identifies bind names to
 * sessions, how messages are routed by name, and what happens to malformed input, excess
 * connections and taken ports. Most tests set param before start(), bind clients, and then compare
 * the fixture's records of received messages and of names that came and went. As clients and
 * server run side by side, a test that expects nothing to happen usually sends a later marker
 * message and waits for that. The listening and lifecycle tests build their own server.
 */
#include "casename.h"
#include "categorylogcapture.h"
#include "malformedframes.h"
#include "nettestsupport.h"
#include "nqconstants.h"
#include "serverfixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QJsonObject kCommand{{"cmd", "trigerCam"}};

using MessageServer = ServerFixture;

TEST_F(MessageServer, HeartbeatBindsAClientAndMessagesFlowBothWays)
{
    start();
    FrameClient *ctl = bindClient("ctl");
    ctl->send(kCommand);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front(), qMakePair(QStringLiteral("ctl"), kCommand));
    // An unknown name entered by its heartbeat comes online without a connected signal.
    EXPECT_TRUE(connectedNames.isEmpty());

    sendTo("ctl", {{"cmd", "triggerAck"}});
    ASSERT_TRUE(ctl->waitForBodies(1));
    EXPECT_EQ(ctl->bodies().front(), (QJsonObject{{"cmd", "triggerAck"}}));

    // A heartbeat is the server's own and never reaches the application, whatever else it holds.
    ctl->send({{"heartbeat", 1}, {"client_name", "ctl"}, {"client_ip", "127.0.0.1"}, {"cmd", "exitApp"}});
    ctl->send({{"cmd", "last"}});
    // Messages of one connection keep their order, so once "last" is in as the second message, the
    // heartbeat before it has been handled and was not passed on.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received.back().second, (QJsonObject{{"cmd", "last"}}));

    ctl->abort();
    ASSERT_TRUE(waitUntil([&] { return disconnectedNames == QStringList{"ctl"}; }));
    // Session 0 means that the name is bound to no session.
    EXPECT_EQ(boundSession("ctl"), 0);
    bindClient("ctl");
    // The name is known from its first visit, so this time its return is signalled.
    EXPECT_EQ(connectedNames, QStringList{"ctl"});
}

TEST_F(MessageServer, HeartbeatWithoutAddressEntersNoClient)
{
    start();
    FrameClient *client = connectClient();
    client->heartbeat("nameless", QString());
    // The probe's round trip gives the server time to handle the heartbeat before the snapshot is
    // read.
    FrameClient *probe = bindClient("probe");
    probe->send(kCommand);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_FALSE(nq()->clients_snapshot().contains("nameless"));
}

// A nameless entry came first in name order and hid the session's real name: all its
// messages were dropped.
TEST_F(MessageServer, HeartbeatWithoutANameEntersNoClientAndHidesNoLaterName)
{
    start();
    FrameClient *client = connectClient();
    client->heartbeat(QString());
    FrameClient *probe = bindClient("probe");
    probe->send(kCommand);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_FALSE(nq()->clients_snapshot().contains(QString()));
    // The same session now gives a real name. Its command must arrive under that name, unaffected
    // by the earlier nameless heartbeat.
    client->heartbeat("named");
    ASSERT_TRUE(waitUntil([&] { return boundSession("named") != 0; }));
    client->send(kCommand);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received.back().first, "named");
}

TEST_F(MessageServer, SendsToOneNameOrToAllBoundSessionsAndDropsUnboundTraffic)
{
    start();
    FrameClient *a = bindClient("a");
    FrameClient *b = bindClient("b");
    FrameClient *unbound = connectClient();
    unbound->send(kCommand);

    sendTo("a", {{"n", 1}});
    sendTo("nobody", {{"n", 2}});
    // The star addresses all bound sessions, so a gets messages 1 and 3 and b gets only 3. Message
    // 2 has no receiver and vanishes.
    sendTo("*", {{"n", 3}});
    ASSERT_TRUE(a->waitForBodies(2));
    ASSERT_TRUE(b->waitForBodies(1));
    b->send({{"cmd", "from-b"}});
    // The unbound client sent its command earlier, but only b's message may end this wait; the
    // comparison below would show the other one.
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));

    EXPECT_EQ(a->bodies(), (QList<QJsonObject>{{{"n", 1}}, {{"n", 3}}}));
    EXPECT_EQ(b->bodies(), (QList<QJsonObject>{{{"n", 3}}}));
    EXPECT_TRUE(unbound->bodies().isEmpty());
    // Only b's command reached the application: the unbound one was dropped.
    EXPECT_EQ(received, (QList<QPair<QString, QJsonObject>>{{"b", {{"cmd", "from-b"}}}}));
}

TEST_F(MessageServer, MessagesSentFromOtherThreadsArriveInOrder)
{
    constexpr int kPerThread = 200;
    start();
    FrameClient *ctl = bindClient("ctl");
    std::vector<std::unique_ptr<QThread>> senders;
    for (int t = 0; t < 3; ++t) {
        senders.emplace_back(QThread::create([this, t] {
            // Sender 0 broadcasts while the other two address ctl by name. With ctl as the only
            // bound client, all 600 messages end up on its one connection.
            for (int i = 0; i < kPerThread; ++i)
                sendTo(t == 0 ? "*" : "ctl", {{"t", t}, {"i", i}});
        }));
        senders.back()->start();
    }
    // wait() blocks the test's thread, so the senders must be able to finish without its event
    // loop.
    for (auto &sender : senders)
        ASSERT_TRUE(sender->wait(30000));
    ASSERT_TRUE(ctl->waitForBodies(3 * kPerThread));
    // Holds the next index expected from each sender. Order counts only within one sender, so they
    // may interleave freely: bodies (0,0), (1,0), (0,1) leave {2, 1, 0}.
    QList<int> next{0, 0, 0};
    for (const QJsonObject &body : ctl->bodies()) {
        const int t = body.value("t").toInt();
        ASSERT_EQ(body.value("i").toInt(), next[t]++) << "sender " << t;
    }
    EXPECT_EQ(next, (QList<int>{kPerThread, kPerThread, kPerThread}));
}

TEST_F(MessageServer, SessionBoundUnderTwoNamesGetsOneCopyOfABroadcast)
{
    start();
    FrameClient *both = bindClient("first");
    both->heartbeat("second");
    // Both names now point to one session, so a broadcast that went by names would reach it twice.
    ASSERT_TRUE(waitUntil([&] { return boundSession("second") == boundSession("first"); }));
    sendTo("*", {{"n", 1}});
    sendTo("second", {{"n", 2}});
    ASSERT_TRUE(both->waitForBodies(2));
    // Two bodies are enough to end the wait above; a second copy of the broadcast gets this time
    // to appear.
    QTest::qWait(100);
    EXPECT_EQ(both->bodies(), (QList<QJsonObject>{{{"n", 1}}, {{"n", 2}}}));
}

TEST_F(MessageServer, IdentifyOfANameOnlineElsewhereClosesTheNewcomer)
{
    param.clientNames = QStringList{"line", "spare"};
    start();
    FrameClient *holder = bindClient("line");
    FrameClient *newcomer = connectClient();
    // The newcomer first binds a name of its own, so that closing it has a name to take offline.
    newcomer->heartbeat("spare");
    ASSERT_TRUE(waitUntil([&] { return boundSession("spare") != 0; }));
    // The name is held by a live session, so the claim is refused by closing the claimant, not the
    // holder.
    newcomer->send({{"identify", "line"}});
    ASSERT_TRUE(newcomer->waitForDisconnect());
    // The newcomer's own name went offline with it; the holder keeps its name and its traffic.
    ASSERT_TRUE(waitUntil([&] { return disconnectedNames == QStringList{"spare"}; }));
    EXPECT_EQ(boundSession("spare"), 0);
    sendTo("line", {{"n", 1}});
    ASSERT_TRUE(holder->waitForBodies(1));
    EXPECT_TRUE(holder->isConnected());

    // Identify of an offline known name binds it, and the identify itself reaches the application.
    FrameClient *second = connectClient();
    // Unlike a heartbeat, an identify is passed on to the application, here under the name it has
    // just bound.
    second->send({{"identify", "spare"}, {"cmd", "hello"}});
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front().first, "spare");
    sendTo("spare", {{"n", 2}});
    ASSERT_TRUE(second->waitForBodies(1));
}

TEST_F(MessageServer, AnIdentifyOfTheNameItsSessionHoldsReachesTheApplicationAsThatClients)
{
    start();
    FrameClient *line = bindClient("line");
    // Remembered to show that the identify neither moves the name to another session nor counts as
    // a conflict with its own holder.
    const int session = boundSession("line");
    const QJsonObject identify{{"identify", "line"}, {"cmd", "hello"}};
    line->send(identify);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front(), qMakePair(QStringLiteral("line"), identify));
    EXPECT_EQ(boundSession("line"), session);
    EXPECT_TRUE(line->isConnected());
}

TEST_F(MessageServer, IdentifyOfAnUnknownNameBindsNothing)
{
    start();
    FrameClient *client = connectClient();
    client->send({{"identify", "ghost"}});
    // Had the identify bound the session, this command would come in under "ghost"; the first
    // message to arrive has to be the probe's.
    client->send(kCommand);
    sendTo("*", {{"n", 1}});
    FrameClient *probe = bindClient("probe");
    probe->send(kCommand);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front().first, "probe");
    EXPECT_TRUE(client->bodies().isEmpty());
    EXPECT_FALSE(nq()->clients_snapshot().contains("ghost"));
}

TEST_F(MessageServer, KnownClientNamesAreTheOnlyOnesThatBind)
{
    param.clientNames = QStringList{"line"};
    start();
    FrameClient *stranger = connectClient();
    stranger->heartbeat("stranger");
    // The heartbeat bound nothing because its name is not in the list, so this command has no
    // sender name and is dropped.
    stranger->send(kCommand);
    FrameClient *line = bindClient("line");
    // A configured name is signalled as connected at its first heartbeat, whereas a name that is
    // new to the server is not.
    EXPECT_EQ(connectedNames, QStringList{"line"});
    line->send(kCommand);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.front().first, "line");
    EXPECT_FALSE(nq()->clients_snapshot().contains("stranger"));
}

// One claim on a name that another session holds. The outcome depends on whether both come from
// the same address and, if not, on whether the holder has been silent longer than the limit.
struct TakeoverCase
{
    const char *name;
    const char *claimantSource;   // local address the claimant connects from
    int silenceMs;                // the server's silence limit
    int holderQuietMs;            // how long the holder stays silent before the claim
    bool takesOver;
};

// Makes failure output show the row's name instead of the raw bytes of the struct.
void PrintTo(const TakeoverCase &c, std::ostream *os)
{
    *os << c.name;
}

class NameTakeover : public ServerFixture, public testing::WithParamInterface<TakeoverCase>
{
};

TEST_P(NameTakeover, HeartbeatTakesANameOnlyFromTheSameAddressOrAfterSilence)
{
    const TakeoverCase &c = GetParam();
    // Has to be set before start(), which brings the server up with these parameters.
    param.network.nameTakeoverSilenceMs = c.silenceMs;
    start();
    FrameClient *holder = bindClient("ctl");
    const int holderSession = boundSession("ctl");
    QTest::qWait(c.holderQuietMs);

    FrameClient *claimant = connectClient(QHostAddress(QString::fromLatin1(c.claimantSource)));
    claimant->heartbeat("ctl");
    // A second name on the claimant's session shows that its claim has been handled.
    claimant->heartbeat("claimant-probe");
    ASSERT_TRUE(waitUntil([&] { return boundSession("claimant-probe") != 0; }));

    const int claimantSession = boundSession("claimant-probe");
    EXPECT_EQ(boundSession("ctl"), c.takesOver ? claimantSession : holderSession);
    // Sent to the name, not to a session, so it shows who really gets the traffic after the claim.
    sendTo("ctl", {{"n", 1}});
    FrameClient *target = c.takesOver ? claimant : holder;
    ASSERT_TRUE(target->waitForBodies(1));
    QTest::qWait(50);
    EXPECT_EQ(holder->bodies().size(), c.takesOver ? 0 : 1);
    EXPECT_EQ(claimant->bodies().size(), c.takesOver ? 1 : 0);
}

// The same address wins at once despite the 60000 ms limit, and another address is refused under
// that limit. In the last row the holder stays quiet for 400 ms against a limit of 200, so the
// other address wins too.
INSTANTIATE_TEST_SUITE_P(Table, NameTakeover,
                         testing::Values(TakeoverCase{"same_address_takes_over", "127.0.0.1", 60000, 0, true},
                                         TakeoverCase{"other_address_refused", "127.0.0.2", 60000, 0, false},
                                         TakeoverCase{"other_address_after_silence", "127.0.0.2", 200, 400, true}),
                         CaseName());

TEST_F(MessageServer, ReceiversMayAnswerFromTheirSlotsAtOnce)
{
    // The name is configured so that its first heartbeat emits the connected signal, which
    // triggers the greeting.
    param.clientNames = QStringList{"ctl"};
    start();
    // Direct connections: the slots run inside the server's signal emission.
    QObject::connect(server.get(), &hxTcpServer::signal_client_connected, server.get(),
                     [this](const QString &client) { sendTo(client, {{"hello", client}}); }, Qt::DirectConnection);
    // sendTo() enters the server again from inside its own emission. A plain lock held during the
    // emission would hang here.
    QObject::connect(server.get(), &hxTcpServer::signal_message_received, server.get(),
                     [this](const QString &client, const QSharedPointer<NQ_PROTOCOL_MESSAGE> &) {
                         sendTo(client, {{"cmd", "triggerAck"}});
                     },
                     Qt::DirectConnection);
    FrameClient *ctl = bindClient("ctl");
    ctl->send(kCommand);
    ASSERT_TRUE(ctl->waitForBodies(2));
    // The greeting comes first because the name is bound before the command is handled.
    EXPECT_EQ(ctl->bodies(), (QList<QJsonObject>{{{"hello", "ctl"}}, {{"cmd", "triggerAck"}}}));
}

class MalformedOverSocket : public ServerFixture, public testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedOverSocket, DeliversWhatIsSoundAndClosesALostStream)
{
    const MalformedCase &c = GetParam();
    start();
    FrameClient *client = bindClient("ctl");
    // Both parts go out in one buffer, so the following frame lies right behind the malformed
    // input when the reader gets to it.
    client->sendRaw(c.bytes + followingFrame());

    QList<QJsonObject> expected = c.delivered;
    if (c.followingDelivered)
        expected.append(QJsonObject{{"after", 1}});
    if (c.streamStays) {
        // With a following frame there is something to wait for. Without one, as in the row whose
        // header announces 104857600 bytes, only a pause can show that nothing is delivered and
        // the connection stays.
        if (c.followingDelivered)
            ASSERT_TRUE(waitUntil([&] { return received.size() == expected.size(); }));
        else
            QTest::qWait(300);
        EXPECT_TRUE(client->isConnected());
        EXPECT_EQ(nq()->session_count(), 1);
    } else {
        ASSERT_TRUE(client->waitForDisconnect());
        // The session goes away some time after the client sees the close, hence a wait of its
        // own.
        ASSERT_TRUE(waitUntil([&] { return nq()->session_count() == 0; }));
        EXPECT_EQ(disconnectedNames, QStringList{"ctl"});
    }
    EXPECT_EQ(receivedFrom("ctl"), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedOverSocket, testing::ValuesIn(malformedCases()),
                         CaseName());

TEST_F(MessageServer, ConnectionsOverTheLimitAreClosedAtAccept)
{
    param.network.maxConnections = 2;
    start();
    FrameClient *a = bindClient("a");
    FrameClient *b = bindClient("b");
    FrameClient third;
    // The system completes the connection before the server gets to refuse it, so the test waits
    // for a close, not for a failed connect.
    third.socket()->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(third.waitForDisconnect());
    EXPECT_EQ(nq()->session_count(), 2);
    EXPECT_TRUE(a->isConnected());
    EXPECT_TRUE(b->isConnected());

    // Once a place is free, a new connection is served again.
    a->abort();
    ASSERT_TRUE(waitUntil([&] { return nq()->session_count() == 1; }));
    FrameClient *c = bindClient("c");
    EXPECT_TRUE(c->isConnected());
}

TEST_F(MessageServer, ChurnOfConnectBindAbortLeavesAnotherClientsTrafficAndThreadsIntact)
{
    constexpr int kCycles = 1000;
    start();
    FrameClient *steady = bindClient("steady");
    // Taken with the steady client connected, so its threads are part of the baseline that the end
    // of the test has to return to.
    const int baselineThreads = settledThreadCount();

    int lastSession = boundSession("steady");
    for (int i = 0; i < kCycles; ++i) {
        FrameClient churn;
        ASSERT_TRUE(churn.connectTo(port));
        churn.heartbeat("churn");
        // The aborted client of the cycle before may still hold the name. Asking for a greater id
        // keeps that old binding, or 0 for none, from passing as the new one.
        ASSERT_TRUE(waitUntil([&] { return boundSession("churn") > lastSession; })) << "cycle " << i;
        // Session ids only grow: a new connection never inherits an old id.
        lastSession = boundSession("churn");
        sendTo("steady", {{"i", i}});
        sendTo("*", {{"all", i}});
        // The end of this session is not awaited, so closing one session overlaps with opening the
        // next.
        churn.abort();
    }
    // Each cycle sends the steady client one direct message and one broadcast, 2000 in all. Cycle
    // 3 must therefore be found at positions 6 and 7.
    ASSERT_TRUE(steady->waitForBodies(2 * kCycles, 60000));
    for (int i = 0; i < kCycles; ++i) {
        ASSERT_EQ(steady->bodies().at(2 * i), (QJsonObject{{"i", i}}));
        ASSERT_EQ(steady->bodies().at(2 * i + 1), (QJsonObject{{"all", i}}));
    }
    EXPECT_TRUE(waitUntil([&] { return nq()->session_count() == 1; }));
    // Threads end some time after their sessions, so the count is polled until it is back at the
    // baseline.
    EXPECT_TRUE(waitUntil([&] { return processThreadCount() == baselineThreads; }))
        << processThreadCount() << " threads, " << baselineThreads << " before";
}

TEST_F(MessageServer, LogsEachConnectionAndAnUnknownClientOnceButNotAKnownClientsHeartbeat)
{
    // Every warning is let through, so a repeated one would show.
    param.network.peerWarningIntervalMs = 0;
    // The capture starts before the server does, so the lines of the very first connection are in
    // it.
    const CategoryLogCapture log("hx.net", QtDebugMsg);
    start();
    FrameClient *client = connectClient();
    ASSERT_TRUE(waitUntil([&] { return nq()->session_count() == 1; }));
    const QStringList accepted = log.texts(QtDebugMsg).filter(QStringLiteral("connectd"));
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^NQTcpServer::incomingConnection\\nClient \\d+ connectd  by raw\\.$"))
                    .match(accepted.front())
                    .hasMatch())
        << accepted.front().toStdString();

    client->heartbeat("newcomer");
    ASSERT_TRUE(waitUntil([&] { return boundSession("newcomer") != 0; }));
    // The list is compared as a whole: a second warning, or one with another text, fails the test.
    const QStringList unknown = QStringList{QStringLiteral("NQTcpServer::on_msg_received\nUnknown client with IP:127.0.0.1")};
    EXPECT_EQ(log.texts(QtWarningMsg), unknown);

    // Its next heartbeat finds it known: nothing more is logged.
    client->heartbeat("newcomer");
    client->send(kCommand);
    // The command follows the heartbeat on the same connection, so its arrival shows that the
    // heartbeat has been handled and any warning would be logged.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(log.texts(QtWarningMsg), unknown);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

TEST(MessageServerLifecycle, DestroyingTheServerStopsEveryThreadItStarted)
{
    // A settled count keeps threads that earlier tests left ending from being taken for part of
    // the baseline.
    const int before = settledThreadCount();
    {
        TcpServerParam param;
        param.host = "127.0.0.1";
        param.port = 0;
        hxTcpServer server(param);
        ASSERT_TRUE(server.IStartServer());
        FrameClient client;
        ASSERT_TRUE(client.connectTo(server.listening_port()));
        ASSERT_TRUE(waitUntil([&] { return server.server()->session_count() == 1; }));
        EXPECT_GE(processThreadCount(), before + 11);   // ten workers and one session
    }
    // The inner block has destroyed the client and then the server, so both the workers and the
    // session's thread must be gone.
    EXPECT_TRUE(waitUntil([&] { return processThreadCount() == before; }));
}

// One host text and its effect. The address is looked at only when the server is expected to
// listen; the other rows hold Null there.
struct ListenCase
{
    const char *name;
    const char *host;
    bool listens;
    QHostAddress::SpecialAddress address;
};

void PrintTo(const ListenCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListenAddress : public testing::TestWithParam<ListenCase>
{
};

TEST_P(ListenAddress, HostTextDecidesWhereTheServerListens)
{
    const ListenCase &c = GetParam();
    TcpServerParam param;
    param.host = QString::fromLatin1(c.host);
    param.port = 0;
    hxTcpServer server(param);
    EXPECT_EQ(server.IStartServer(), c.listens);
    if (c.listens)
        EXPECT_EQ(server.server()->serverAddress(), QHostAddress(c.address));
    else
        EXPECT_FALSE(server.server()->isListening());
}

// Blanks around the star are ignored. A mistyped or empty host must fail the start; falling back
// to all interfaces would open the server wider than configured.
INSTANTIATE_TEST_SUITE_P(Table, ListenAddress,
                         testing::Values(ListenCase{"star_with_spaces_is_any", "  *  ", true, QHostAddress::Any},
                                         ListenCase{"loopback_only", "127.0.0.1", true, QHostAddress::LocalHost},
                                         ListenCase{"mistyped_address_does_not_listen", "127.0.0.x", false,
                                                    QHostAddress::Null},
                                         ListenCase{"empty_host_does_not_listen", "", false, QHostAddress::Null}),
                         CaseName());

// A server for a port another program holds.
class TakenPort : public testing::Test
{
protected:
    void SetUp() override
    {
        // The blocker keeps a port picked by the system for the whole test, until a test closes
        // it. The server is only constructed here, so each test decides how to start it.
        ASSERT_TRUE(blocker.listen(QHostAddress::LocalHost, 0));
        param.host = "127.0.0.1";
        param.port = blocker.serverPort();
        server = std::make_unique<hxTcpServer>(param);
    }

    QTcpServer blocker;
    TcpServerParam param;
    std::unique_ptr<hxTcpServer> server;
};

TEST_F(TakenPort, StartFailsAndALaterStartRetries)
{
    {
        const CategoryLogCapture log("hx.net", QtDebugMsg);
        EXPECT_FALSE(server->IStartServer());
        // The failure must be logged as a single critical line, with no warning beside it.
        const QStringList critical = log.texts(QtCriticalMsg);
        ASSERT_EQ(critical.size(), 1);
        EXPECT_TRUE(critical.front().startsWith(QStringLiteral("hxTcpServer::IStartServer\nCould not start server: ")))
            << critical.front().toStdString();
        EXPECT_TRUE(log.texts(QtWarningMsg).isEmpty()) << "one line for one failure";
    }
    blocker.close();
    EXPECT_TRUE(server->IStartServer());
    // Starting a server that already listens succeeds and leaves it on its port.
    EXPECT_TRUE(server->IStartServer());
    EXPECT_EQ(server->listening_port(), param.port);
}

// A taken port left the station without a line link for good, also once the port was free.
TEST_F(TakenPort, RetryingStartListensOnceThePortIsFreeAndReportsTheRunOnce)
{
    // The spies have to exist before the start, as the first failure is signalled during that
    // call.
    QSignalSpy failed(server.get(), &hxTcpServer::signal_listen_failed);
    QSignalSpy listening(server.get(), &hxTcpServer::signal_listening);
    const CategoryLogCapture log("hx.net", QtInfoMsg);

    // The result is that of the first attempt; false does not stop the retries that follow.
    EXPECT_FALSE(server->IStartServerRetrying());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().at(0).value<quint16>(), param.port);
    EXPECT_TRUE(failed.front().at(1).toBool()) << "the port is in use";
    // A retry fails quietly while the port stays taken.
    QTest::qWait(nq::kListenRetryMs + 500);
    // The pause of one retry interval plus 500 ms covers at least one more failed attempt, which
    // must add neither a signal nor a critical line.
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1);
    // Port 0 is what the server reports while it is not listening.
    EXPECT_EQ(server->listening_port(), 0);

    blocker.close();
    // Three intervals leave room for more than one attempt, so a single late retry does not fail
    // the test.
    ASSERT_TRUE(listening.wait(3 * nq::kListenRetryMs));
    EXPECT_EQ(listening.front().at(0).value<quint16>(), param.port);
    EXPECT_EQ(server->listening_port(), param.port);
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1);
    // The recovery is logged once, and the counts above show that the whole run of failures was
    // still reported only once.
    EXPECT_EQ(log.texts(QtInfoMsg).filter(QStringLiteral("after all")).size(), 1);
}

} // namespace
