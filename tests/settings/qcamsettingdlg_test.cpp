/*
 * Tests the camera page against a scripted module that answers from plain fields and journals the
 * camera calls it gets. A test sets the fields, lets showCamInfo() fill the page, presses buttons
 * and compares the journal, which shows the order of calls and also that none were made. As
 * showing the page itself asks for the camera info, the journal is cleared after it wherever just
 * the effect of a button counts. The script never changes its own state on open or close, so what
 * the page shows after a click comes from the page.
 */
#include "qcamsettingdlg.h"

#include "icorectrl.h"
#include "roiimgviewer.h"
#include "scriptedoperatordialogs.h"
#include "widgettestkit.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <memory>

namespace {

// A core-control module that answers from its fields and writes every camera call it gets
// into a journal, "operation(camera[,value])".
class ScriptedCoreCtrl : public ICoreCtrl
{
public:
    QStringList cameras{QStringLiteral("SN-01")};
    QMap<QString, QString> names{{QStringLiteral("SN-01"), QStringLiteral("Hub camera")}};
    CamInfo info;
    // When false, getCameraInfo() reports failure and leaves the caller's structure untouched.
    bool fillsInfo = true;
    QStringList journal;

    // A virtual camera that is closed: kind 100 selects the virtual item, pixel format 1 is Gray8,
    // and any state but 3 counts as not running.
    ScriptedCoreCtrl()
    {
        info.kind = 100;
        info.width = 1280;
        info.height = 1024;
        info.pixelFormat = 1;
        info.path = QStringLiteral("/pictures/virtual");
        info.exposure = 5000;
        info.gain = 3;
        info.state = 2;
    }

    // Not journalled, like cameraDisplayNames(), so a showing leaves getCameraInfo as its single
    // entry.
    QStringList cameraList() override { return cameras; }
    bool triggerCameras(const QStringList &list) override { return note("triggerCameras", list.join(',')); }
    QMap<QString, QString> cameraDisplayNames() override { return names; }
    // The question is journalled even when it is answered with failure.
    bool getCameraInfo(const QString &camera, CamInfo *out) override
    {
        note("getCameraInfo", camera);
        if (fillsInfo)
            *out = info;
        return fillsInfo;
    }
    bool openCamera(const QString &camera) override { return note("openCamera", camera); }
    bool closeCamera(const QString &camera) override { return note("closeCamera", camera); }
    bool startCamera(const QString &camera) override { return note("startCamera", camera); }
    bool setImageWidth(const QString &camera, int *width) override { return note("setImageWidth", camera, width); }
    bool setImageHeight(const QString &camera, int *height) override { return note("setImageHeight", camera, height); }
    bool setGain(const QString &camera, int *gain) override { return note("setGain", camera, gain); }
    bool setExposure(const QString &camera, int *exposure) override { return note("setExposure", camera, exposure); }
    bool saveCameraConfig() override { return note("saveCameraConfig", QString()); }
    void setParamCallback(CoreParamCallback) override {}
    void setImageCallback(CoreImageCallback) override {}
    void setResultCallback(CoreResultCallback) override {}
    bool initialize() override { return true; }
    void shutdown() override {}

private:
    // Builds one entry and reports success, so the setters and the open, start and close calls
    // never fail here. A gain of 3 becomes "setGain(SN-01,3)"; a call without a value ends after
    // the camera, and the save, which has no camera, becomes "saveCameraConfig()".
    bool note(const char *operation, const QString &camera, const int *value = nullptr)
    {
        // Both placeholders are filled by one arg() call, so a percent sign in a camera name is
        // not taken for a placeholder.
        QString entry = QStringLiteral("%1(%2").arg(QLatin1String(operation), camera);
        if (value)
            entry += QStringLiteral(",%1").arg(*value);
        journal << entry + QLatin1Char(')');
        return true;
    }
};

class CamSettingDlgTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        page.setCoreCtrl(&core);
    }

    // Fills the page from the script before it becomes visible. A test that changes core.info has
    // to call this or showCamInfo() again for the page to notice.
    bool showPage()
    {
        page.showCamInfo();
        return showWidget(page, QSize(876, 477));
    }
    template <typename T = QLineEdit>
    T *child(const char *name)
    {
        // A misspelt name is reported here by name, but null is still returned and the caller's
        // next use of it would crash.
        T *found = page.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text(const char *name) { return child(name)->text(); }
    QString comboText(const char *name) { return child<QComboBox>(name)->currentText(); }
    QPushButton *button(const char *name) { return child<QPushButton>(name); }
    // Some of the page's buttons are tool buttons and others push buttons, so both types are
    // tried. click() does nothing on a disabled button, as with a real mouse.
    void press(const char *name)
    {
        if (auto *tool = page.findChild<QToolButton *>(QLatin1String(name)))
            tool->click();
        else
            button(name)->click();
    }
    // The widgets that may only change while the camera is closed.
    QList<QWidget *> lockedWhileOpen()
    {
        return {child("m_SerialNo"),         child("m_ShowName"),          child<QComboBox>("comboBox"),
                child<QComboBox>("m_Pixformat"), child<QToolButton>("toolButton"), child<QComboBox>("comboBox_3"),
                child<QToolButton>("m_pbSetRect"), child("m_ImgWidth"),      child("m_ImgHeight")};
    }
    // Exposure, gain and the path stay editable while the camera runs, and the open button has to
    // remain usable to close it.
    QList<QWidget *> alwaysEnabled()
    {
        return {child("m_Expouse"), child("m_Gain"), child<QToolButton>("m_pbSetParam"), child("lineEdit_3"),
                button("m_pbSetting"), button("m_pbOpen")};
    }
    // isVisible() is also false while the page itself is hidden, so this tells something about the
    // row only after showPage().
    bool pathRowVisible() { return child("lineEdit_3")->isVisible(); }

    QtMessageGuard guard{{QStringLiteral("QObject::"), QStringLiteral("QLayout"), QStringLiteral("QGraphics")}};
    ScopedOperatorDialogs dialogs;
    // Declared before the page and therefore destroyed after it, since the page keeps a pointer to
    // it.
    ScriptedCoreCtrl core;
    QCamSettingDlg page;
};

