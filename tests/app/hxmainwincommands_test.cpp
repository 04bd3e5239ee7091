// The main window's side of the message server: its start from the settings, the line's
// commands and the messages sent to every client, through real connections on a free port.
#include "fixedclock.h"
#include "frameclient.h"
#include "hxglobalconfig.h"
#include "hxmainwin.h"
#include "appconstants.h"
#include "hxtcpserver.h"
#include "moduletest.h"
#include "nettestsupport.h"
#include "nqconstants.h"
#include "resultrecords.h"
#include "tlsfiles.h"
#include "trayavailability.h"
#include "widgettestkit.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QTest>

#include <memory>

namespace {

// Generous: the machine is shared.
constexpr int kWaitMs = 15000;
// Limits the retries in start(). The window of the last attempt is kept even if it did not get its
// port; the test then fails at its own checks.
constexpr int kPortAttempts = 3;

class MainWinCommandsTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The modules have to be in place before start(), since the window is built on them.
        modules.installWorkingSet();
        hxGlobalConfig::instance()->runState = false;
        // A section the file leaves out keeps what an earlier test of the process read.
        hxGlobalConfig::instance()->network = NetworkPara();
        // Makes the tray count as available whatever the test machine offers. Closing into the
        // tray can then be tested everywhere.
        TrayAvailability::force(true);
    }

    // The clients go first, while the server they are connected to still exists, then the window.
    // The forced tray state is lifted last, so the window still sees it while it closes.
    void TearDown() override
    {
        clients.clear();
        window.reset();
        TrayAvailability::force(std::nullopt);
        WidgetTest::TearDown();
    }

    // Starts the station with the settings file `settings`, listening on `port` unless the
    // settings name a port of their own.
    hxMainWin &start(QJsonObject settings = {})
    {
        // Settings that name a port are used as they are, with one attempt. Tests of taken or
        // invalid ports need exactly that.
        const bool freePort = !settings.contains(QStringLiteral("tcpServerPort"));
        for (int attempt = 1;; ++attempt) {
            startAttempts = attempt;
            // Repeated in each round because port changes after a failed attempt. The settings
            // were passed by value, so the caller's object stays as it was.
            if (freePort)
                settings.insert(QStringLiteral("tcpServerPort"), port);
            // Written before the window is made, whose constructor reads it.
            appDir.writeFile(QStringLiteral("user/selfdefine.json"), QJsonDocument(settings).toJson());
            window = std::make_unique<hxMainWin>();
            // Another program on the machine may have taken the free port meanwhile.
            const auto *server = window->findChild<hxTcpServer *>();
            // If the chosen port was taken, listening_port() differs from it and the next round
            // tries a new one. A port of the caller's own ends the loop at once, and so does
            // attempt 3.
            if (!freePort || attempt == kPortAttempts || (server && server->listening_port() == port))
                return *window;
            // Destroyed before the next window is made. A plain assignment would build the new
            // window while the old one still lives.
            window.reset();
            port = freeTcpPort();
        }
    }

    // A client bound to `name` by a heartbeat, once the first "heartbit" has reached it.
    FrameClient *bindClient(const QString &name, const QSslCertificate &tlsCa = QSslCertificate())
    {
        // Held by pointer, so the clients returned earlier keep their address when the vector
        // grows.
        clients.push_back(std::make_unique<FrameClient>(tlsCa));
        FrameClient *client = clients.back().get();
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A caller that
        // depends on the first body has to check HasFailure() itself.
        EXPECT_TRUE(client->connectTo(port)) << name.toStdString();
        client->heartbeat(name);
        // Waiting for this first body means that the server knows the client by now; messages sent
        // to every client after this call reach it as well.
        EXPECT_TRUE(client->waitForBodies(1, kWaitMs)) << name.toStdString() << " got no heartbit";
        return client;
    }

    // The bodies the client has received whose "cmd" is `command`.
    static QList<QJsonObject> received(const FrameClient &client, const QString &command)
    {
        // The comparison is exact, and a "cmd" that is not a string counts as empty. The bodies
        // keep the order of their arrival, which the first() and last() of the callers rely on.
        QList<QJsonObject> bodies;
        for (const QJsonObject &body : client.bodies()) {
            if (body.value(QStringLiteral("cmd")).toString() == command)
                bodies.append(body);
        }
        return bodies;
    }

    TempAppDir appDir;
    // Uses appDir, so it has to stay declared after it.
    InstalledModules modules{appDir};
    // The port is free at this moment but not reserved, so another program may take it before the
    // server listens. start() deals with that.
    quint16 port = freeTcpPort();
    // Windows the last start() made: more than one when the free port was taken meanwhile.
    int startAttempts = 0;
    std::unique_ptr<hxMainWin> window;
    std::vector<std::unique_ptr<FrameClient>> clients;
};

