// The camera page on the core-control module itself, loaded from the application directory
// as the station loads it, with a virtual camera playing one picture.
#include "qcamsettingdlg.h"

#include "corectrlfixture.h"
#include "qtmessageguard.h"
#include "roiimgviewer.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An upper limit for waiting on windows and frames. The waits end as soon as their condition
// holds.
constexpr int kWaitMs = 30000;
const QString kCamera = QStringLiteral("VC-01");

// Each test gets its own module and page. The module is started before the page receives it, and
// TearDown() undoes this in reverse.
class CamSettingCoreCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // cv::Mat takes rows before columns, so the picture is 160 wide and 120 high. The bright
        // rectangle covers x 40 to 119 and y 30 to 89, which gives the frame test one grey level
        // inside and another outside.
        cv::Mat picture(120, 160, CV_8UC1, cv::Scalar(90));
        picture(cv::Rect(40, 30, 80, 60)).setTo(200);
        writePictures("pictures/camera", {picture});
        writeCameraFile({{kCamera, "pictures/camera", 1}});

        core = CoreCtrlModule::create();
        ASSERT_NE(core, nullptr);
        // The callbacks are set before initialize(), so they are in place for whatever the module
        // reports from its start on.
        core->setParamCallback([](int) { return QVariant(QVariantMap()); });
        core->setResultCallback([](const QString &, const QVariantMap &) {});
        // Frames come on the module's worker; the page is shown them on the GUI thread.
        core->setImageCallback([this](const QString &, QImage frame) {
            // The page is the context object: the call runs in its thread, and Qt drops it if the
            // page is gone by then. The frame is captured by value, so it outlives the callback.
            // shownFrames is touched on the GUI thread alone and needs no lock.
            QMetaObject::invokeMethod(
                &page,
                [this, frame] {
                    page.setImage(frame);
                    shownFrames << frame;
                },
                Qt::QueuedConnection);
        });
        ASSERT_TRUE(core->initialize());
        page.setCoreCtrl(core.get());
        page.showCamInfo();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitMs));
    }

    // GoogleTest calls this even after a failed assertion in SetUp(), so core may be null here.
    // The page holds a plain pointer to the module, which has to be cleared before reset()
    // destroys the object.
    void TearDown() override
    {
        if (core)
            core->shutdown();
        page.setCoreCtrl(nullptr);
        core.reset();
    }

    QLineEdit *edit(const char *name) { return page.findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(const char *name) { return page.findChild<QPushButton *>(QLatin1String(name)); }
    void press(const char *toolButton) { page.findChild<QToolButton *>(QLatin1String(toolButton))->click(); }
    // Asks the module directly, so the tests compare the page with the module's state and not with
    // the page's own fields.
    CamInfo moduleInfo()
    {
        CamInfo info;
        EXPECT_TRUE(core->getCameraInfo(kCamera, &info));
        return info;
    }
    // Reads the file from disk on each call and returns the first camera. A missing or malformed
    // file gives an empty object, whose numbers read as 0.
    QJsonObject storedCamera() const
    {
        const QByteArray file = CoreCtrlModule::appDir().readFile("config/camera.json");
        return QJsonDocument::fromJson(file).object().value("cameras").toArray().first().toObject();
    }

    // Declared first, so it exists before the page is constructed and until after it is destroyed.
    QtMessageGuard guard{{QStringLiteral("QObject::"), QStringLiteral("QLayout")}};
    QCamSettingDlg page;
    QList<QImage> shownFrames;
    std::unique_ptr<ICoreCtrl> core;
};

