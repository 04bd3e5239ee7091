// The core-control module through its entry, in a temporary application directory with
// virtual cameras playing synthetic hub pictures.
#include "corectrlfixture.h"

#include "icomparemodel.h"
#include "imagecomparemodel.h"
#include "qtmessageguard.h"
#include "wheelmodel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <future>
#include <ostream>
#include <string>
#include <mutex>

namespace {

// Long enough for a job that should not come to show up on a loaded machine.
constexpr int kQuietMs = 500;

// The bytes of a PNG file of a grey picture of width x height pixels as its header tells,
// without its pixels: only a reader that decodes finds them missing.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // PNG stores its integers with the highest byte first. 20000 is 0x4e20, so the shifts by 24,
    // 16, 8 and 0 give 00 00 4e 20.
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int k = 0; k < 4; ++k)
            bytes[k] = char((value >> (24 - 8 * k)) & 0xff);
        return bytes;
    };
    // The CRC-32 that PNG uses, bit by bit with the lowest bit first. Subtracting the low bit from
    // 0u gives a mask of all ones or all zeros, so the polynomial is applied exactly when the bit
    // shifted out is 1.
    const auto crc32 = [](const QByteArray &bytes) {
        quint32 crc = 0xffffffffu;
        for (const char byte : bytes) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // The length counts the data alone, while the checksum covers the type and the data. A wrong
    // checksum could get the file refused for another reason than its size.
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type) + data;
        return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
    };
    // Bit depth 8, colour type 0 (grey), deflate, adaptive filtering, no interlace.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x00\x00\x00\x00", 5);
    // An empty deflate stream: no pixel data at all.
    const QByteArray noPixels("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    // The explicit lengths of the two literals above are needed because they contain zero bytes,
    // where a QByteArray made from a bare char pointer would end. The header comes to 4 + 4 + 5 =
    // 13 bytes, the size PNG prescribes for IHDR.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", noPixels)
           + chunk("IEND", QByteArray());
}

// Tests that recognise take the trained library (hubLibrary()); the others need none.
class CoreCtrlTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so a test that stops early still ends its worker. The
    // pointer is null when a test never started an instance or the module gave none.
    void TearDown() override
    {
        if (core)
            core->shutdown();
        core.reset();
    }

    // A fresh instance on the current camera file, initialised, with the recorder attached.
    void start(std::function<QVariantMap()> parameters)
    {
        // The callbacks are attached before initialize(), so no delivery can come before the
        // recorder listens. The camera file has to be written before this call, since initialize()
        // reads it.
        core = CoreCtrlModule::create();
        ASSERT_NE(core, nullptr);
        recorder.attach(*core, std::move(parameters));
        core->initialize();
    }

    // Parameters naming `library` and `workOrder`, which the test keeps alive.
    std::function<QVariantMap()> station(const QMap<QString, WheelModel *> &library, const QStringList &workOrder)
    {
        // Captured by reference: each answer passes the addresses of the test's own objects, so a
        // change to the list shows in the next answer.
        return [&library, &workOrder] { return stationParameters(&library, &workOrder); };
    }

    // A missing name reads as an empty string, which the tests take as no model recognised.
    static QString modelOf(const CallbackRecorder::Result &result)
    {
        return result.recognition.value("modeName").toString();
    }

    // Declared before core and so destroyed after it, because the callbacks inside core point at
    // the recorder.
    CallbackRecorder recorder;
    std::unique_ptr<ICoreCtrl> core;
};