// Whether anything accepts a connection on 127.0.0.1:port; a refusal answers at once.
bool listensOn(quint16 port)
{
    // The system completes a connection to a listening socket by itself. This blocking wait
    // therefore succeeds although the server runs in the same thread and cannot accept meanwhile.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(kWaitMs);
}

// "yyyy-MM-dd hh:mm:ss zzz", leading zeros throughout.
const QRegularExpression kMessageTime(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \d{3}$)"));

TEST_F(MainWinCommandsTest, HeartbitGoesToEveryClientEachSecondWithTheDetectionStateAndTheTime)
{
    start();
    FrameClient *plc = bindClient(QStringLiteral("plc"));
    FrameClient *mes = bindClient(QStringLiteral("mes"));

    // bindClient() reports with EXPECT and runs on. Without this stop, first() would be called on
    // an empty list after a failed connection.
    ASSERT_FALSE(HasFailure());
    const QJsonObject first = plc->bodies().first();
    // QJsonObject gives its keys sorted, so the expected list is alphabetical; a further field in
    // the message would fail here.
    EXPECT_EQ(first.keys(), (QStringList{"cmd", "deviceName", "runState", "time"}));
    EXPECT_EQ(first.value("cmd"), QJsonValue("heartbit"));
    EXPECT_EQ(first.value("deviceName"), QJsonValue("A"));
    // The first heartbit is sent before detection has switched itself on.
    EXPECT_EQ(first.value("runState"), QJsonValue(false));
    const QString time = first.value("time").toString();
    EXPECT_TRUE(kMessageTime.match(time).hasMatch()) << time.toStdString();
    const QDateTime sent = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss zzz"));
    // A wide margin: it shows that the time is the present local time, without failing on a slow
    // machine.
    EXPECT_LT(qAbs(sent.secsTo(QDateTime::currentDateTime())), 60) << time.toStdString();

    // Detection switches itself on after start-up; the heartbit says so to both clients.
    for (FrameClient *client : {plc, mes}) {
        ASSERT_TRUE(QTest::qWaitFor(
            [client] {
                // The last heartbit counts, as the earlier ones still say false.
                const QList<QJsonObject> beats = received(*client, "heartbit");
                return !beats.isEmpty() && beats.last().value("runState").toBool();
            },
            kWaitMs));
    }
    const QList<QJsonObject> beats = received(*plc, "heartbit");
    EXPECT_EQ(beats.size(), plc->bodies().size()) << "nothing but the heartbit was sent";
    // The first one says false and the last one true, so there are at least two, and each must
    // carry the time of its own sending.
    EXPECT_NE(beats.first().value("time"), beats.last().value("time"));
}

// The station's clock stopped before ten, at one-digit minutes, seconds and milliseconds: every
// field keeps its leading zeros.
TEST_F(MainWinCommandsTest, MessageTimeIsTheStationClockWithLeadingZeros)
{
    // Made before start(), so that the first heartbit already carries the stopped time.
    const FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 5, 3, 4)));
    start();
    FrameClient *plc = bindClient(QStringLiteral("plc"));
    // A trigger is refused while detection is stopped, and then there would be no acknowledgement
    // whose time could be checked.
    hxGlobalConfig::instance()->runState = true;
    plc->send({{"cmd", "trigerCam"}});
    ASSERT_TRUE(QTest::qWaitFor([plc] { return !received(*plc, "triggerAck").isEmpty(); }, kWaitMs));

    // 9:05:03 and 4 milliseconds become "09:05:03 004"; without leading zeros it would read "9:5:3
    // 4".
    const QJsonValue expected(QStringLiteral("2024-05-06 09:05:03 004"));
    EXPECT_EQ(received(*plc, "heartbit").first().value("time"), expected);
    EXPECT_EQ(received(*plc, "triggerAck").first().value("time"), expected);
}

