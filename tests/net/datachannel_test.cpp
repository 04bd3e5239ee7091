/*
 * Runs the station's data channel over real loopback sockets, in both directions. A test sends a
 * request on a control connection, the station connects to the port named there, a DataPeer
 * supplies bytes, and finished blocks collect in `completions`. Since a dropped request gives no
 * reply, tests of refusals then run a sentinel transfer that must succeed and check that nothing
 * else completed. The last tests drive a send worker directly and record its signals. Everything
 * advances through the event loop, so waits must keep it running.
 */
#include "casename.h"
#include "nettestsupport.h"
#include "serverfixture.h"
#include "tcpclientrecv.h"
#include "tcpserversend.h"

#include <QTest>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The fixed seed gives the same bytes on every run, so a failing comparison can be repeated. The
// array may start uninitialized because the loop writes each byte, with values from 0 to 255.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(rng.bounded(256));
    return bytes;
}

// The peak is a high-water mark that never falls when memory is freed, so the difference of two
// readings shows how far the peak rose between them.
long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The size is a double, as JSON numbers are, so negative and very large sizes reach the station
// unchanged. A port outside 16 bits can't be passed here; DataRefusal overwrites the field for
// that.
QJsonObject dataRequest(quint16 dataPort, double size, const QString &clientIp = QStringLiteral("127.0.0.1"))
{
    return {{"request_data_sending", 1},
            {"client_ip", clientIp},
            {"client_name", "ctl"},
            {"server_port", dataPort},
            {"data_size", size}};
}

// What a client does on its data port: accepts the station's connection and sends bytes.
class DataPeer
{
public:
    // With port 0 the system picks a free port, which port() then reports. A given port lets two
    // peers share one number on different addresses.
    explicit DataPeer(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0)
    {
        EXPECT_TRUE(m_listener.listen(address, port)) << m_listener.errorString().toStdString();
    }
    quint16 port() const { return m_listener.serverPort(); }
    // Counts connections taken through accept(), not those still pending in the listener. To prove
    // that nobody connected, a test must also see accept(0) return null.
    int accepted() const { return m_accepted; }

    // Waits for the station to connect; null when it does not within the time-out.
    QTcpSocket *accept(int timeoutMs = 15000)
    {
        if (!waitUntil([this] { return m_listener.hasPendingConnections(); }, timeoutMs))
            return nullptr;
        ++m_accepted;
        m_sockets.emplace_back(m_listener.nextPendingConnection());
        return m_sockets.back().get();
    }

    // Writes bytes in pieces of the given sizes (the last piece takes the rest), pausing between them.
    static void sendInPieces(QTcpSocket *socket, const QByteArray &bytes, const QList<int> &pieces)
    {
        // Pieces {1, 7, 4096, 30000} of 100000 bytes leave a fifth write of 65896. A listed piece
        // longer than what remains is cut by mid(), and empty input writes nothing.
        int at = 0;
        for (int i = 0; at < bytes.size(); ++i) {
            const int length = i < pieces.size() ? pieces[i] : bytes.size() - at;
            socket->write(bytes.mid(at, length));
            // Flushing and then running the event loop gives the receiver a chance to see the
            // pieces as separate reads instead of one joined block.
            socket->flush();
            at += length;
            QTest::qWait(5);
        }
    }

private:
    QTcpServer m_listener;
    int m_accepted = 0;
    // Declared after the listener so that it is destroyed first. Pending sockets are children of
    // the QTcpServer, which would otherwise delete them before their unique_ptr does.
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

class DataChannel : public ServerFixture
{
protected:
    struct Completion
    {
        QString client;
        QJsonObject request;
        QByteArray data;
    };
    QList<Completion> completions;

    void startServer()
    {
        start();
        // Connected before any client exists, so no completion is missed. Without a context object
        // the lambda runs in the thread that emits, and `completions` has no lock.
        QObject::connect(server.get(), &hxTcpServer::signal_data_recv_completed,
                         [this](const QString &client, const QSharedPointer<NQ_PROTOCOL_MESSAGE> &request,
                                const QSharedPointer<QByteArray> &data) {
                             completions.append({client, request->body, *data});
                         });
    }

