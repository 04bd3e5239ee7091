// The whole station over the line protocol: the host program started on an application
// directory laid out the way scripts/run.sh lays out its demo (the stand-in modules linked
// in beside trained synthetic hub models, a work order, a virtual camera and calibrated
// positioning tasks), driven by tools/lineclient.py as the line's control system would drive it.
#include "demostation.h"
#include "resultdbconstants.h"
#include "sqliteprobe.h"
#include "valvehubs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Generous: the station starts, loads its models and recognises on a shared machine, maybe
// under the sanitizers.
constexpr int kStartMs = 180000;
constexpr int kResultMs = 120000;
constexpr int kPortAttempts = 3;

// The name every result of a hub no model accepts carries.
const QString kNoModel = QStringLiteral("NG");

// What the demo's camera pictures show (config/demo-truth.json), and a last picture of a hub no
// model of the demo accepts (model kNoModel).
struct Truth
{
    QString file;
    QString model;
    double valveAngle = 0;
    QPointF valveCentre;
};

// Calibration written for the station: the located centre in millimetres, so a centre that
// skipped the calibration cannot pass.
constexpr double kScale = 0.5;
constexpr double kOffsetX = 10.0;
constexpr double kOffsetY = -3.0;
// The engine locates the valve hole within a few pixels of the drawn one.
constexpr double kCentrePixels = 3.0;
constexpr double kAngleDegrees = 1.0;

// tools/lineclient.py as a child process: one JSON object per line in, one per line out.
class LineClient
{
public:
    LineClient(quint16 port, const QString &name)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readLines(); });
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral(HX_TEST_SRCDIR "/../../tools/lineclient.py"), QStringLiteral("--port"),
                         QString::number(port), QStringLiteral("--name"), name, QStringLiteral("--heartbeat-interval"),
                         QStringLiteral("0.5")});
    }
    ~LineClient()
    {
        m_process.closeWriteChannel();
        m_process.kill();
        m_process.waitForFinished();
    }

    bool started() { return m_process.waitForStarted(); }
    void send(const QJsonObject &body)
    {
        m_process.write(QJsonDocument(body).toJson(QJsonDocument::Compact) + '\n');
        m_process.waitForBytesWritten();
    }
    // The messages whose "cmd" is `command`, in arrival order.
    QList<QJsonObject> received(const QString &command) const
    {
        QList<QJsonObject> bodies;
        for (const QJsonObject &body : m_messages) {
            if (body.value(QStringLiteral("cmd")).toString() == command)
                bodies.append(body);
        }
        return bodies;
    }
    bool waitForCount(const QString &command, int count, int ms)
    {
        return waitFor([&] { return received(command).size() >= count; }, ms);
    }
    bool waitForRunning(int ms)
    {
        return waitFor(
            [this] {
                const QList<QJsonObject> beats = received(QStringLiteral("heartbit"));
                return !beats.isEmpty() && beats.last().value(QStringLiteral("runState")).toBool();
            },
            ms);
    }
    bool waitForEnd(int ms) { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms); }
    QString complaints() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    // Gives up early once the client has ended: nothing more can arrive then.
    template <typename Condition>
    bool waitFor(Condition condition, int ms)
    {
        const bool timedOut = !QTest::qWaitFor([&] { return condition() || m_process.state() == QProcess::NotRunning; }, ms);
        readLines();
        return !timedOut && condition();
    }

    void readLines()
    {
        while (m_process.canReadLine())
            m_messages.append(QJsonDocument::fromJson(m_process.readLine()).object());
    }

    QProcess m_process;
    QList<QJsonObject> m_messages;
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(object).toJson()) > 0;
}

class LineControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const DemoStation demo(QStringLiteral(HX_TEST_DEMO_SEED), QStringLiteral(HX_TEST_DEMO_MAKER),
                               QStringLiteral(HX_TEST_STATION_DIR));
        ASSERT_TRUE(demo.layOut(appDir.path()));
        for (const QJsonValue &picture : readJson(appDir.filePath("config/demo-truth.json")).value("pictures").toArray()) {
            const QJsonObject p = picture.toObject();
            const QJsonArray centre = p.value("valveCentre").toArray();
            truths.append({p.value("file").toString(), p.value("model").toString(), p.value("valveAngle").toDouble(),
                           QPointF(centre.at(0).toDouble(), centre.at(1).toDouble())});
        }
        ASSERT_FALSE(truths.isEmpty());

        // A design the library does not hold, sorted after the demo's pictures.
        const QString cameraFolder = readJson(appDir.filePath("config/camera.json"))
                                         .value("cameras").toArray().at(0).toObject().value("path").toString();
        const QString unknownHub = QStringLiteral("hub_99_unknown.png");
        SyntheticHubParams unknown;
        unknown.spokeCount = 11;
        unknown.spokeShape = SpokeShape::Twisted;
        const cv::Mat drawn = drawSyntheticHub(unknown);
        ASSERT_EQ(drawn.type(), CV_8UC1);
        const QImage picture(drawn.data, drawn.cols, drawn.rows, int(drawn.step), QImage::Format_Grayscale8);
        ASSERT_TRUE(picture.save(appDir.filePath(cameraFolder + '/' + unknownHub)));
        truths.append({unknownHub, kNoModel, 0, QPointF()});
    }

    void TearDown() override
    {
        if (host.state() != QProcess::NotRunning) {
            host.kill();
            host.waitForFinished();
        }
    }

    // The demo's settings with the free port and `changes` (whole sections) on top.
    void writeSettings(const QJsonObject &changes)
    {
        QJsonObject settings = readJson(appDir.filePath("user/selfdefine.json"));
        settings.insert("tcpServerPort", port);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            settings.insert(it.key(), it.value());
        ASSERT_TRUE(writeJson(appDir.filePath("user/selfdefine.json"), settings));
    }

    // Starts the host on the demo's settings with a free port and `changes` on top, and
    // waits until it listens: a line client gives up on a refused connection. Another program
    // on the machine may take the free port meanwhile; the host then starts on another one.
    // The host inherits this process's environment: the offscreen platform and, in the
    // sanitizer run, the sanitizers' options.
    bool startHost(const QJsonObject &changes = {})
    {
        for (int attempt = 1; attempt <= kPortAttempts; ++attempt) {
            writeSettings(changes);
            host.setProcessChannelMode(QProcess::MergedChannels);
            host.start(appDir.filePath("hxhost"), {QStringLiteral("--app-dir"), appDir.path()});
            if (!host.waitForStarted(kStartMs))
                return false;
            bool portTaken = false;
            const bool listening = QTest::qWaitFor(
                [this, &portTaken] {
                    m_hostOutput += host.readAll();
                    portTaken = m_hostOutput.contains("Could not start server");
                    QTcpSocket probe;
                    probe.connectToHost(QHostAddress::LocalHost, port);
                    return portTaken || host.state() == QProcess::NotRunning || probe.waitForConnected(1000);
                },
                kStartMs);
            if (listening && !portTaken)
                return host.state() == QProcess::Running;
            host.kill();
            host.waitForFinished();
            port = freePort();
            m_hostOutput.clear();
        }
        return false;
    }

    // Everything the host has written, for a failure message.
    std::string hostOutput()
    {
        m_hostOutput += host.readAll();
        return m_hostOutput.toStdString();
    }

    bool hostEndsWithStatusZero()
    {
        // The event loop keeps running meanwhile, so the line clients go on reading.
        return QTest::qWaitFor([this] { return host.state() == QProcess::NotRunning; }, kStartMs)
               && host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0;
    }

    QTemporaryDir appDir;
    quint16 port = freePort();
    QProcess host;
    QList<Truth> truths;
    QByteArray m_hostOutput;
};

// The archive's files below Data, as "<Good|Error>/<Source|Target|ValueImg>/<model>" → count.
QMap<QString, int> archivedFiles(const QString &appDir)
{
    QMap<QString, int> counts;
    const QString root = appDir + QStringLiteral("/Data/");
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // <day>/<branch>/<kind>/<model>/<file>
        const QStringList parts = files.next().mid(root.size()).split(QLatin1Char('/'));
        counts[parts.mid(1, parts.size() - 2).join(QLatin1Char('/'))] += 1;
    }
    return counts;
}