// The window's state before the command and the one it must end in.
struct RaiseCase
{
    const char *description;
    Qt::WindowStates before;
    bool hiddenBefore;
    Qt::WindowStates after;
};

void PrintTo(const RaiseCase &c, std::ostream *os)
{
    *os << c.description;
}

class MainWinShowWidget : public MainWinCommandsTest, public ::testing::WithParamInterface<RaiseCase>
{
};

// The command arrives through a client's connection, so the window is raised without anything done
// at the station itself.
TEST_P(MainWinShowWidget, ShowWidgetBringsTheWindowToTheFront)
{
    const RaiseCase &c = GetParam();
    hxMainWin &win = start();
    // The tray case skips this and leaves the window hidden; the state set below then applies to a
    // window that is not on the screen.
    if (!c.hiddenBefore)
        win.show();
    win.setWindowState(c.before);
    FrameClient *plc = bindClient(QStringLiteral("plc"));

    plc->send({{"cmd", "showWidget"}});
    ASSERT_TRUE(QTest::qWaitFor([&win] { return win.isVisible(); }, kWaitMs));
    // The state may settle after the window has become visible, so it is waited for. The active
    // bit is masked out: a window that is maximised and active still compares as maximised.
    ASSERT_TRUE(QTest::qWaitFor([&win, &c] { return (win.windowState() & ~Qt::WindowActive) == c.after; }, kWaitMs))
        << int(win.windowState());
    // The command is carried out without a reply to its sender.
    EXPECT_TRUE(received(*plc, "showWidget").isEmpty());
}

// The third case tells raising from restoring: a plain showNormal() would pass the first two but
// leave the maximised window in the normal state.
INSTANTIATE_TEST_SUITE_P(
    WindowStates, MainWinShowWidget,
    ::testing::Values(RaiseCase{"hidden in the tray: shown", Qt::WindowNoState, true, Qt::WindowNoState},
                      RaiseCase{"minimised: shown normal", Qt::WindowMinimized, false, Qt::WindowNoState},
                      RaiseCase{"maximised behind others: still maximised", Qt::WindowMaximized, false,
                                Qt::WindowMaximized}));

TEST_F(MainWinCommandsTest, ExitAppEndsTheStationAlsoWhenClosingWouldHideItIntoTheTray)
{
    // With this setting and the tray forced available, closing the window would hide it and leave
    // the station running. The command has to end the event loop all the same.
    hxMainWin &win = start({{"runBackClosing", true}});
    win.showOnStart();
    FrameClient *plc = bindClient(QStringLiteral("plc"));

    plc->send({{"cmd", "exitApp"}});
    EXPECT_TRUE(eventLoopEnds(kWaitMs));
    EXPECT_FALSE(win.isVisible());
}