TEST_F(CamSettingDlgTest, ShowsTheFirstCameraOfTheModule)
{
    // A second camera, to show that the page deals with the first one alone, in its fields as well
    // as in the trigger.
    core.cameras << QStringLiteral("SN-02");
    ASSERT_TRUE(showPage());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("相机配置"));
    EXPECT_EQ(text("m_SerialNo"), QStringLiteral("SN-01"));
    EXPECT_EQ(text("m_ShowName"), QStringLiteral("Hub camera"));
    EXPECT_EQ(text("m_ImgWidth"), QStringLiteral("1280"));
    EXPECT_EQ(text("m_ImgHeight"), QStringLiteral("1024"));
    EXPECT_EQ(text("m_Expouse"), QStringLiteral("5000"));
    EXPECT_EQ(text("m_Gain"), QStringLiteral("3"));
    EXPECT_EQ(text("lineEdit_3"), QStringLiteral("/pictures/virtual"));
    // Comparing the whole journal shows that a mere showing opens, starts or sets nothing.
    EXPECT_EQ(core.journal, QStringList{QStringLiteral("getCameraInfo(SN-01)")});

    press("m_pbTrigger");  // disabled while closed: no trigger
    core.info.state = 3;
    page.showCamInfo();
    press("m_pbTrigger");
    EXPECT_EQ(core.journal.filter("trigger"), QStringList{"triggerCameras(SN-01)"}) << "the first camera alone";
}

TEST_F(CamSettingDlgTest, TheKindAndThePixelFormatChooseTheirItemsAndThePathRow)
{
    struct Case
    {
        int kind;
        const char *shown;
        // Each row is preceded by a virtual camera, which shows the path row, so false means that
        // this kind hid it.
        bool pathRowAfter;  // after a showing with a virtual camera before
    };
    // 100, 140 and 160 have items of their own. 0 and 190 have none and fall back to the virtual
    // item, while the path row keeps the state it had.
    const Case kinds[] = {{100, "虚拟相机", true}, {140, "海康相机", false}, {160, "堡盟相机", false},
                          {0, "虚拟相机", true},   {190, "虚拟相机", true}};
    ASSERT_TRUE(showPage());
    for (const Case &c : kinds) {
        SCOPED_TRACE(c.kind);
        core.info.kind = 100;
        page.showCamInfo();
        core.info.kind = c.kind;
        page.showCamInfo();
        EXPECT_EQ(comboText("comboBox"), QString::fromUtf8(c.shown));
        EXPECT_EQ(pathRowVisible(), c.pathRowAfter);
    }
    // The opposite starting point: 140 hides the row and 190 must not bring it back. Together with
    // the 190 row above, this shows that such a kind does not touch the row at all.
    core.info.kind = 140;
    page.showCamInfo();
    core.info.kind = 190;
    page.showCamInfo();
    EXPECT_FALSE(pathRowVisible()) << "another make leaves the row as it was";

    // 1 comes first and gives Gray8, so the 0 after it has to switch the box back; every value
    // other than 1 is RGB32.
    for (const int format : {1, 0, 2, 3, 4}) {
        SCOPED_TRACE(format);
        core.info.pixelFormat = format;
        page.showCamInfo();
        EXPECT_EQ(comboText("m_Pixformat"), format == 1 ? QStringLiteral("Gray8") : QStringLiteral("RGB32"));
    }
}

