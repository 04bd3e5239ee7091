#include "qplcdevice.h"

#include "hxglobalconfig.h"
#include "nettestsupport.h"
#include "qtmessageguard.h"
#include "resultrecords.h"

#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QSignalSpy>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <thread>

namespace {

// Collects the link's signals on the test's thread; they may come from the polling and session threads.
class PlcProbe : public QObject
{
public:
    explicit PlcProbe(QPLCDevice &device)
    {
        connect(&device, &QPLCDevice::sgTrigerCam, this, [this](int camera) { triggers << camera; },
                Qt::QueuedConnection);
        connect(&device, &QPLCDevice::sgSendDataCallBack, this, [this](const QByteArray &bytes) { sent << bytes; },
                Qt::QueuedConnection);
        connect(&device, &QPLCDevice::sgRecvDataCallBack, this,
                [this](const QByteArray &bytes) { receivedBytes += bytes.size(); }, Qt::QueuedConnection);
    }

    QList<int> triggers;
    QByteArrayList sent;
    int receivedBytes = 0;
};

LocateResult foundResult()
{
    LocateResult result;
    result.name = QStringLiteral("A12");
    result.angle = 35.5;
    result.center = QPointF(120.25, 88);
    result.resultType = LocateFound;
    return result;
}

LocateResult valveNotFoundResult()
{
    // As positioning files it: calibrated centre kept, name NG, angle at or past 361.
    LocateResult result;
    result.angle = 361.0;
    result.score = 12.5;
    result.center = QPointF(60, -2);
    result.resultType = LocateValveNotFound;
    return result;
}

LocateResult notCalibratedResult()
{
    LocateResult result;
    result.angle = 361.0;
    result.message = QStringLiteral("no Cali");
    result.resultType = LocateNotCalibrated;
    return result;
}

TEST(PlcDevice, ParsesCommandFrames)
{
    struct Case
    {
        const char *frame;
        QList<int> triggers;
        QByteArrayList sent;
    };
    const std::vector<Case> cases{
        {"CA;1;2;#", {2}, {}},
        {"CA;1;x;#", {0}, {}},
        {"CA;1;#", {}, {}},
        {"CA;2;0;#", {}, {"CA;2;1;#"}},
        {"CA;2;;#", {}, {"CA;2;1;#"}},
        {"CA;7;1;#", {}, {}},
    };
    QPLCDevice device;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        QSignalSpy triggers(&device, &QPLCDevice::sgTrigerCam);
        QSignalSpy sent(&device, &QPLCDevice::sgSendDataCallBack);
        device.parseFrame(c.frame);
        QList<int> gotTriggers;
        for (const QList<QVariant> &args : qAsConst(triggers))
            gotTriggers << args.at(0).toInt();
        QByteArrayList gotSent;
        for (const QList<QVariant> &args : qAsConst(sent))
            gotSent << args.at(0).toByteArray();
        EXPECT_EQ(gotTriggers, c.triggers);
        EXPECT_EQ(gotSent, c.sent);
    }
}

TEST(PlcDevice, OutboundFrames)
{
    struct Case
    {
        const char *description;
        std::function<void(QPLCDevice &)> send;
        QByteArray frame;
    };
    const std::vector<Case> cases{
        {"found", [](QPLCDevice &d) { d.sendResult(foundResult()); }, "CA;3;1;A12;35.5;120.25;88,#"},
        {"valve not found", [](QPLCDevice &d) { d.sendResult(valveNotFoundResult()); }, "CA;3;1;NG;361;60;-2,#"},
        {"not calibrated", [](QPLCDevice &d) { d.sendResult(notCalibratedResult()); }, "CA;3;1;NG;361;0;0,#"},
        {"large angle in %g form",
         [](QPLCDevice &d) {
             LocateResult r = foundResult();
             r.angle = 1234567.0;
             d.sendResult(r);
         },
         "CA;3;1;A12;1.23457e+06;120.25;88,#"},
        {"trigger acknowledgement", [](QPLCDevice &d) { d.sendTrigAck(3); }, "CA;1;3;#"},
        {"readiness", [](QPLCDevice &d) { d.replyStatus(); }, "CA;2;1;#"},
    };
    QPLCDevice device;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        QSignalSpy sent(&device, &QPLCDevice::sgSendDataCallBack);
        c.send(device);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.at(0).at(0).toByteArray(), c.frame);
    }
}