// Near misses of the real commands: other spelling or case, a trailing space, a number or an array
// instead of a string, a wrong key, and no key.
TEST_F(MainWinCommandsTest, OtherCommandsAndBodiesChangeNothingAndAreNotAnswered)
{
    hxMainWin &win = start();
    FrameClient *plc = bindClient(QStringLiteral("plc"));
    // With detection running, a misspelt trigger taken for the real one would reach the cameras
    // and show in the journal, instead of being refused.
    hxGlobalConfig::instance()->runState = true;
    const QList<QJsonObject> ignored = {
        {},
        {{"cmd", "heartbit"}},
        {{"cmd", "hideWidget"}},
        {{"cmd", "TrigerCam"}},
        {{"cmd", "triggercam"}},
        {{"cmd", "ShowWidget"}},
        {{"cmd", "EXITAPP"}},
        {{"cmd", "exitApp "}},
        {{"cmd", 1}},
        {{"cmd", QJsonArray{"exitApp"}}},
        {{"command", "exitApp"}},
    };
    // A body wrongly taken for "showWidget" shows when the window is hidden, one that hides it
    // when it is visible. So both are tried.
    for (const bool shown : {true, false}) {
        win.setVisible(shown);
        for (const QJsonObject &body : ignored) {
            SCOPED_TRACE(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
            // Called directly, without the socket, so that the effect can be checked right after
            // each body.
            win.handleNetCommand(body);
            QCoreApplication::processEvents();
            EXPECT_EQ(win.isVisible(), shown);
            EXPECT_FALSE(win.isMinimized());
        }
    }
    // Messages to one client keep their order: once this one is in, anything sent before it is too.
    LocateResult marker;
    marker.name = QStringLiteral("marker");
    win.sendAlgResult(marker);
    ASSERT_TRUE(QTest::qWaitFor([plc] { return !received(*plc, "algRlt").isEmpty(); }, kWaitMs));
    // The marker is the one body that may come on top of the heartbits. An answer to one of the
    // ignored commands would make the sum too small.
    EXPECT_EQ(received(*plc, "heartbit").size() + 1, plc->bodies().size());
    EXPECT_TRUE(modules.journal().filter(QStringLiteral("triggerCameras")).isEmpty());
}

// One client sends the command, yet both must get the acknowledgement.
TEST_F(MainWinCommandsTest, TrigerCamTriggersTheCamerasAndEveryClientGetsTheAcknowledgement)
{
    start();
    FrameClient *plc = bindClient(QStringLiteral("plc"));
    FrameClient *mes = bindClient(QStringLiteral("mes"));
    hxGlobalConfig::instance()->runState = true;

    plc->send({{"cmd", "trigerCam"}});
    for (FrameClient *client : {plc, mes}) {
        ASSERT_TRUE(QTest::qWaitFor([client] { return !received(*client, "triggerAck").isEmpty(); }, kWaitMs));
        const QJsonObject ack = received(*client, "triggerAck").first();
        EXPECT_EQ(ack.keys(), (QStringList{"cmd", "deviceName", "runState", "time"}));
        EXPECT_EQ(ack.value("deviceName"), QJsonValue("A"));
        EXPECT_EQ(ack.value("runState"), QJsonValue(true));
        EXPECT_TRUE(kMessageTime.match(ack.value("time").toString()).hasMatch());
    }
    // The bodies are equal including the milliseconds, so both clients got the same message and
    // not one made for each of them.
    EXPECT_EQ(received(*plc, "triggerAck"), received(*mes, "triggerAck"));
    // Both configured cameras are triggered by one call.
    EXPECT_TRUE(modules.journal().contains(QStringLiteral("hxCoreCtrl triggerCameras cam-1,cam-2")));
}

TEST_F(MainWinCommandsTest, TrigerCamWhileDetectionIsStoppedIsRefusedInTheDetectionLogOnly)
{
    hxMainWin &win = start();
    FrameClient *plc = bindClient(QStringLiteral("plc"));
    // Stopped after the automatic start, as the operator would, so that start cannot come later.
    ASSERT_TRUE(QTest::qWaitFor([] { return hxGlobalConfig::instance()->runState; }, kWaitMs));
    hxGlobalConfig::instance()->runState = false;

    plc->send({{"cmd", "trigerCam"}});
    auto *log = win.findChild<QTextBrowser *>(QStringLiteral("main_textBrowser"));
    // The refusal appears in the window's log, which is the operator's side; the checks below show
    // that the client hears nothing of it.
    ASSERT_TRUE(QTest::qWaitFor(
        [log] { return log->toPlainText().contains(QStringLiteral("当前为停止检测状态,请按下开始检测再触发相机拍照")); },
        kWaitMs));
    // Messages to one client keep their order: once this one is in, anything sent before it is too.
    win.sendAlgResult(LocateResult());
    ASSERT_TRUE(QTest::qWaitFor([plc] { return !received(*plc, "algRlt").isEmpty(); }, kWaitMs));
    EXPECT_TRUE(received(*plc, "triggerAck").isEmpty());
    EXPECT_TRUE(modules.journal().filter(QStringLiteral("triggerCameras")).isEmpty());
}

// A picture that a JPEG keeps recognisable: dark left half, light right half.
QPixmap twoTonePicture()
{
    // The edge between the halves at column 32 falls on a border of the JPEG's pixel blocks, so
    // compression hardly blurs it.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The unnamed painter ends with this statement. It has to be finished before the picture is
    // converted in the next line.
    QPainter(&picture).fillRect(0, 0, 32, 48, Qt::black);
    return QPixmap::fromImage(picture);
}

// One full result and one nearly empty one are sent. The first shows how the fields are carried
// over, the second what stands in for missing ones.
TEST_F(MainWinCommandsTest, AlgRltCarriesTheResultAndItsPictureToEveryClient)
{
    hxMainWin &win = start();
    FrameClient *plc = bindClient(QStringLiteral("plc"));
    FrameClient *mes = bindClient(QStringLiteral("mes"));
    LocateResult found;
    found.name = QStringLiteral("六辐-A12");
    found.score = 87.5;
    found.angle = 123.25;
    found.center = QPointF(412, -37);
    // Set, but absent from the expected message below: the centre sent is the one in center, not
    // this pixel position.
    found.centerPix = QPointF(220.5, 198.25);
    found.imagePath = QStringLiteral("/archive/Data/2024-05-06/Good/ValueImg/六辐-A12/10_15_30.jpg");
    found.resultType = 0;
    found.image = twoTonePicture();
    // Has neither a name nor a picture; just the angle and the result type differ from the
    // defaults.
    LocateResult notFound;
    notFound.angle = 361.0;
    notFound.resultType = 4;

    win.sendAlgResult(found);
    win.sendAlgResult(notFound);
    for (FrameClient *client : {plc, mes})
        ASSERT_TRUE(QTest::qWaitFor([client] { return received(*client, "algRlt").size() == 2; }, kWaitMs));
    EXPECT_EQ(received(*plc, "algRlt"), received(*mes, "algRlt"));

    QJsonObject sent = received(*plc, "algRlt").at(0);
    // Taken out of the object, so that the remaining fields can be compared as a whole. A field
    // too many then fails as well as a missing one.
    const QByteArray jpeg = QByteArray::fromBase64(sent.take("imageData_base64").toString().toLatin1());
    EXPECT_EQ(sent, (QJsonObject{{"cmd", "algRlt"},
                                 {"modeName", "六辐-A12"},
                                 {"score", 87.5},
                                 {"angle", 123.25},
                                 {"center_x", 412},
                                 {"center_y", -37},
                                 {"imagePath", found.imagePath},
                                 {"resultType", 0}}));
    // The same picture is encoded here without a quality argument and compared byte for byte, so a
    // quality or another format set in the window would be noticed.
    QByteArray writerDefault;
    QBuffer buffer(&writerDefault);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(found.image.toImage().save(&buffer, "JPEG"));
    EXPECT_EQ(jpeg, writerDefault) << "the JPEG writer at its default quality";
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(jpeg, "JPEG"));
    EXPECT_EQ(decoded.size(), QSize(64, 48));
    // One point well inside each half, at columns 8 and 56 of 64. The limits 60 and 200 leave room
    // for the losses of the JPEG.
    EXPECT_LT(qGray(decoded.pixel(8, 24)), 60);
    EXPECT_GT(qGray(decoded.pixel(56, 24)), 200);

    const QJsonObject withoutPicture = received(*plc, "algRlt").at(1);
    // An empty name is sent as "NG".
    EXPECT_EQ(withoutPicture.value("modeName"), QJsonValue("NG"));
    EXPECT_EQ(withoutPicture.value("angle"), QJsonValue(361.0));
    EXPECT_EQ(withoutPicture.value("resultType"), QJsonValue(4));
    // The field is still there when there is no picture, with empty text.
    EXPECT_EQ(withoutPicture.value("imageData_base64"), QJsonValue(""));
}