TEST_F(CamSettingDlgTest, TheStateDecidesTheCaptionWhatMayBeEditedAndTheTrigger)
{
    // Running comes first, so the closed states that follow must also unlock the fields again.
    for (const int state : {3, 2, 0}) {
        SCOPED_TRACE(state);
        core.info.state = state;
        ASSERT_TRUE(showPage());
        const bool running = state == 3;
        EXPECT_EQ(button("m_pbOpen")->text(), running ? QStringLiteral("关闭") : QStringLiteral("打开"));
        EXPECT_EQ(button("m_pbTrigger")->isEnabled(), running);
        for (QWidget *widget : lockedWhileOpen())
            EXPECT_EQ(widget->isEnabled(), !running) << widget->objectName().toStdString();
        for (QWidget *widget : alwaysEnabled())
            EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    }
}

// core.info.state remains 2 throughout, and the page is not shown again. That the second press
// closes the camera shows that the button goes by what the page remembers of its own clicks.
TEST_F(CamSettingDlgTest, OpenStartsTheCameraAndCloseClosesItByThePagesOwnState)
{
    ASSERT_TRUE(showPage());
    core.journal.clear();
    press("m_pbOpen");
    // The camera has to be opened before it can be started; one press does both.
    EXPECT_EQ(core.journal, (QStringList{"openCamera(SN-01)", "startCamera(SN-01)"}));
    EXPECT_EQ(button("m_pbOpen")->text(), QStringLiteral("关闭"));
    EXPECT_FALSE(button("m_pbTrigger")->isEnabled()) << "until the page is shown again";
    EXPECT_FALSE(child("m_ImgWidth")->isEnabled());

    // The form's caption comes back with a language change; the camera is still open.
    QEvent change(QEvent::LanguageChange);
    // sendEvent() returns after the page has handled the event. Resetting the texts would bring
    // back the caption for a closed camera, so the page has to put its own caption back.
    QCoreApplication::sendEvent(&page, &change);
    EXPECT_EQ(button("m_pbOpen")->text(), QStringLiteral("关闭"));
    core.journal.clear();
    press("m_pbOpen");
    EXPECT_EQ(core.journal, QStringList{"closeCamera(SN-01)"});
    EXPECT_EQ(button("m_pbOpen")->text(), QStringLiteral("打开"));
    EXPECT_TRUE(child("m_ImgWidth")->isEnabled());
}

// Each button sends its two values and then a single save, so the file is written after both have
// reached the module. The height goes before the width.
TEST_F(CamSettingDlgTest, SizeAndExposurePairsAreSentInOrderAndFollowedByTheSave)
{
    ASSERT_TRUE(showPage());
    core.journal.clear();
    child("m_ImgWidth")->setText("640");
    child("m_ImgHeight")->setText("480");
    press("m_pbSetRect");
    // 0 and 2147483647 are the ends of what these two fields accept; both must be sent unchanged.
    child("m_Expouse")->setText("0");
    child("m_Gain")->setText(QString::number(std::numeric_limits<int>::max()));
    press("m_pbSetParam");
    EXPECT_EQ(core.journal, (QStringList{"setImageHeight(SN-01,480)", "setImageWidth(SN-01,640)", "saveCameraConfig()",
                                         "setExposure(SN-01,0)", "setGain(SN-01,2147483647)", "saveCameraConfig()"}));
    EXPECT_TRUE(dialogs.script().messages.isEmpty());
    EXPECT_EQ(text("m_ImgWidth"), QStringLiteral("640")) << "the typed values stay";
}