TEST_F(CamSettingCoreCtrlTest, ThePageShowsTheModulesRunningCamera)
{
    EXPECT_EQ(edit("m_SerialNo")->text(), kCamera);
    EXPECT_EQ(edit("m_ShowName")->text(), core->cameraDisplayNames().value(kCamera));
    EXPECT_FALSE(edit("m_ShowName")->text().isEmpty());
    EXPECT_EQ(page.findChild<QComboBox *>("comboBox")->currentText(), QStringLiteral("虚拟相机"));
    EXPECT_EQ(page.findChild<QComboBox *>("m_Pixformat")->currentText(), QStringLiteral("Gray8"));
    const CamInfo info = moduleInfo();
    EXPECT_EQ(edit("m_ImgWidth")->text(), QString::number(info.width));
    EXPECT_EQ(edit("m_Expouse")->text(), QString::number(info.exposure));
    EXPECT_EQ(edit("lineEdit_3")->text(), QStringLiteral("pictures/camera"));
    EXPECT_EQ(button("m_pbOpen")->text(), QStringLiteral("关闭")) << "a virtual camera runs from the start";
    EXPECT_TRUE(button("m_pbTrigger")->isEnabled());
}

// Follows the values all the way: from the fields into the module, and from there into
// camera.json, which is written without a separate save step in the test.
TEST_F(CamSettingCoreCtrlTest, SizeExposureAndGainReachTheModuleAndItsCameraFile)
{
    // The size may only change while the camera is closed.
    button("m_pbOpen")->click();
    edit("m_ImgWidth")->setText("640");
    edit("m_ImgHeight")->setText("480");
    press("m_pbSetRect");
    edit("m_Expouse")->setText("2500");
    edit("m_Gain")->setText("4");
    press("m_pbSetParam");

    const CamInfo info = moduleInfo();
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.height, 480);
    EXPECT_EQ(info.exposure, 2500);
    EXPECT_EQ(info.gain, 4);
    const QJsonObject stored = storedCamera();
    EXPECT_EQ(stored.value("width").toInt(), 640);
    EXPECT_EQ(stored.value("height").toInt(), 480);
    EXPECT_EQ(stored.value("exposure").toInt(), 2500);
    EXPECT_EQ(stored.value("gain").toInt(), 4);

    // The typed 640 is removed first; otherwise the field would hold it even if showCamInfo() read
    // nothing.
    edit("m_ImgWidth")->clear();
    page.showCamInfo();
    EXPECT_EQ(edit("m_ImgWidth")->text(), QStringLiteral("640")) << "read back from the module";
}

// State 3 is the running camera. After each click showCamInfo() is called, because the trigger
// button follows the state read from the module.
TEST_F(CamSettingCoreCtrlTest, CloseAndOpenChangeTheModulesCameraState)
{
    button("m_pbOpen")->click();
    EXPECT_NE(moduleInfo().state, 3);
    page.showCamInfo();
    EXPECT_EQ(button("m_pbOpen")->text(), QStringLiteral("打开"));
    EXPECT_FALSE(button("m_pbTrigger")->isEnabled());

    button("m_pbOpen")->click();
    EXPECT_EQ(moduleInfo().state, 3);
    page.showCamInfo();
    EXPECT_EQ(button("m_pbOpen")->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(button("m_pbTrigger")->isEnabled());
}

TEST_F(CamSettingCoreCtrlTest, ATriggeredFrameIsShownInThePagesView)
{
    button("m_pbTrigger")->click();
    // qWaitFor() keeps the event loop turning, which the queued call needs to deliver the frame to
    // the page.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !shownFrames.isEmpty(); }, kWaitMs));
    const auto *viewer = page.findChild<RoiImgViewer *>(QStringLiteral("Imageview_Setting"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->imageSize(), QSize(160, 120));
    EXPECT_EQ(viewer->image(), shownFrames.first());
    // (80, 60) lies inside the bright rectangle and (5, 5) outside it, so a shifted, swapped or
    // rescaled picture would not pass.
    EXPECT_EQ(qGray(viewer->image().pixel(80, 60)), 200);
    EXPECT_EQ(qGray(viewer->image().pixel(5, 5)), 90);
}

} // namespace