TEST_F(MainWinCommandsTest, PortOutsideTheRangeIsRefusedInsteadOfCutToSixteenBits)
{
    // The last value keeps port in its low 16 bits: with port 40000 it is 105536, which cut to 16
    // bits is 40000 again. A server that cut it would listen exactly where listensOn() looks.
    for (const int configured : {0, -1, 65536 + port}) {
        SCOPED_TRACE(configured);
        QtMessageGuard guard({"never watched"});
        start({{"tcpServerPort", configured}});
        EXPECT_EQ(guard.messages().filter(QStringLiteral("tcpServerPort %1 is no port").arg(configured)).size(), 1)
            << guard.messages().join('\n').toStdString();
        EXPECT_FALSE(listensOn(port)) << "nothing listens on the low 16 bits";
        // Each round starts with no window left, so the next probe cannot meet an earlier server.
        window.reset();
    }
}

// The state label of the status bar: it shows the detection state first.
QLabel *stateLabel(const hxMainWin &win)
{
    // Found by how its text begins, as the label has no name to rely on here. A change to either
    // state text has to be made here too, otherwise the result is null.
    for (QLabel *label : win.findChild<QStatusBar *>()->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("已停止检测")) || label->text().startsWith(QStringLiteral("检测中")))
            return label;
    }
    return nullptr;
}

