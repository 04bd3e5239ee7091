/*
 * Tests the dialog that shows the detection background, using PNG files written to a temporary
 * directory and read back through setPicPath(). The label holds either a picture scaled to 370
 * pixels high or a text, and the tests check that each replaces the other. The change button only
 * emits a signal and leaves the dialog open, while exit and Escape reject it.
 */
#include "qshowimg.h"

#include "tempappdir.h"
#include "widgettestkit.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <ostream>

namespace {

const QString kNoPictureText = QStringLiteral("没有用于检测的背景图，请更换检测背景");

struct SizeCase
{
    const char *description;
    QSize picture;
    QSize shown;
};

// GoogleTest finds this overload through the argument's namespace and names a failing case by its
// description; without it the parameter would be printed as raw bytes.
void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.description;
}

class QShowImgTest : public WidgetTest
{
protected:
    QString writePicture(const QString &name, QSize size) const
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        const QString path = appDir.filePath(name);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
        return path;
    }
    QLabel *label() { return dialog.findChild<QLabel *>(QStringLiteral("label")); }
    QSize shownPictureSize()
    {
        const QPixmap shown = label()->pixmap(Qt::ReturnByValue);
        // A null pixmap reports 0x0 while a default QSize is -1x-1, so "no picture" is mapped to
        // the one value the tests compare with.
        return shown.isNull() ? QSize() : shown.size();
    }
    QPushButton *button(const char *name) { return dialog.findChild<QPushButton *>(QLatin1String(name)); }

    TempAppDir appDir;
    QShowImg dialog;
};

class QShowImgSizeTest : public QShowImgTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(QShowImgSizeTest, ThePictureIsShown370PixelsHighWithItsWidthTruncated)
{
    const SizeCase &c = GetParam();
    // The size rule is checked by itself first, then through the label, so a failure tells a wrong
    // calculation from a wrong display.
    EXPECT_EQ(QShowImg::shownSize(c.picture), c.shown);
    dialog.setPicPath(writePicture(QStringLiteral("background.png"), c.picture));
    EXPECT_EQ(shownPictureSize(), c.shown);
    EXPECT_TRUE(label()->text().isEmpty());
}

// The width is picture width * 370 / picture height, cut to a whole number: 1920 * 370 / 1080 =
// 657.8 gives 657, and 1280 * 370 / 1024 = 462.5 gives 462. The sliver would come to 0.37 and is
// raised to 1, as a width of 0 would leave no picture.
INSTANTIATE_TEST_SUITE_P(Pictures, QShowImgSizeTest,
                         ::testing::Values(SizeCase{"full HD", {1920, 1080}, {657, 370}},
                                           SizeCase{"5 to 4", {1280, 1024}, {462, 370}},
                                           SizeCase{"VGA, enlarged", {640, 480}, {493, 370}},
                                           SizeCase{"square", {1000, 1000}, {370, 370}},
                                           SizeCase{"a sliver keeps one column", {1, 1000}, {1, 370}}));

TEST_F(QShowImgTest, TheFormCarriesItsTitleAndTexts)
{
    EXPECT_EQ(dialog.objectName(), QStringLiteral("QShowImg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("检测背景图像显示"));
    EXPECT_EQ(dialog.size(), QSize(657, 422));
    EXPECT_EQ(label()->text(), QStringLiteral("pic"));
    EXPECT_EQ(label()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(button("m_ChangePic_pb")->text(), QStringLiteral("我要更换背景"));
    EXPECT_EQ(button("m_Close")->text(), QStringLiteral("退出"));
}

TEST_F(QShowImgTest, AMissingOrBrokenFileShowsTheNoticeInPlaceOfThePicture)
{
    // A picture is shown first so that the missing file has something to clear; on an empty label
    // the check would pass by itself.
    dialog.setPicPath(writePicture(QStringLiteral("first.png"), {640, 480}));
    ASSERT_EQ(shownPictureSize(), QSize(493, 370));

    // This file exists but cannot be decoded, unlike the missing one and the empty path.
    appDir.writeFile(QStringLiteral("broken.png"), QByteArray("not a picture"));
    for (const QString &path : {appDir.filePath(QStringLiteral("missing.png")), appDir.filePath(QStringLiteral("broken.png")),
                                QString()}) {
        SCOPED_TRACE(path.toStdString());
        dialog.setPicPath(path);
        EXPECT_EQ(label()->text(), kNoPictureText);
        EXPECT_EQ(shownPictureSize(), QSize()) << "the earlier picture is gone";
    }

    dialog.setPicPath(writePicture(QStringLiteral("second.png"), {1000, 1000}));
    EXPECT_EQ(shownPictureSize(), QSize(370, 370)) << "a later call replaces the notice";
}

TEST_F(QShowImgTest, EveryPressOfChangeAsksAgainWhileTheDialogStaysOpenWithItsPicture)
{
    dialog.setPicPath(writePicture(QStringLiteral("background.png"), {640, 480}));
    // The dialog must really be shown, or the later check that it is still visible would fail
    // regardless of the button.
    ASSERT_TRUE(showWidget(dialog, dialog.size()));
    QSignalSpy asked(&dialog, &QShowImg::sgChangeImg);
    button("m_ChangePic_pb")->click();
    // Pressed again with no reply to the first request, so the dialog must not wait for a new
    // picture before it asks again.
    button("m_ChangePic_pb")->click();
    button("m_ChangePic_pb")->click();
    EXPECT_EQ(asked.count(), 3);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(shownPictureSize(), QSize(493, 370));
}

TEST_F(QShowImgTest, ExitAndEscapeRejectTheDialog)
{
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "退出");
        // exec() blocks until the dialog closes, so the key or click is queued beforehand and runs
        // inside its event loop. The second round also shows that the same dialog can be opened
        // again.
        QTimer::singleShot(0, &dialog, [this, byEscape] {
            if (byEscape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                button("m_Close")->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(QShowImgTest, ALanguageChangePutsTheFormTextBackInPlaceOfThePicture)
{
    dialog.setPicPath(writePicture(QStringLiteral("background.png"), {640, 480}));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and the label can be checked straight away.
    QCoreApplication::sendEvent(&dialog, &change);
    EXPECT_EQ(label()->text(), QStringLiteral("pic"));
    // A QLabel shows a text or a pixmap, not both, so restoring the form's text drops the picture.
    EXPECT_EQ(shownPictureSize(), QSize());
}

} // namespace