// A link listening on 127.0.0.1 with a probe on its signals.
class PlcLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hxGlobalConfig::instance()->network.plcListenAddress = QStringLiteral("127.0.0.1");
        port = freeTcpPort();
        ASSERT_NE(port, 0);
        device = std::make_unique<QPLCDevice>();
        probe = std::make_unique<PlcProbe>(*device);
        device->initServer();
        device->startServer(port);
    }

    void TearDown() override
    {
        hxGlobalConfig::instance()->network.plcListenAddress = NetworkPara().plcListenAddress;
    }

    // Waits until the link has read everything sent so far.
    bool waitForReceived(int total)
    {
        return waitUntil([&] { return probe->receivedBytes >= total; });
    }

    QtMessageGuard guard{{"QSocketNotifier", "QObject", "QThread", "QIODevice", "QAbstractSocket"}};
    quint16 port = 0;
    std::unique_ptr<QPLCDevice> device;
    std::unique_ptr<PlcProbe> probe;
};

TEST_F(PlcLinkTest, FrameSplitRightAfterItsCTriggersOnce)
{
    RawTestClient plc;
    ASSERT_TRUE(plc.connectTo(port));
    plc.send("C");
    ASSERT_TRUE(waitForReceived(1));
    // Give the poller several passes over the lone C.
    QTest::qWait(50);
    plc.send("A;1;4;#");
    ASSERT_TRUE(waitUntil([&] { return !probe->triggers.isEmpty(); }));
    // A later frame shows that the split one was not handled twice.
    plc.send("CA;1;5;#");
    ASSERT_TRUE(waitUntil([&] { return probe->triggers.size() >= 2; }));
    QTest::qWait(50);
    EXPECT_EQ(probe->triggers, (QList<int>{4, 5}));
}

TEST_F(PlcLinkTest, FrameAfterAMegabyteOfNoiseTriggers)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray noise(1024 * 1024, '\0');
    for (char &b : noise) {
        do
            b = char(byte(random));
        while (b == 'C'); // no frame may start inside the noise
    }
    RawTestClient plc;
    ASSERT_TRUE(plc.connectTo(port));
    plc.send(noise + "CA;1;9;#");
    ASSERT_TRUE(waitUntil([&] { return !probe->triggers.isEmpty(); }));
    plc.send("CA;1;10;#");
    ASSERT_TRUE(waitUntil([&] { return probe->triggers.size() >= 2; }));
    EXPECT_EQ(probe->triggers, (QList<int>{9, 10}));
}

TEST_F(PlcLinkTest, HalfFrameOfAClosedConnectionDoesNotRunIntoTheNextOne)
{
    QString info;
    {
        RawTestClient dropped;
        ASSERT_TRUE(dropped.connectTo(port));
        dropped.send("CA;1;");
        ASSERT_TRUE(waitForReceived(5));
        dropped.socket().abort();
    }
    ASSERT_TRUE(waitUntil([&] { return !device->clientInfo(info); }));
    RawTestClient reconnected;
    ASSERT_TRUE(reconnected.connectTo(port));
    reconnected.send("CA;1;2;#");
    ASSERT_TRUE(waitUntil([&] { return !probe->triggers.isEmpty(); }));
    QTest::qWait(50);
    EXPECT_EQ(probe->triggers, QList<int>{2});
}

TEST_F(PlcLinkTest, TwoConnectionsKeepTheirUnfinishedFramesApart)
{
    RawTestClient first;
    RawTestClient second;
    ASSERT_TRUE(first.connectTo(port));
    ASSERT_TRUE(second.connectTo(port));
    first.send("CA;1;");
    second.send("CA;1;");
    ASSERT_TRUE(waitForReceived(10));
    second.send("6;#");
    first.send("5;#");
    ASSERT_TRUE(waitUntil([&] { return probe->triggers.size() >= 2; }));
    std::sort(probe->triggers.begin(), probe->triggers.end());
    EXPECT_EQ(probe->triggers, (QList<int>{5, 6}));
}

TEST_F(PlcLinkTest, BurstOfCompleteFramesPastTheBufferCapTriggersEveryFrame)
{
    QByteArray burst;
    QList<int> expected;
    for (int i = 0; burst.size() < 160 * 1024; ++i) {
        burst += "CA;1;" + QByteArray::number(i % 8) + ";#";
        expected << i % 8;
    }
    RawTestClient plc;
    ASSERT_TRUE(plc.connectTo(port));
    plc.send(burst);
    ASSERT_TRUE(waitUntil([&] { return probe->triggers.size() >= expected.size(); }));
    EXPECT_EQ(probe->triggers, expected);
}