TEST_F(CoreCtrlTest, ATriggerDeliversOneFrameAndOneResultPerCameraInTriggerOrder)
{
    const HubLibrary &hubs = hubLibrary();
    writePictures("pictures/first", {hubs.heldOut[0][0]});
    writePictures("pictures/second", {hubs.heldOut[1][0]});
    // The last number is the pixel format: the checks below expect 8-bit grey frames for 1 and
    // RGB32 for 3.
    writeCameraFile({{"CAM-A", "pictures/first", 1}, {"CAM-B", "pictures/second", 3}});
    const QMap<QString, WheelModel *> library = hubs.map({0, 1, 2});
    const QStringList workOrder{hubs.name(0), hubs.name(1), hubs.name(2)};
    start(station(library, workOrder));
    ASSERT_EQ(core->cameraList(), (QStringList{"CAM-A", "CAM-B"}));

    EXPECT_TRUE(core->triggerCameras({"CAM-A", "CAM-B"}));
    EXPECT_TRUE(core->triggerCameras({"CAM-B"}));
    ASSERT_TRUE(recorder.waitForResults(3));
    // The wait above ends with the third result; this pause gives an unwanted fourth job time to
    // show up in the events.
    QTest::qWait(kQuietMs);
    // The three events of a job stay together, and the cameras of one trigger take their turns in
    // the order given, so the jobs run one after another.
    EXPECT_EQ(recorder.events(),
              (QStringList{"image CAM-A", "parameters", "result CAM-A", "image CAM-B", "parameters", "result CAM-B",
                           "image CAM-B", "parameters", "result CAM-B"}));

    const QVector<CallbackRecorder::Result> results = recorder.results();
    ASSERT_EQ(results.size(), 3);
    const QVector<QImage> frames = recorder.frames();
    EXPECT_EQ(frames[0].format(), QImage::Format_Grayscale8);
    EXPECT_EQ(frames[1].format(), QImage::Format_RGB32);
    for (int r = 0; r < results.size(); ++r) {
        SCOPED_TRACE(r);
        // Result 0 is CAM-A with hub 0. Results 1 and 2 are both CAM-B, whose folder holds the
        // single picture of hub 1 and repeats it.
        const size_t hub = r == 0 ? 0 : 1;
        const QVariantMap &recognition = results[r].recognition;
        EXPECT_EQ(modelOf(results[r]), hubs.name(hub));
        EXPECT_EQ(results[r].source, frames[r]) << "the frame shown is the frame recognised";
        EXPECT_EQ(results[r].source.size(), QSize(400, 400));
        const double distance = recognition.value("minDis").toDouble();
        const double threshold = hubs.entries[hub]->getCompareModel()->getDisThre();
        EXPECT_LE(distance, threshold);
        // The score falls linearly from 1 at distance 0 to 0 at the threshold; a distance of half
        // the threshold scores 0.5.
        EXPECT_NEAR(recognition.value("score").toDouble(), 1.0 - distance / threshold, 1e-9);
        EXPECT_GE(recognition.value("score").toDouble(), 0.0);
        EXPECT_LE(recognition.value("score").toDouble(), 1.0);
        EXPECT_EQ(recognition.value("diameter").toDouble(), hubs.entries[hub]->getDiameter());
        EXPECT_EQ(recognition.value("thickness").toDouble(), hubs.entries[hub]->getHeight());
        EXPECT_GT(recognition.value("runTime").toDouble(), 0.0);
        const QImage marked = recognition.value("pixResult").value<QImage>();
        ASSERT_EQ(marked.size(), results[r].source.size());
        // Images of different formats compare unequal whatever they show, so both are brought to
        // RGB32 and only drawn pixels can make the difference.
        EXPECT_NE(marked.convertToFormat(QImage::Format_RGB32), results[r].source.convertToFormat(QImage::Format_RGB32))
            << "the ring and the angle are drawn";
    }
}

TEST_F(CoreCtrlTest, OnlyTheWorkOrdersModelsAreCompared)
{
    const HubLibrary &hubs = hubLibrary();
    writePictures("pictures/third", {hubs.heldOut[2][0]});
    writeCameraFile({{"CAM-A", "pictures/third", 1}});
    const QMap<QString, WheelModel *> library = hubs.map({0, 1, 2});
    // Hub 2 is in the library map but not in the list, so a match would mean that the list was
    // ignored.
    QStringList workOrder{hubs.name(0), hubs.name(1)};
    start(station(library, workOrder));

    ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    // The first job has to deliver before the list is changed below, because the module reads it
    // through its address on another thread.
    ASSERT_TRUE(recorder.waitForResults(1));
    const CallbackRecorder::Result none = recorder.results()[0];
    EXPECT_EQ(modelOf(none), "") << "a hub of no listed model";
    EXPECT_TRUE(none.recognition.value("pixResult").value<QImage>().isNull());
    EXPECT_EQ(none.recognition.value("score").toDouble(), 0.0);
    EXPECT_FALSE(none.source.isNull());

    // The list is read with each parameter answer: the model now listed is recognised.
    workOrder << hubs.name(2);
    ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    ASSERT_TRUE(recorder.waitForResults(2));
    EXPECT_EQ(modelOf(recorder.results()[1]), hubs.name(2));
}