// The station used to log "Could not start server" and run on without a line link for good.
TEST_F(MainWinCommandsTest, ATakenPortIsShownUntilTheServerListensOnItAfterAll)
{
    // The blocker takes a port the system picks: a free port probed earlier may be gone by now.
    QTcpServer blocker;
    ASSERT_TRUE(blocker.listen(QHostAddress::Any, 0));
    port = blocker.serverPort();
    // The port is named in the settings, so start() accepts the window although its server is not
    // listening. Without it, start() would move on to another port.
    hxMainWin &win = start({{"tcpServerPort", port}});
    const QString fault = QStringLiteral("线控服务未启动：端口 %1 被占用").arg(port);
    const auto *log = win.findChild<QTextBrowser *>(QStringLiteral("main_textBrowser"));
    ASSERT_NE(stateLabel(win), nullptr);
    EXPECT_TRUE(stateLabel(win)->text().contains(fault)) << stateLabel(win)->text().toStdString();
    // Counted, not just searched for: the later check compares with this one line.
    EXPECT_EQ(log->toPlainText().count(fault), 1);

    // Ticks and failed retries show it on, with no second line in the log.
    QTest::qWait(App::kStatusTickMs + 500);
    EXPECT_TRUE(stateLabel(win)->text().contains(fault));
    // Frees the port. From here on the window has to succeed by its own retries, for which three
    // retry periods are allowed.
    blocker.close();
    EXPECT_TRUE(QTest::qWaitFor([&win] { return win.findChild<hxTcpServer *>()->listening_port() != 0; },
                                3 * nq::kListenRetryMs));
    EXPECT_TRUE(listensOn(port));
    // The label is rewritten by the status tick, so the text may go a little later than the fault
    // itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stateLabel(win)->text().contains(fault); }, kWaitMs))
        << stateLabel(win)->text().toStdString();
    EXPECT_EQ(log->toPlainText().count(fault), 1);
    // The server that started late must also serve a client, not merely hold the port.
    bindClient(QStringLiteral("plc"));
}

// The "Network" section of the settings and whether the start must warn about it.
struct OpenServerCase
{
    const char *description;
    QJsonObject network;
    bool warned;
};

void PrintTo(const OpenServerCase &c, std::ostream *os)
{
    *os << c.description;
}

class MainWinOpenServerWarning : public MainWinCommandsTest, public ::testing::WithParamInterface<OpenServerCase>
{
};

TEST_P(MainWinOpenServerWarning, WarnsWhenAnyHostMaySendCommands)
{
    // Set up before start(), because the warning comes while the window is being built.
    QtMessageGuard guard({"never watched"});
    start({{"Network", GetParam().network}});
    // One warning per window started.
    EXPECT_EQ(guard.messages().filter(QStringLiteral("\"exitApp\"")).size(), GetParam().warned ? startAttempts : 0)
        << guard.messages().join('\n').toStdString();
    // Warned or not, the server works in each case. The name has to be "plc", the one the last
    // case allows.
    bindClient(QStringLiteral("plc"));
}

// Two things silence the warning: listening on the loop-back address, or a list of client names.
// The second case shows that spaces around the "*" do not hide an open server.
INSTANTIATE_TEST_SUITE_P(
    Network, MainWinOpenServerWarning,
    ::testing::Values(OpenServerCase{"the defaults", {{"unrelated", 1}}, true},
                      OpenServerCase{"every address with spaces", {{"listenAddress", " * "}}, true},
                      OpenServerCase{"the loop-back address", {{"listenAddress", "127.0.0.1"}}, false},
                      OpenServerCase{"known client names", {{"clientNames", QJsonArray{"plc"}}}, false}));