    // Occupies all five receive workers with transfers of `announced` bytes whose peers send a
    // byte every everyMs and never close; the sockets of those peers go to `trickling`.
    void occupyWorkersWithTrickles(FrameClient *ctl, double announced, int everyMs)
    {
        for (int i = 0; i < 5; ++i) {
            tricklePeers.push_back(std::make_unique<DataPeer>());
            ctl->send(dataRequest(tricklePeers.back()->port(), announced));
            // Waiting for each connection before sending the next request proves that a worker has
            // taken this one. The DataPeer keeps ownership of the socket; `trickling` holds plain
            // pointers.
            trickling.push_back(tricklePeers.back()->accept());
            ASSERT_TRUE(trickling.back());
        }
        QObject::connect(&trickle, &QTimer::timeout, [this] {
            for (QTcpSocket *socket : trickling)
                socket->write("x");
        });
        trickle.start(everyMs);
    }

    std::vector<std::unique_ptr<DataPeer>> tricklePeers;
    std::vector<QTcpSocket *> trickling;
    // Declared last, so it is destroyed before the sockets its callback writes to.
    QTimer trickle;

    // A transfer that must complete: three bytes on a fresh data port. Shows that requests
    // handled before it are done with.
    void runSentinel(FrameClient *ctl)
    {
        DataPeer peer;
        // Counted relative to earlier completions, so the helper also works after other transfers.
        // It waits for exactly one more: a stray block finishing alongside the sentinel makes the
        // count overshoot and the wait fail.
        const int before = completions.size();
        ctl->send(dataRequest(peer.port(), 3));
        QTcpSocket *socket = peer.accept();
        ASSERT_TRUE(socket);
        socket->write("abc");
        socket->disconnectFromHost();
        ASSERT_TRUE(waitUntil([&] { return completions.size() == before + 1; }));
        EXPECT_EQ(completions.back().data, QByteArray("abc"));
    }
};

// One transfer and its outcome. `name` becomes part of the test name, so it may hold letters,
// digits and underscores but no spaces. `deliveredBytes` is read only when `completes` is true.
struct TransferCase
{
    const char *name;
    double announced;
    int sentBytes;
    QList<int> pieces;
    bool peerCloses;
    bool completes;
    int deliveredBytes;
};

void PrintTo(const TransferCase &c, std::ostream *os)
{
    *os << c.name;
}

class DataTransfer : public DataChannel, public testing::WithParamInterface<TransferCase>
{
};

TEST_P(DataTransfer, AnnouncedBlockArrivesWholeOrNotAtAll)
{
    const TransferCase &c = GetParam();
    startServer();
    FrameClient *ctl = bindClient("ctl");
    DataPeer peer;
    // Kept in a variable because the completion must hand back the same request body.
    const QJsonObject request = dataRequest(peer.port(), c.announced);
    ctl->send(request);
    QTcpSocket *socket = peer.accept();
    ASSERT_TRUE(socket);
    const QByteArray bytes = randomBytes(c.sentBytes, 11);
    DataPeer::sendInPieces(socket, bytes, c.pieces);
    if (c.peerCloses)
        socket->disconnectFromHost();

    if (c.completes) {
        // A peer that stays open is ended by the idle timer.
        ASSERT_TRUE(waitUntil([&] { return completions.size() == 1; }));
        EXPECT_EQ(completions[0].client, "ctl");
        EXPECT_EQ(completions[0].request, request);
        EXPECT_EQ(completions[0].data, bytes.left(c.deliveredBytes));
    } else {
        // The single completion is then the sentinel's own, so the tested transfer has delivered
        // nothing, not even a partial block.
        runSentinel(ctl);
        EXPECT_EQ(completions.size(), 1);
    }
}

// In the second case 1010 bytes go out as 600 and 410 for an announced 1000, and the first 1000
// must be delivered. With 500 of 1000 bytes the close comes too early and no block is reported,
// whereas an announced size of zero is a valid, empty block.
INSTANTIATE_TEST_SUITE_P(
    Table, DataTransfer,
    testing::Values(TransferCase{"block_in_pieces", 100000, 100000, {1, 7, 4096, 30000}, true, true, 100000},
                    TransferCase{"bytes_beyond_the_size_dropped", 1000, 1010, {600}, true, true, 1000},
                    TransferCase{"fewer_bytes_then_close", 1000, 500, {}, true, false, 0},
                    TransferCase{"zero_size_completes_empty", 0, 0, {}, true, true, 0},
                    TransferCase{"negative_size_never_completes", -5, 10, {}, true, false, 0},
                    TransferCase{"open_peer_ended_by_idle_timer", 5000, 5000, {100}, false, true, 5000}),
                         CaseName());

// Lies outside the port range and differs from the bad ports in the table, 0 and 70000, so it
// can't be mistaken for one of them.
constexpr int kPeerPort = -1;   // the request names the data peer's real port

struct RefusalCase
{
    const char *name;
    bool bound;
    double size;
    int dataPort;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class DataRefusal : public DataChannel, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(DataRefusal, RequestIsNotServed)
{
    const RefusalCase &c = GetParam();
    // The cap puts the 1001 case one byte over the limit. The other cases ask for 10 bytes, so
    // their size can't be the reason for the refusal.
    param.network.maxTransferBytes = 1000;
    startServer();
    FrameClient *ctl = bindClient("ctl");
    // `ctl` is bound in every case because the sentinel needs a session that is served. The
    // unbound case sends its request from a second connection.
    FrameClient *requester = c.bound ? ctl : connectClient();
    DataPeer peer;
    QJsonObject request = dataRequest(peer.port(), c.size);
    if (c.dataPort != kPeerPort)
        request["server_port"] = c.dataPort;
    requester->send(request);
    runSentinel(ctl);
    // Requests on two different connections have no order between them, so the sentinel alone
    // doesn't show that an unbound requester's message was handled. The pause gives it time.
    QTest::qWait(100);
    EXPECT_EQ(peer.accepted(), 0);
    // Polls for another 200 ms and fails if a connection turns up even now.
    EXPECT_FALSE(waitUntil([&] { return peer.accept(0) != nullptr; }, 200));
    EXPECT_EQ(completions.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DataRefusal,
                         testing::Values(RefusalCase{"unbound_session", false, 10, kPeerPort},
                                         RefusalCase{"size_above_the_cap", true, 1001, kPeerPort},
                                         RefusalCase{"port_zero", true, 10, 0},
                                         RefusalCase{"port_above_65535", true, 10, 70000}),
                         CaseName());

TEST_F(DataChannel, ConnectsToTheControlPeerNotToTheAddressARequestNames)
{
    // On every address the peer shows in its IPv4-mapped form, which must still reach 127.0.0.1.
    param.host = "*";
    startServer();
    FrameClient *ctl = bindClient("ctl");
    DataPeer own;
    // Both peers listen on the same port number, so the address alone decides which of them the
    // station reaches.
    DataPeer named(QHostAddress("127.0.0.2"), own.port());
    ctl->send(dataRequest(own.port(), 4, "127.0.0.2"));
    QTcpSocket *socket = own.accept();
    ASSERT_TRUE(socket);
    socket->write("data");
    socket->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return completions.size() == 1; }));
    EXPECT_EQ(completions[0].data, QByteArray("data"));
    EXPECT_EQ(named.accepted(), 0);
    // Looks for a connection still waiting in the listener, which accepted() doesn't count.
    EXPECT_EQ(named.accept(0), nullptr);
}