TEST_F(CoreCtrlTest, NgUntrainedAndUnboundedModelsAreLeftOut)
{
    const HubLibrary &hubs = hubLibrary();
    writePictures("pictures/first", {hubs.heldOut[0][1]});
    writeCameraFile({{"CAM-A", "pictures/first", 1}});
    // Copies of the right model under other names would win the tie if they were compared.
    const std::unique_ptr<WheelModel> ng = entryCopy(*hubs.entries[0], "NG", "copies/ng");
    const std::unique_ptr<WheelModel> unbounded = entryCopy(*hubs.entries[0], "unbounded", "copies/unbounded");
    // Only the copy's threshold changes. The copy has a comparison model of its own, so the shared
    // entry of hub 0 keeps its threshold for the other tests.
    unbounded->getCompareModel()->setDisThre(DBL_MAX);
    WheelModel untrained;
    untrained.setName("untrained");
    QMap<QString, WheelModel *> library = hubs.map({0, 1});
    library.insert("NG", ng.get());
    library.insert("unbounded", unbounded.get());
    library.insert("untrained", &untrained);
    // "missing" has no entry in the library, so a listed name without a model must be passed over
    // as well. The right model stands last, behind everything that is to be skipped.
    const QStringList workOrder{"NG", "unbounded", "untrained", "missing", hubs.name(1), hubs.name(0)};
    // Comparing the untrained model would make the engine warn.
    QtMessageGuard guard({QStringLiteral("is not trained")});
    start(station(library, workOrder));

    ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    // The second trigger is what makes the check for a single warning meaningful: a warning per
    // frame would be counted twice.
    ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    ASSERT_TRUE(recorder.waitForResults(2));
    for (const CallbackRecorder::Result &result : recorder.results())
        EXPECT_EQ(modelOf(result), hubs.name(0));
    int unboundedWarnings = 0;
    for (const QString &message : guard.messages())
        unboundedWarnings += message.contains("unbounded") && message.contains("threshold") ? 1 : 0;
    EXPECT_EQ(unboundedWarnings, 1) << "logged once, not per frame";
}

TEST_F(CoreCtrlTest, TheOnlyModelOfItsLibraryAcceptsItsOwnHubAndRefusesAForeignOne)
{
    const HubLibrary &hubs = hubLibrary();
    // Trained as the model manager trains the only model of a library: nothing foreign to
    // calibrate against, so no threshold.
    WheelModel only;
    only.setName("only");
    auto *model = new ImageCompareModel;
    delete only.getCompareModel();
    only.setCompareModel(model);
    trainAndCalibrate(*model, 0, {hubs.training[0]});
    // The unbounded copy in the test above has this same threshold and is left out. Here no
    // foreign distance was recorded either, which the negative value checked next shows, and the
    // model is still compared.
    ASSERT_EQ(model->getDisThre(), DBL_MAX);
    ASSERT_LT(model->getFalseSampleMinDis(), 0.0);
    // Without a threshold the accepted distance is bounded by 1.8 times the largest distance among
    // the training pictures: if that were 0.5, a picture would pass up to 0.9. The score below is
    // measured against this cap in place of the threshold.
    const double cap = 1.8 * model->getTrueSampleDisMax();

    // Played in this order, as hub00 to hub02: its own hub, a foreign one, then its own again, so
    // the last result also shows that a refusal does not affect the next frame.
    writePictures("pictures/one", {hubs.heldOut[0][0], hubs.heldOut[1][0], hubs.heldOut[0][1]});
    writeCameraFile({{"CAM-A", "pictures/one", 1}});
    const QMap<QString, WheelModel *> library{{"only", &only}};
    const QStringList workOrder{"only"};
    QtMessageGuard guard({QStringLiteral("never watched")});
    start(station(library, workOrder));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    ASSERT_TRUE(recorder.waitForResults(3));

    const QVector<CallbackRecorder::Result> results = recorder.results();
    for (int r : {0, 2}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(modelOf(results[r]), "only") << "its own hub, held out of training";
        const double distance = results[r].recognition.value("minDis").toDouble();
        EXPECT_LE(distance, cap);
        EXPECT_NEAR(results[r].recognition.value("score").toDouble(), 1.0 - distance / cap, 1e-9);
    }
    EXPECT_EQ(modelOf(results[1]), "") << "a foreign hub";
    // The chained filters keep messages that contain both texts. Three frames were compared, so a
    // message per frame would give three.
    EXPECT_EQ(guard.messages().filter("only").filter("never met a foreign picture").size(), 1) << "logged once";
}