TEST_F(MainWinCommandsTest, KnownClientNamesAreTheOnlyOnesThatBind)
{
    // The short bind timeout lets the unknown client be closed soon, well within kWaitMs.
    start({{"Network", QJsonObject{{"clientNames", QJsonArray{"plc"}}, {"bindTimeoutMs", 500}}}});
    FrameClient *plc = bindClient(QStringLiteral("plc"));
    // Not made with bindClient(), which waits for a heartbit this client must not get.
    FrameClient intruder;
    ASSERT_TRUE(intruder.connectTo(port));
    intruder.heartbeat(QStringLiteral("intruder"));
    intruder.send({{"cmd", "exitApp"}});

    EXPECT_TRUE(intruder.waitForDisconnect(kWaitMs)) << "an unknown name is closed when it cannot bind";
    EXPECT_TRUE(intruder.bodies().isEmpty());
    EXPECT_FALSE(eventLoopEnds(300)) << "its command was dropped";
    // Counted first, so that the wait asks for a new heartbit: the known client is still served
    // after the other one was closed.
    const int beats = received(*plc, "heartbit").size();
    EXPECT_TRUE(QTest::qWaitFor([plc, beats] { return received(*plc, "heartbit").size() > beats; }, kWaitMs));
}

// The first start names a certificate that does not exist and must not fall back to plain
// connections; the second has real files.
TEST_F(MainWinCommandsTest, TlsFromTheSettingsServesEncryptedClientsAndFailsClosedWithoutItsFiles)
{
    ASSERT_TRUE(TlsFiles::instance().ok());
    {
        QtMessageGuard guard({"never watched"});
        // The port is given here, so start() does not take the missing listener for a taken port
        // and try again with others.
        start({{"tcpServerPort", port},
               {"Network", QJsonObject{{"useTls", true}, {"tlsCertificate", "/nonexistent/server.crt"}}}});
        EXPECT_FALSE(listensOn(port)) << "no certificate: nothing listens";
        window.reset();
    }
    start({{"Network", QJsonObject{{"useTls", true},
                                   {"tlsCertificate", TlsFiles::instance().certificatePath()},
                                   {"tlsKey", TlsFiles::instance().keyPath()}}}});
    // The test certificate is handed to the client as the authority it accepts, so the heartbit
    // shows that the encrypted connection was really set up.
    FrameClient *plc = bindClient(QStringLiteral("plc"), TlsFiles::instance().certificate());
    EXPECT_EQ(received(*plc, "heartbit").size(), 1);
}

// Text that is not a JSON object becomes an empty object. It then has no "cmd", like the first of
// the ignored bodies above.
TEST(MainWinJsonBytes, BytesToJsonGivesTheObjectOrAnEmptyOne)
{
    const QJsonObject object{{"cmd", "algRlt"}, {"modeName", "轮毂"}, {"angle", 12.5}};
    // The tuples must have the same types throughout, or the braced list would not compile; this
    // is why the inputs are written as QByteArray and QJsonObject.
    for (const auto &[description, bytes, expected] :
         {std::tuple{"compact text", QByteArray(R"({"cmd":"algRlt","modeName":"轮毂","angle":12.5})"), object},
          {"indented text", hxMainWin::jsonToBytes(object), object},
          {"an array", QByteArray("[1, 2]"), QJsonObject()},
          {"no JSON", QByteArray("cmd=exitApp"), QJsonObject()},
          {"nothing", QByteArray(), QJsonObject()}}) {
        SCOPED_TRACE(description);
        EXPECT_EQ(hxMainWin::bytesToJson(bytes), expected);
    }
    const QByteArray indented = hxMainWin::jsonToBytes(object);
    // The text sent is indented by four spaces and ends with a line break; a compact writer would
    // fail both checks.
    EXPECT_TRUE(indented.startsWith("{\n    \"")) << indented.toStdString();
    EXPECT_TRUE(indented.endsWith("}\n"));
}

} // namespace