TEST_F(LineControlTest, TwoClientsTriggerEveryPictureAndGetEachResultThenExitAppEndsTheHost)
{
    {
        QSettings calibration(appDir.filePath("user/standparam.ini"), QSettings::IniFormat);
        calibration.setValue("scale", kScale);
        calibration.setValue("pointXoffset", kOffsetX);
        calibration.setValue("pointYoffset", kOffsetY);
    }
    ASSERT_TRUE(startHost({{"DetectImage", QJsonObject{{"saveSrcOKImg", true}, {"saveCutOKImg", true},
                                                       {"saveSrcOKImg_value", true}, {"saveSrcNGImg", true},
                                                       {"saveCutNGImg", true}, {"saveSrcNGImg_value", true}}}}))
        << hostOutput();
    // The demo listened on every address: any host that reached it could send "exitApp".
    {
        QTcpSocket otherAddress;
        otherAddress.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), port);
        EXPECT_FALSE(otherAddress.waitForConnected(5000)) << "the demo listens on 127.0.0.1 only";
    }
    LineClient line(port, QStringLiteral("line"));
    LineClient mes(port, QStringLiteral("mes"));
    ASSERT_TRUE(line.started() && mes.started());
    ASSERT_TRUE(line.waitForRunning(kStartMs)) << hostOutput() << line.complaints().toStdString();
    ASSERT_TRUE(mes.waitForCount("heartbit", 1, kStartMs)) << mes.complaints().toStdString();

    for (int k = 0; k < truths.size(); ++k) {
        const Truth &truth = truths.at(k);
        SCOPED_TRACE(truth.file.toStdString());
        line.send({{"cmd", "trigerCam"}});
        ASSERT_TRUE(line.waitForCount("algRlt", k + 1, kResultMs)) << hostOutput();
        ASSERT_TRUE(line.waitForCount("triggerAck", k + 1, kResultMs));

        const QJsonObject ack = line.received("triggerAck").at(k);
        EXPECT_EQ(ack.value("deviceName"), QJsonValue("A"));
        EXPECT_EQ(ack.value("runState"), QJsonValue(true));

        const QJsonObject result = line.received("algRlt").at(k);
        EXPECT_EQ(result.value("modeName").toString(), truth.model);
        if (truth.model == kNoModel) {
            EXPECT_EQ(result.value("resultType"), QJsonValue(4)) << "no model";
            EXPECT_EQ(result.value("angle"), QJsonValue(361.0));
        } else {
            EXPECT_EQ(result.value("resultType"), QJsonValue(0));
            EXPECT_LE(angleDifference(result.value("angle").toDouble(), truth.valveAngle), kAngleDegrees)
                << result.value("angle").toDouble() << " against " << truth.valveAngle;
            // The calibrated centre: scaled and shifted, then cut to whole numbers.
            EXPECT_NEAR(result.value("center_x").toDouble(), kScale * truth.valveCentre.x() + kOffsetX,
                        kScale * kCentrePixels + 1);
            EXPECT_NEAR(result.value("center_y").toDouble(), kScale * truth.valveCentre.y() + kOffsetY,
                        kScale * kCentrePixels + 1);
            EXPECT_EQ(result.value("center_x").toDouble(), std::trunc(result.value("center_x").toDouble()));
        }
        QImage picture;
        EXPECT_TRUE(picture.loadFromData(
            QByteArray::fromBase64(result.value("imageData_base64").toString().toLatin1()), "JPEG"));
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(result.value("imagePath").toString().endsWith(".jpeg")) << result.value("imagePath").toString().toStdString();
    }
    // The other client got every acknowledgement and the very same results.
    ASSERT_TRUE(mes.waitForCount("algRlt", truths.size(), kResultMs));
    ASSERT_TRUE(mes.waitForCount("triggerAck", truths.size(), kResultMs));
    EXPECT_EQ(mes.received("algRlt"), line.received("algRlt"));

    mes.send({{"cmd", "exitApp"}});
    EXPECT_TRUE(hostEndsWithStatusZero()) << hostOutput();
    EXPECT_TRUE(line.waitForEnd(kResultMs)) << "the connection ends with the station";

    const SqliteProbe db(appDir.filePath(ResultDb::kFileName));
    EXPECT_EQ(db.count(ResultDb::kRecognitionTable), truths.size());
    EXPECT_EQ(db.count(ResultDb::kPositioningTable), truths.size());
    QStringList storedModels;
    for (const QVariantList &row :
         db.rows(QStringLiteral("SELECT model FROM %1 ORDER BY uid").arg(QLatin1String(ResultDb::kRecognitionTable))))
        storedModels << row.value(0).toString();
    QStringList models;
    QMap<QString, int> expected;
    for (const Truth &truth : qAsConst(truths)) {
        models << truth.model;
        if (truth.model == kNoModel) {
            for (const char *kind : {"Error/Source", "Error/Target", "Error/ValueImg"})
                expected[QLatin1String(kind)] += 1;
            continue;
        }
        for (const char *kind : {"Good/Source/", "Good/Target/", "Good/ValueImg/"})
            expected[QLatin1String(kind) + truth.model] += 1;
    }
    EXPECT_EQ(storedModels, models) << "a hub no model accepts is stored as NG";
    EXPECT_EQ(archivedFiles(appDir.path()), expected);
    for (const QJsonObject &result : line.received("algRlt"))
        EXPECT_TRUE(QFile::exists(result.value("imagePath").toString())) << result.value("imagePath").toString().toStdString();
}

TEST_F(LineControlTest, WithKnownClientNamesAnUnknownNameIsRefused)
{
    ASSERT_TRUE(startHost({{"Network", QJsonObject{{"clientNames", QJsonArray{"line"}}, {"bindTimeoutMs", 1000}}}}))
        << hostOutput();
    LineClient line(port, QStringLiteral("line"));
    LineClient intruder(port, QStringLiteral("intruder"));
    ASSERT_TRUE(line.started() && intruder.started());
    ASSERT_TRUE(line.waitForCount("heartbit", 1, kStartMs)) << hostOutput() << line.complaints().toStdString();

    intruder.send({{"cmd", "exitApp"}});
    EXPECT_TRUE(intruder.waitForEnd(kResultMs)) << "the station closes a connection that cannot bind";
    EXPECT_TRUE(intruder.received("heartbit").isEmpty());
    EXPECT_EQ(host.state(), QProcess::Running) << "its exitApp was dropped";

    line.send({{"cmd", "exitApp"}});
    EXPECT_TRUE(hostEndsWithStatusZero()) << hostOutput();
}

} // namespace