TEST_F(CoreCtrlTest, ParametersWithoutTheAddressesMeanNoModels)
{
    const HubLibrary &hubs = hubLibrary();
    writePictures("pictures/first", {hubs.heldOut[0][0]});
    writeCameraFile({{"CAM-A", "pictures/first", 1}});
    const QMap<QString, WheelModel *> library = hubs.map({0});
    const QStringList workOrder{hubs.name(0)};
    int answer = 0;
    start([&] {
        QVariantMap parameters = stationParameters(&library, &workOrder);
        // The first answer lacks the library and the second lacks the work order, so each address
        // is missing once while the other is present.
        parameters.remove(++answer == 1 ? "modelMap" : "defectList");
        return parameters;
    });
    ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    ASSERT_TRUE(recorder.waitForResults(2));
    for (const CallbackRecorder::Result &result : recorder.results()) {
        EXPECT_EQ(modelOf(result), "");
        EXPECT_FALSE(result.source.isNull());
    }
    // Recognition falls away without models, but both frames are still shown.
    EXPECT_EQ(recorder.frames().size(), 2);
}

TEST_F(CoreCtrlTest, AVirtualCameraCyclesItsPicturesInNameOrderAtTheirOwnSize)
{
    // Writing no pictures empties and creates the folder, so files of an earlier run cannot join
    // the cycle.
    writePictures("pictures/sizes", {});
    const QString folder = CoreCtrlModule::appDir().filePath("pictures/sizes");
    // Each side length identifies its file in the delivered frames. The files are written out of
    // name order, with one upper-case extension and one JPEG, so neither creation order nor a
    // filter for lower-case .png would pass.
    const struct
    {
        const char *name;
        int side;
    } files[] = {{"b.png", 420}, {"a.PNG", 400}, {"c.jpg", 410}};
    for (const auto &file : files) {
        const cv::Mat flat(file.side, file.side, CV_8UC1, cv::Scalar(90));
        ASSERT_TRUE(cv::imwrite(QDir(folder).filePath(file.name).toStdString(), flat));
    }
    // If the text file were counted as a picture, the fourth trigger would reach it instead of
    // starting again at a.PNG.
    CoreCtrlModule::appDir().writeFile("pictures/sizes/notes.txt", "not a picture");
    writeCameraFile({{"CAM-A", "pictures/sizes", 3}});
    start([] { return QVariantMap(); });

    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    ASSERT_TRUE(recorder.waitForResults(4));
    QVector<int> sides;
    for (const QImage &frame : recorder.frames()) {
        sides << frame.width();
        // The files are grey; the RGB32 frames come from the camera's pixel format. The sides
        // likewise differ from the 400 x 400 in the camera file.
        EXPECT_EQ(frame.format(), QImage::Format_RGB32);
    }
    EXPECT_EQ(sides, (QVector<int>{400, 420, 410, 400})) << "a.PNG, b.png, c.jpg, then a.PNG again";
}