TEST_F(PlcLinkTest, ReadinessQueryIsAnsweredToEveryClient)
{
    RawTestClient asking;
    RawTestClient other;
    ASSERT_TRUE(asking.connectTo(port));
    ASSERT_TRUE(other.connectTo(port));
    QString info;
    ASSERT_TRUE(waitUntil([&] { return device->clientInfo(info) && info.endsWith(QLatin1String("[2]")); }));

    asking.send("CA;2;0;#");
    ASSERT_TRUE(asking.waitForReceived(8));
    ASSERT_TRUE(other.waitForReceived(8));
    QTest::qWait(50);
    EXPECT_EQ(asking.received, QByteArray("CA;2;1;#"));
    EXPECT_EQ(other.received, QByteArray("CA;2;1;#"));
    EXPECT_TRUE(probe->triggers.isEmpty());
}

TEST_F(PlcLinkTest, ResultFrameReachesTheClient)
{
    RawTestClient plc;
    ASSERT_TRUE(plc.connectTo(port));
    QString info;
    ASSERT_TRUE(waitUntil([&] { return device->clientInfo(info); }));
    device->sendResult(foundResult());
    const QByteArray frame("CA;3;1;A12;35.5;120.25;88,#");
    ASSERT_TRUE(plc.waitForReceived(frame.size()));
    EXPECT_EQ(plc.received, frame);
}

TEST_F(PlcLinkTest, ClientInfoNamesTheLastClientAndTheCount)
{
    QString info = QStringLiteral("untouched");
    EXPECT_FALSE(device->clientInfo(info));
    EXPECT_EQ(info, QStringLiteral("untouched"));

    RawTestClient first;
    ASSERT_TRUE(first.connectTo(port));
    ASSERT_TRUE(waitUntil([&] { return device->clientInfo(info); }));
    RawTestClient second;
    ASSERT_TRUE(second.connectTo(port));
    const QString both = QStringLiteral("127.0.0.1:%1[2]").arg(second.localPort());
    ASSERT_TRUE(waitUntil([&] { return device->clientInfo(info) && info == both; })) << info.toStdString();

    second.socket().disconnectFromHost();
    const QString one = QStringLiteral("127.0.0.1:%1[1]").arg(first.localPort());
    EXPECT_TRUE(waitUntil([&] { return device->clientInfo(info) && info == one; })) << info.toStdString();
}

TEST_F(PlcLinkTest, StopEndsTheConnectionsAndStartListensAgain)
{
    RawTestClient before;
    ASSERT_TRUE(before.connectTo(port));
    device->stopServer();
    EXPECT_TRUE(before.waitForDisconnected());

    device->startServer(port);
    RawTestClient after;
    ASSERT_TRUE(after.connectTo(port));
    after.send("CA;1;6;#");
    ASSERT_TRUE(waitUntil([&] { return !probe->triggers.isEmpty(); }));
    EXPECT_EQ(probe->triggers, QList<int>{6});
}

// Sends frames over a plain socket from a thread of its own until told to stop or the peer is gone.
class FloodingClient
{
public:
    explicit FloodingClient(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        m_thread = std::thread([this] {
            static const char frame[] = "CA;1;1;#noise";
            while (m_connected && !m_stop.load())
                if (::send(m_fd, frame, sizeof frame - 1, MSG_NOSIGNAL) < 0)
                    break;
        });
    }
    ~FloodingClient()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    bool connected() const { return m_connected; }

private:
    int m_fd = -1;
    bool m_connected = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(PlcLinkTest, DestroyingTheLinkWhileClientsSendIsClean)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (!device) {
            device = std::make_unique<QPLCDevice>();
            probe = std::make_unique<PlcProbe>(*device);
            device->initServer();
            device->startServer(port);
        }
        FloodingClient first(port);
        FloodingClient second(port);
        ASSERT_TRUE(first.connected());
        ASSERT_TRUE(second.connected());
        ASSERT_TRUE(waitUntil([&] { return probe->triggers.size() > 10; }));
        device.reset();
        probe.reset();
    }
}

} // namespace