TEST_F(DataChannel, HugeAnnouncedSizeAllocatesOnlyWhatArrives)
{
    // 256 MiB, far above what 1000 received bytes need and far below the roughly 2 GiB that a
    // buffer filled to the announced size would add.
    constexpr long kAllowedGrowthKiB = 256 * 1024;
    // Raised to the announced 2147483647, so the request isn't refused for its size and the
    // transfer really starts.
    param.network.maxTransferBytes = INT_MAX;
    startServer();
    FrameClient *ctl = bindClient("ctl");
    const long peakBefore = peakResidentKiB();
    DataPeer peer;
    ctl->send(dataRequest(peer.port(), 2147483647.0));
    QTcpSocket *socket = peer.accept();
    ASSERT_TRUE(socket);
    socket->write(randomBytes(1000, 3));
    socket->disconnectFromHost();
    runSentinel(ctl);
    // The peer closed after 1000 bytes, short of the announced size, so this one completion
    // belongs to the sentinel.
    EXPECT_EQ(completions.size(), 1);
    EXPECT_LT(peakResidentKiB() - peakBefore, kAllowedGrowthKiB);
}

TEST_F(DataChannel, RequestsBeyondTheFiveWorkersAreDroppedUntilOneIsFree)
{
    startServer();
    FrameClient *ctl = bindClient("ctl");
    // A trickle of bytes keeps every worker busy, however long the checks below take.
    occupyWorkersWithTrickles(ctl, 1000000, 200);

    DataPeer dropped;
    ctl->send(dataRequest(dropped.port(), 1));
    // Gives the station time to connect if it were going to; accept(0) then looks once without
    // waiting.
    QTest::qWait(300);
    EXPECT_EQ(dropped.accept(0), nullptr);

    trickling.front()->disconnectFromHost();
    // Taken out of the list so that the timer stops writing to a socket that is closing. The
    // socket itself lives on in its DataPeer.
    trickling.erase(trickling.begin());
    // The worker must notice the close and become free first, or the sentinel's request would be
    // dropped too.
    QTest::qWait(100);
    runSentinel(ctl);
    EXPECT_EQ(dropped.accepted(), 0);
    // Neither the transfer that was cut short nor the dropped request, which isn't queued for
    // later, may add a completion.
    EXPECT_EQ(completions.size(), 1);
}