TEST_F(CoreCtrlTest, AnUnreadablePictureStillGivesItsOneResult)
{
    writePictures("pictures/broken", {});
    CoreCtrlModule::appDir().writeFile("pictures/broken/x.png", "not a picture at all");
    writePictures("pictures/empty", {});
    writeCameraFile({{"CAM-A", "pictures/broken", 1}, {"CAM-B", "pictures/empty", 1}});
    start([] { return QVariantMap(); });
    ASSERT_TRUE(core->triggerCameras({"CAM-A", "CAM-B"}));
    ASSERT_TRUE(recorder.waitForResults(2));
    // A camera that gives no frame delivers neither an image nor a parameter request, just its
    // result. That one result lets a caller who counts results per trigger finish.
    EXPECT_EQ(recorder.events(), (QStringList{"result CAM-A", "result CAM-B"}));
    for (const CallbackRecorder::Result &result : recorder.results()) {
        EXPECT_TRUE(result.source.isNull());
        EXPECT_EQ(modelOf(result), "");
    }
    const QVector<CallbackRecorder::Result> results = recorder.results();
    const QString broken = CoreCtrlModule::appDir().filePath("pictures/broken/x.png");
    EXPECT_TRUE(results[0].fault.startsWith("cannot read " + broken)) << results[0].fault.toStdString();
    // Only the start is compared, as more text may follow.
    EXPECT_TRUE(results[1].fault.startsWith("has no picture in")) << results[1].fault.toStdString();
}

TEST_F(CoreCtrlTest, APictureAboveTheCamerasLimitIsRefusedFromItsHeader)
{
    // The limit is inclusive and counts in millions: 1000 x 1000 is exactly 1 megapixel and
    // passes, while 1000 x 1001 is 1,001,000 pixels and is refused. With 1,048,576 pixels to the
    // megapixel the last row would pass. The first row has 400 megapixels against the default of
    // 50.
    const struct
    {
        const char *description;
        QByteArray file;
        int maxMegapixels;  // 0: the default
        const char *refusal;  // empty: delivered
    } cases[] = {
        {"20000 x 20000 by its header, under the default limit", pngHeaderOnly(20000, 20000), 0,
         ": 20000 x 20000 pixels, above the limit of 50 megapixels"},
        {"exactly the camera's limit", QByteArray(), 1, ""},
        {"one row above it", QByteArray(), 1, ": 1000 x 1001 pixels, above the limit of 1 megapixels"},
    };
    QVector<VirtualCamera> cameras;
    for (int k = 0; k < int(std::size(cases)); ++k) {
        const QString folder = QStringLiteral("pictures/limit%1").arg(k);
        const QString serial = QStringLiteral("CAM-%1").arg(k);
        // The rows without file bytes get a real flat picture: 1000 rows for case 1 and 1001 for
        // case 2, each 1000 pixels wide.
        if (cases[k].file.isEmpty())
            writePictures(folder, {cv::Mat(k == 1 ? 1000 : 1001, 1000, CV_8UC1, cv::Scalar(90))});
        else
            CoreCtrlModule::appDir().writeFile(folder + "/huge.png", cases[k].file);
        // A limit of 0 makes writeCameraFile leave the key out, so the first camera runs on the
        // default.
        cameras.append({serial, folder, 1, cases[k].maxMegapixels});
    }
    writeCameraFile(cameras);
    start([] { return QVariantMap(); });
    // qAsConst keeps the loop from detaching the Qt container, which could copy it.
    for (const VirtualCamera &camera : qAsConst(cameras))
        ASSERT_TRUE(core->triggerCameras({camera.serial}));
    ASSERT_TRUE(recorder.waitForResults(int(std::size(cases))));

    const QVector<CallbackRecorder::Result> results = recorder.results();
    for (int k = 0; k < int(std::size(cases)); ++k) {
        SCOPED_TRACE(cases[k].description);
        const QString refusal = QString::fromUtf8(cases[k].refusal);
        // One trigger per camera, in table order, makes result k belong to case k. A refused
        // picture gives no source image and a fault, a delivered one gives an image and no fault.
        EXPECT_EQ(results[k].source.isNull(), !refusal.isEmpty());
        EXPECT_TRUE(refusal.isEmpty() ? results[k].fault.isEmpty() : results[k].fault.endsWith(refusal))
            << results[k].fault.toStdString();
    }
}