// One bad field stops the whole button: with the height at "abc" the valid width is not sent
// either, nothing is saved, and one message appears.
TEST_F(CamSettingDlgTest, AFieldThatHoldsNoAcceptedNumberIsRefusedNeverSentAsZero)
{
    ASSERT_TRUE(showPage());
    core.journal.clear();
    struct Case
    {
        const char *field;
        const char *text;
        const char *button;
    };
    // 65536 lies just above the accepted sizes, and 2147483648 is one more than an int can hold.
    // "1,280" and "12.5" must not be cut down to the digits in front.
    const Case refused[] = {
        {"m_ImgWidth", "", "m_pbSetRect"},     {"m_ImgWidth", "0", "m_pbSetRect"},
        {"m_ImgHeight", "65536", "m_pbSetRect"}, {"m_ImgHeight", "abc", "m_pbSetRect"},
        {"m_ImgWidth", "1,280", "m_pbSetRect"}, {"m_Expouse", "12.5", "m_pbSetParam"},
        {"m_Expouse", "-1", "m_pbSetParam"},    {"m_Gain", "", "m_pbSetParam"},
        {"m_Gain", "2147483648", "m_pbSetParam"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.text + "'");
        // Puts valid values back in all fields, so the one set below is the only reason for a
        // refusal. It also asks for the camera info, which is why the journal is cleared after it.
        page.showCamInfo();
        core.journal.clear();
        dialogs.script().messages.clear();
        // setText() is not held back by an input validator, so such a text does reach the button's
        // own check.
        child(c.field)->setText(QString::fromUtf8(c.text));
        press(c.button);
        EXPECT_TRUE(core.journal.isEmpty()) << core.journal.join(' ').toStdString();
        EXPECT_EQ(dialogs.script().messages.size(), 1);
    }

    // What the operator can type is only digits within the range.
    page.showCamInfo();
    child("m_ImgWidth")->clear();
    // Typed keys are checked one by one: 6, 4 and 0 stay, while the letter, the point and the
    // minus sign are dropped.
    QTest::keyClicks(child("m_ImgWidth"), "6a4.0-");
    EXPECT_EQ(text("m_ImgWidth"), QStringLiteral("640"));
}

// The page must not show stale or uninitialised numbers when the module gives no answer.
TEST_F(CamSettingDlgTest, AModuleThatFillsNothingShowsZerosAndTheClosedState)
{
    core.fillsInfo = false;
    ASSERT_TRUE(showPage());
    for (const char *name : {"m_ImgWidth", "m_ImgHeight", "m_Expouse", "m_Gain"})
        EXPECT_EQ(text(name), QStringLiteral("0")) << name;
    EXPECT_EQ(comboText("comboBox"), QStringLiteral("虚拟相机"));
    EXPECT_EQ(comboText("m_Pixformat"), QStringLiteral("RGB32"));
    EXPECT_EQ(button("m_pbOpen")->text(), QStringLiteral("打开"));
    // Kind 0 is not one of the known makes, so the row stays as the form has it, visible.
    EXPECT_TRUE(pathRowVisible());
}

TEST_F(CamSettingDlgTest, WithoutModuleOrCamerasThePageStaysAsItWas)
{
    ASSERT_TRUE(showPage());
    core.cameras.clear();
    // A marker: if the page still asked for a camera with the list empty, 99 would appear in place
    // of 1280.
    core.info.width = 99;
    page.showCamInfo();
    EXPECT_EQ(text("m_ImgWidth"), QStringLiteral("1280"));

    // This page was never given a module. Every button is pressed to show that each handler checks
    // for one before using it, and the caption must stay at "打开" because nothing was opened.
    QCamSettingDlg alone;
    alone.showCamInfo();
    for (const char *name : {"m_pbSetRect", "m_pbSetParam", "m_pbOpen", "m_pbTrigger", "m_pbSetting", "toolButton"}) {
        if (auto *tool = alone.findChild<QToolButton *>(QLatin1String(name)))
            tool->click();
        else
            alone.findChild<QPushButton *>(QLatin1String(name))->click();
    }
    EXPECT_EQ(alone.findChild<QPushButton *>(QStringLiteral("m_pbOpen"))->text(), QStringLiteral("打开"));
}

TEST_F(CamSettingDlgTest, FramesAreShownInTheEmbeddedView)
{
    ASSERT_TRUE(showPage());
    auto *viewer = page.findChild<RoiImgViewer *>(QStringLiteral("Imageview_Setting"));
    ASSERT_NE(viewer, nullptr);
    // The viewer has to sit inside the form's placeholder widget, not float as a window of its
    // own.
    EXPECT_EQ(viewer->parentWidget(), child<QWidget>("widget"));
    QImage frame(320, 240, QImage::Format_Grayscale8);
    frame.fill(128);
    page.setImage(frame);
    EXPECT_EQ(viewer->imageSize(), QSize(320, 240));
    // QImage compares size and pixels, so the frame must arrive in the viewer unscaled and
    // unaltered.
    EXPECT_EQ(viewer->image(), frame);
}

} // namespace