// Five peers sending a byte every 300 ms held all five workers, since each read restarted
// the idle timer: every later request was dropped.
TEST_F(DataChannel, TricklingPeersLoseTheirWorkersAtTheTransferDeadline)
{
    param.network.transferMinDeadlineMs = 1500;
    startServer();
    FrameClient *ctl = bindClient("ctl");
    // At this pace 1000 bytes would take 300 seconds, so the 1500 ms deadline strikes long before
    // the block is whole.
    occupyWorkersWithTrickles(ctl, 1000, 300);
    // The test closes none of these sockets, so reaching the unconnected state means that the
    // station ended the connection.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(trickling.begin(), trickling.end(),
                           [](QTcpSocket *socket) { return socket->state() == QAbstractSocket::UnconnectedState; });
    }));
    runSentinel(ctl);
    EXPECT_EQ(completions.size(), 1);
}

TEST_F(DataChannel, ABlockReportedForAClientReachesTheApplicationWithACopyOfItsRequest)
{
    startServer();
    const auto data = QSharedPointer<QByteArray>::create("block");
    const auto request = QSharedPointer<QJsonObject>::create(dataRequest(1234, 5));
    // Calls the slot directly, without a socket or worker, so just the path from a reported block
    // to the application is tested.
    nq()->on_data_recv_completed(QStringLiteral("line"), data, request);
    // The callback in startServer() reads request->body unchecked, so a null request must still
    // arrive there as a message with an empty body.
    nq()->on_data_recv_completed(QStringLiteral("other"), data, nullptr);
    ASSERT_TRUE(waitUntil([&] { return completions.size() == 2; }));
    EXPECT_EQ(completions[0].client, "line");
    EXPECT_EQ(completions[0].request, *request);
    EXPECT_EQ(completions[0].data, "block");
    EXPECT_EQ(completions[1].client, "other");
    EXPECT_TRUE(completions[1].request.isEmpty()) << "no request, an empty body";
}

TEST_F(DataChannel, TheSessionStartSignalStartsTheSendWorkerOfItsIdOnly)
{
    startServer();
    // A send worker announces its data port to the client "T" unless it was given a task.
    FrameClient *t = bindClient("T");
    emit nq()->signal_data_session_start(9, 0, true);
    emit nq()->signal_data_session_start(5, 0, true);
    ASSERT_TRUE(t->waitForBodies(1));
    // Leaves time for a second announcement, which would show that id 9 had started a worker as
    // well.
    QTest::qWait(100);
    ASSERT_EQ(t->bodies().size(), 1) << "only worker 5 exists and announces";
    const QJsonObject announced = t->bodies().front();
    EXPECT_EQ(announced.value("client_name"), "T");
    EXPECT_EQ(announced.value("request_data_sending"), 1);
    EXPECT_EQ(announced.value("data_size"), 0);
    EXPECT_GT(announced.value("server_port").toInt(), 0);
}