TEST_F(CoreCtrlTest, ACameraThatIsNotRunningGetsNoJob)
{
    writePictures("pictures/flat", {cv::Mat(400, 400, CV_8UC1, cv::Scalar(90))});
    writeCameraFile({{"CAM-A", "pictures/flat", 1}});
    start([] { return QVariantMap(); });
    ASSERT_TRUE(core->closeCamera("CAM-A"));
    EXPECT_FALSE(core->triggerCameras({"CAM-A"}));
    EXPECT_FALSE(core->triggerCameras({"CAM-X"}));
    // The false return values alone do not prove that nothing was queued; a job started anyway
    // would record events during this pause.
    QTest::qWait(kQuietMs);
    EXPECT_TRUE(recorder.events().isEmpty());

    EXPECT_FALSE(core->startCamera("CAM-A")) << "a closed camera opens first";
    ASSERT_TRUE(core->openCamera("CAM-A"));
    ASSERT_TRUE(core->startCamera("CAM-A"));
    ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    ASSERT_TRUE(recorder.waitForResults(1));
}

TEST_F(CoreCtrlTest, ShutdownDuringAQueuedRunReturnsWithoutALateCallback)
{
    const HubLibrary &hubs = hubLibrary();
    writePictures("pictures/many", {hubs.heldOut[0][0], hubs.heldOut[1][0], hubs.heldOut[2][0]});
    writeCameraFile({{"CAM-A", "pictures/many", 1}});
    // All six models are compared for each frame, which makes a job long enough for shutdown to
    // arrive while others still wait.
    const QMap<QString, WheelModel *> library = hubs.map({0, 1, 2, 3, 4, 5});
    const QStringList workOrder = library.keys();
    start(station(library, workOrder));
    constexpr int kTriggers = 8;   // as many as may wait
    for (int k = 0; k < kTriggers; ++k)
        ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    // The first event shows that the worker has begun, so the shutdown below meets a started run
    // and not an idle queue.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.events().isEmpty(); }, 60000));

    core->shutdown();
    // Taken after shutdown() has returned: from here on each further event would be a late
    // callback.
    const QStringList atShutdown = recorder.events();
    QTest::qWait(kQuietMs);
    EXPECT_EQ(recorder.events(), atShutdown);
    EXPECT_LT(recorder.results().size(), kTriggers) << "queued jobs are dropped";
    EXPECT_FALSE(core->triggerCameras({"CAM-A"})) << "no jobs after shutdown";
    // Shutdown has to bear repetition; TearDown calls it once more.
    core->shutdown();
}

// Holds the worker in a job until opened; opens at the end of its scope at the latest, so a
// failed test cannot leave the worker waiting for ever.
class Gate
{
public:
    // Also covers a test body that returns early: the gate opens before TearDown calls shutdown(),
    // which might otherwise wait for a job that cannot end.
    ~Gate() { open(); }
    void open()
    {
        // A promise throws when its value is set twice, and open() runs at least twice when a test
        // opens the gate itself, the second time from the destructor.
        std::call_once(m_once, [this] { m_open.set_value(); });
    }
    // Once the gate is open, each later wait returns at once, so only jobs that ask before the
    // opening are held.
    void wait() const { m_opened.wait(); }

private:
    std::promise<void> m_open;
    // Initialised from m_open and therefore declared after it, as members are initialised in the
    // order of declaration.
    std::shared_future<void> m_opened = m_open.get_future().share();
    std::once_flag m_once;
};

// A row pairs what the camera file says with the number of waiting triggers expected from it.
struct TriggerCapCase
{
    const char *name;
    int configured;   // 0: the key left out
    int cap;
};

// Googletest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const TriggerCapCase &c, std::ostream *os)
{
    *os << c.name;
}

class TriggerCap : public CoreCtrlTest, public testing::WithParamInterface<TriggerCapCase>
{
};

// 20,000 "trigerCam" in one write were all queued: the last result came some 12 minutes late.
TEST_P(TriggerCap, TriggersBeyondTheWaitingCapAreRefusedWithOneWarning)
{
    // More than the larger of the two caps, so both rows see refusals: 20 - 8 = 12 in one and 20 -
    // 2 = 18 in the other.
    constexpr int kBurst = 20;
    const int cap = GetParam().cap;
    writePictures("pictures/flat", {cv::Mat(400, 400, CV_8UC1, cv::Scalar(90))});
    writeCameraFile({{"CAM-A", "pictures/flat", 1, 0, GetParam().configured}});
    Gate gate;
    // The job stops inside its parameter request. The recorder notes "parameters" before it calls
    // this function, so that event tells the test that the worker has reached the gate.
    start([&gate] {
        gate.wait();
        return QVariantMap();
    });
    QtMessageGuard guard({QStringLiteral("never watched")});
    ASSERT_TRUE(core->triggerCameras({"CAM-A"}));
    // The worker is held in the first job, which no longer waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.events().contains("parameters"); }, 60000));
    // While the worker is held nothing leaves the queue, so the number accepted is exactly the cap
    // and does not depend on the speed of the machine.
    int accepted = 0;
    for (int k = 0; k < kBurst; ++k)
        accepted += core->triggerCameras({"CAM-A"}) ? 1 : 0;
    gate.open();
    EXPECT_EQ(accepted, cap);
    // The held job plus those that waited: 9 results by default, 3 with the cap from the camera
    // file.
    ASSERT_TRUE(recorder.waitForResults(1 + cap));
    QTest::qWait(kQuietMs);
    EXPECT_EQ(recorder.results().size(), 1 + cap);
    // The refusals of the whole burst share one warning, which names the cap in force.
    const QStringList warnings = guard.messages().filter("refused");
    ASSERT_EQ(warnings.size(), 1) << guard.messages().join('\n').toStdString();
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("has %1 triggers waiting").arg(cap)))
        << warnings.front().toStdString();
    EXPECT_TRUE(core->triggerCameras({"CAM-A"})) << "taken again once the jobs have begun";
    ASSERT_TRUE(recorder.waitForResults(2 + cap));
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, TriggerCap,
                         testing::Values(TriggerCapCase{"Default", 0, 8}, TriggerCapCase{"FromTheCameraFile", 2, 2}),
                         [](const testing::TestParamInfo<TriggerCapCase> &info) { return std::string(info.param.name); });

TEST_F(CoreCtrlTest, CameraValuesRoundTripThroughTheCameraFile)
{
    writeCameraFile({{"CAM-A", "pictures/first", 1}, {"CAM-B", "pictures/second", 3}});
    start([] { return QVariantMap(); });
    EXPECT_EQ(core->cameraDisplayNames().value("CAM-B"), "CAM-B 相机");
    CamInfo info;
    // The states checked in this test are 3 for a started camera, 5 for a closed one and 2 for one
    // that is open but not started.
    ASSERT_TRUE(core->getCameraInfo("CAM-B", &info));
    EXPECT_EQ(info.kind, 100);
    EXPECT_EQ(info.pixelFormat, 3);
    EXPECT_EQ(info.path, "pictures/second");
    EXPECT_EQ(info.state, 3) << "initialize opens and starts every camera";
    EXPECT_EQ(info.exposure, 1000);

    int width = 1280;
    int height = 1024;
    int exposure = 2500;
    int gain = 7;
    // The setters take their value by address. A negative value, a null address and an unknown
    // serial are each refused, and the gain of 7 set before them has to survive, as the saved file
    // shows.
    int negative = -1;
    EXPECT_TRUE(core->setImageHeight("CAM-B", &height));
    EXPECT_TRUE(core->setImageWidth("CAM-B", &width));
    EXPECT_TRUE(core->setExposure("CAM-B", &exposure));
    EXPECT_TRUE(core->setGain("CAM-B", &gain));
    EXPECT_FALSE(core->setGain("CAM-B", &negative));
    EXPECT_FALSE(core->setGain("CAM-B", nullptr));
    EXPECT_FALSE(core->setGain("CAM-X", &gain));
    EXPECT_FALSE(core->getCameraInfo("CAM-X", &info));
    ASSERT_TRUE(core->saveCameraConfig());

    ASSERT_TRUE(core->closeCamera("CAM-B"));
    ASSERT_TRUE(core->getCameraInfo("CAM-B", &info));
    EXPECT_EQ(info.state, 5);
    ASSERT_TRUE(core->openCamera("CAM-B"));
    ASSERT_TRUE(core->getCameraInfo("CAM-B", &info));
    EXPECT_EQ(info.state, 2);

    // The file is read directly as well as through a second instance, so a value that is written
    // wrongly and read back with the same mistake would still be noticed. CAM-B is expected at
    // index 1, the place it had in the written file.
    const QJsonObject saved =
        QJsonDocument::fromJson(CoreCtrlModule::appDir().readFile("config/camera.json")).object();
    const QJsonObject second = saved.value("cameras").toArray().at(1).toObject();
    EXPECT_EQ(second.value("width").toInt(), 1280);
    EXPECT_EQ(second.value("gain").toInt(), 7);
    EXPECT_EQ(second.value("maxWaitingTriggers").toInt(), 8) << "the default written out";

    // Replacing the instance leaves the file as the source of the values checked below. No
    // recorder is attached, because nothing is triggered from here on.
    core->shutdown();
    core = CoreCtrlModule::create();
    core->initialize();
    CamInfo reread;
    ASSERT_TRUE(core->getCameraInfo("CAM-B", &reread));
    EXPECT_EQ(reread.width, 1280);
    EXPECT_EQ(reread.height, 1024);
    EXPECT_EQ(reread.exposure, 2500);
    EXPECT_EQ(reread.gain, 7);
    EXPECT_EQ(reread.pixelFormat, 3);
    // The camera was last left in state 2, yet it comes up started: initialize() starts it
    // regardless of how it stood before.
    EXPECT_EQ(reread.state, 3);
    ASSERT_TRUE(core->getCameraInfo("CAM-A", &reread));
    EXPECT_EQ(reread.width, 400) << "the other camera kept its values";
}