// The arguments are the size in bytes, the rate in bytes per second and the minimum in
// milliseconds. 100 MiB at 1 MiB/s gives 100000 ms, while 5 MiB would give 5000 and is raised to
// 10000. A size of zero or below also gets the minimum.
TEST(TransferDeadline, AnnouncedSizeAtTheMinimumRateButNeverLessThanTheMinimum)
{
    constexpr qint64 kMiB = 1024 * 1024;
    EXPECT_EQ(tcpClientRecv::transfer_deadline_ms(0, kMiB, 10000), 10000);
    EXPECT_EQ(tcpClientRecv::transfer_deadline_ms(-1, kMiB, 10000), 10000);
    EXPECT_EQ(tcpClientRecv::transfer_deadline_ms(5 * kMiB, kMiB, 10000), 10000);
    EXPECT_EQ(tcpClientRecv::transfer_deadline_ms(100 * kMiB, kMiB, 10000), 100000);
    // The product with 1000 exceeds 32 bits, so it must be computed in 64; the division truncates
    // to 2047999 ms.
    EXPECT_EQ(tcpClientRecv::transfer_deadline_ms(2147483647, kMiB, 10000), 2147483647LL * 1000 / kMiB);
}

class SendWorker : public testing::Test
{
protected:
    tcpServerSend worker{3};
    QList<QJsonObject> announcements;
    int completed = 0;
    QList<qlonglong> closed;

    // The recorders are connected before a test calls start_listen(), because the announcement is
    // expected as soon as that call returns.
    SendWorker()
    {
        QObject::connect(&worker, &tcpServerSend::signal_listen_successful,
                         [this](const QSharedPointer<NQ_PROTOCOL_MESSAGE> &m) { announcements.append(m->body); });
        QObject::connect(&worker, &tcpServerSend::signal_bin_data_send_completed,
                         [this](const QSharedPointer<NQ_PROTOCOL_MESSAGE> &) { ++completed; });
        QObject::connect(&worker, &tcpServerSend::signal_data_sess_closed, [this](qlonglong id) { closed.append(id); });
    }
};

TEST_F(SendWorker, AnnouncesItsPortAndSendsTheBlockToTheAnnouncedPeerOnly)
{
    const QByteArray block = randomBytes(10000, 5);
    // The task comes before listening, since the announcement carries its extra fields and block
    // size.
    worker.set_send_task("T", QHostAddress::LocalHost, QSharedPointer<QByteArray>::create(block),
                         QJsonObject{{"file", "a.bin"}});
    ASSERT_TRUE(worker.start_listen(QHostAddress::LocalHost, 0, true));
    ASSERT_EQ(announcements.size(), 1);
    const QJsonObject announced = announcements.front();
    EXPECT_EQ(announced.value("file"), "a.bin");
    EXPECT_EQ(announced.value("client_name"), "T");
    EXPECT_EQ(announced.value("request_data_sending"), 1);
    EXPECT_EQ(announced.value("data_size"), 10000);
    const auto dataPort = quint16(announced.value("server_port").toInt());

    QTcpSocket stranger;
    // Binding to another loopback address gives this socket a source that differs from the peer
    // named in the task.
    ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.2")));
    stranger.connectToHost(QHostAddress::LocalHost, dataPort);
    ASSERT_TRUE(waitUntil([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(stranger.readAll(), QByteArray());

    // Connects after the stranger on purpose: a peer that was turned away must not use up the task
    // or end the session.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, dataPort);
    QByteArray got;
    // The block may arrive in several reads, and the completion signal may come before or after
    // the last of them, so both are awaited together.
    ASSERT_TRUE(waitUntil([&] {
        got += client.readAll();
        return got.size() >= block.size() && completed == 1;
    }));
    EXPECT_EQ(got, block);
    EXPECT_EQ(closed, QList<qlonglong>{3});
}

TEST_F(SendWorker, ClosesWhenNobodyConnects)
{
    worker.set_send_task("T", QHostAddress::LocalHost, QSharedPointer<QByteArray>::create(10, 'x'), {});
    ASSERT_TRUE(worker.start_listen(QHostAddress::LocalHost, 0, true));
    // No peer ever connects, so the worker must end the session by itself. It reports it closed
    // but not completed.
    ASSERT_TRUE(waitUntil([&] { return !closed.isEmpty(); }));
    EXPECT_EQ(completed, 0);
}

} // namespace