TEST_F(CoreCtrlTest, OnlyUsableCameraEntriesAreListed)
{
    // A missing file and an empty list are valid starts without cameras, while a file that is not
    // JSON makes initialize() fail. In the last row six of eight entries fall out: one without a
    // serial, the repeated A, and B, C, E and F for a text gain, a fractional width and two zero
    // limits.
    const struct
    {
        const char *description;
        QByteArray file;
        QStringList cameras;
        bool initialized;
    } cases[] = {
        {"no file", QByteArray(), {}, true},
        {"an empty list", R"({"cameras": []})", {}, true},
        {"not JSON", "{cameras", {}, false},
        {"bad entries left out",
         R"({"cameras": [{"serial": "A", "kind": 100}, {"name": "no serial"}, {"serial": "A"},
                         {"serial": "B", "gain": "high"}, {"serial": "C", "width": 1.5},
                         {"serial": "D", "kind": 140}, {"serial": "E", "maxMegapixels": 0},
                         {"serial": "F", "maxWaitingTriggers": 0}]})",
         {"A", "D"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        // Removes what the previous row or test wrote, without which the "no file" row would read
        // an old file.
        QFile::remove(CoreCtrlModule::appDir().filePath("config/camera.json"));
        // A null QByteArray stands for no file at all; an empty but non-null one would be written.
        if (!c.file.isNull())
            CoreCtrlModule::appDir().writeFile("config/camera.json", c.file);
        std::unique_ptr<ICoreCtrl> instance = CoreCtrlModule::create();
        EXPECT_EQ(instance->initialize(), c.initialized);
        EXPECT_EQ(instance->cameraList(), c.cameras);
        instance->shutdown();
    }
    // A camera of another kind is kept but has no driver here: it never runs.
    std::unique_ptr<ICoreCtrl> instance = CoreCtrlModule::create();
    // Reads the file left by the last row of the table, the one that lists D, so that row has to
    // stay last.
    instance->initialize();
    CamInfo info;
    ASSERT_TRUE(instance->getCameraInfo("D", &info));
    EXPECT_EQ(info.kind, 140);
    EXPECT_EQ(info.state, 0);
    EXPECT_FALSE(instance->openCamera("D"));
    EXPECT_FALSE(instance->triggerCameras({"D"}));
    instance->shutdown();
}

} // namespace
