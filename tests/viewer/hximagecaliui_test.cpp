/*
 * Drives the camera calibration page the way an operator does, by button clicks, typed values and
 * mouse drags, and compares the edits, the viewer, the shared configuration and the files on disk.
 * The fixture gives each test a temporary application folder and scripted dialogs, and builds the
 * page only on first use. Files, stored zoom and configuration values therefore have to be
 * prepared before the page is first asked for. Apply takes the distance and length from the edits
 * but the two points from the configuration, which dragging changes and typing does not.
 */
#include "hximagecaliui.h"

#include "awesomeimgviewer.h"
#include "awesomepointroi.h"
#include "hxglobalconfig.h"
#include "scriptedoperatordialogs.h"
#include "tempappdir.h"
#include "widgettestkit.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

#include <memory>
#include <ostream>

namespace {

// Warnings and their clearing are waited for with a margin for loaded machines.
constexpr int kWaitMs = 10000;

// One object shared by the whole process: the page reads and writes the same instance, so tests
// set it up and inspect it through this function.
hxGlobalConfig *config()
{
    return hxsingleton<hxGlobalConfig>::instance();
}

// A calibration plate: light background, a grid of dark dots and a ruler along the top.
QImage calibrationPlate(QSize size)
{
    // Dots of radius 5 sit on multiples of 40 that lie inside the picture, so 640 x 480 gets 15
    // columns and 11 rows. The ruler runs at y = 20 with a tick every 20 pixels. The render test
    // relies on this spacing.
    QImage plate(size, QImage::Format_RGB32);
    plate.fill(QColor(225, 225, 215));
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30));
    const int step = 40;
    for (int y = step; y < size.height(); y += step) {
        for (int x = step; x < size.width(); x += step)
            painter.drawEllipse(QPointF(x, y), 5, 5);
    }
    painter.setPen(QPen(QColor(30, 30, 30), 2));
    painter.drawLine(step, step / 2, size.width() - step, step / 2);
    for (int x = step; x <= size.width() - step; x += step / 2)
        painter.drawLine(x, step / 2 - 6, x, step / 2 + 6);
    return plate;
}

// Works in memory, so a test keeps the exact bytes it wrote and can compare a stored file with
// them byte for byte.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Follows links, so a link and its target give the same number. A failed lookup gives 0, which
// callers must rule out before comparing two results.
ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class HxImageCaliUITest : public WidgetTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the configuration is then read again because the shared
        // object still holds what the previous test left in it.
        WidgetTest::SetUp();
        // The application directory is empty: every calibration field takes its default.
        config()->readStandParam();
    }

    void writeStandardPicture(QSize size) { appDir.writeFile(QStringLiteral("user/StandImage.png"), encoded(calibrationPlate(size), "PNG")); }
    // The settings object writes its value when it goes out of scope here. The page takes its zoom
    // on construction, so this must run before the first call of page().
    void writeViewScale(double scale)
    {
        QSettings ini(hxImageCaliUI::viewSettingsPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("ShowImg/Scale_Stand"), scale);
    }
    QByteArray standParamBytes() const { return appDir.readFile(QStringLiteral("user/standparam.ini")); }

    // Built on first use, so that a test can place files and configuration values beforehand. The
    // dialogs object goes to the page, while the script behind it stays shared with the test.
    hxImageCaliUI &page()
    {
        if (!m_page)
            m_page = std::make_unique<hxImageCaliUI>(nullptr, std::make_unique<ScriptedOperatorDialogs>(script));
        return *m_page;
    }
    bool showPage() { return showWidget(page(), QSize(917, 569)); }
    template <typename T = QLineEdit>
    T *child(const char *name)
    {
        T *found = page().findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text(const char *editName) { return child(editName)->text(); }
    // The click is delivered synchronously, so its effects can be checked on the next line unless
    // they depend on a timer.
    void click(const char *buttonName) { child<QPushButton>(buttonName)->click(); }
    AwesomeImgViewer *viewer() { return page().findChild<AwesomeImgViewer *>(); }
    // Gives null both for an unknown key and for a region that is not a point.
    AwesomePointRoi *point(const char *key) { return dynamic_cast<AwesomePointRoi *>(viewer()->roi(QLatin1String(key))); }
    // Reads the position as the viewer reports it, which can differ by half a pixel from the whole
    // numbers in the edits. Without any point in the info the result is (0, 0).
    QPointF reported(const char *key)
    {
        AwesomeRoiInfo info;
        viewer()->makeRoiInfo(viewer()->roi(QLatin1String(key)), info);
        return info.points.value(0);
    }

    // Fails the test on Qt's complaints about connections, layouts, painting and the scene.
    QtMessageGuard guard{{QStringLiteral("QObject::"), QStringLiteral("QLayout"), QStringLiteral("QPainter"),
                          QStringLiteral("QGraphics"), QStringLiteral("QSignalSpy")}};
    TempAppDir appDir;
    // Shared by the test and the page's dialogs: the test queues file answers in it and reads back
    // the messages and file requests the page made.
    std::shared_ptr<ScriptedOperatorDialogs::Script> script = std::make_shared<ScriptedOperatorDialogs::Script>();

private:
    // Declared last and so destroyed first: the page goes while the script, the folder and the
    // message guard still exist, and complaints during its destruction are still caught.
    std::unique_ptr<hxImageCaliUI> m_page;
};

TEST_F(HxImageCaliUITest, ShowsTheDefaultCalibrationWithBothPointsLocked)
{
    writeStandardPicture({640, 480});
    ASSERT_TRUE(showPage());
    EXPECT_EQ(page().objectName(), QStringLiteral("hxImageCaliUI"));
    EXPECT_EQ(page().windowTitle(), QStringLiteral("相机视场标定"));
    EXPECT_EQ(text("m_lineEdit_P1X"), QStringLiteral("0"));
    EXPECT_EQ(text("m_lineEdit_P1Y"), QStringLiteral("0"));
    EXPECT_EQ(text("m_lineEdit_P2X"), QStringLiteral("100"));
    EXPECT_EQ(text("m_lineEdit_P2Y"), QStringLiteral("100"));
    // The distance between (0, 0) and (100, 100), the root of 20000, cut to six significant
    // digits.
    EXPECT_EQ(text("m_lineEdit_pixlength"), QStringLiteral("141.421"));
    EXPECT_EQ(text("m_lineEdit_length"), QStringLiteral("1000"));
    EXPECT_EQ(text("m_lineEdit_scale"), QStringLiteral("1"));
    EXPECT_EQ(text("m_lineEdit_Xoffset"), QStringLiteral("0"));
    EXPECT_EQ(text("m_lineEdit_Yoffset"), QStringLiteral("0"));
    // The button names the action it offers, not the state: while the points are locked it reads
    // "unlock".
    EXPECT_EQ(child<QPushButton>("m_pbLock")->text(), QStringLiteral("解锁"));

    // The region editor took the placeholder's cell.
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(page().findChild<QWidget *>(QStringLiteral("widget")), nullptr);
    EXPECT_EQ(viewer()->parentWidget(), child<QGroupBox>("groupBox"));
    EXPECT_DOUBLE_EQ(viewer()->transform().m11(), 0.53) << "the zoom before any was stored";
    EXPECT_EQ(viewer()->imageSize(), QSize(640, 480));

    EXPECT_EQ(viewer()->rois().keys(), (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    for (const char *key : {"P1", "P2"}) {
        SCOPED_TRACE(key);
        AwesomePointRoi *roi = point(key);
        ASSERT_NE(roi, nullptr);
        EXPECT_TRUE(roi->isLocked());
        EXPECT_TRUE(roi->showLabel());
        EXPECT_DOUBLE_EQ(roi->radius(), 20.0);
        EXPECT_TRUE(roi->isCrossShown());
        EXPECT_EQ(roi->color(nullptr), QColor(0, 255, 0));
        EXPECT_EQ(roi->selectedColor(nullptr), QColor(255, 0, 255));
    }
    EXPECT_EQ(reported("P1"), QPointF(0, 0));
    EXPECT_EQ(reported("P2"), QPointF(100, 100));

    click("m_pbExit");
    EXPECT_FALSE(page().isVisible());
}

TEST_F(HxImageCaliUITest, EachShowingRefillsTheEditsWithSixSignificantDigits)
{
    ASSERT_TRUE(showPage());
    EXPECT_EQ(viewer()->rois().size(), 2) << "the points are placed without a standard picture too";
    // The configuration is changed behind the page's back while it is hidden; only the next
    // showing brings the new values into the edits.
    page().hide();
    config()->point1 = QPoint(250, 80);
    config()->point2 = QPoint(550, 480);
    config()->scale = 0.123456789;
    config()->length = 1234567.0;
    config()->pointXoffset = 1.5;
    config()->pointYoffset = -20.25;
    page().show();
    EXPECT_EQ(text("m_lineEdit_P1X"), QStringLiteral("250"));
    EXPECT_EQ(text("m_lineEdit_P2Y"), QStringLiteral("480"));
    // The points differ by 300 and 400, so the distance is exactly 500. The length below has seven
    // digits before the point, one more than the six shown, which is why it switches to exponent
    // form.
    EXPECT_EQ(text("m_lineEdit_pixlength"), QStringLiteral("500"));
    EXPECT_EQ(text("m_lineEdit_scale"), QStringLiteral("0.123457"));
    EXPECT_EQ(text("m_lineEdit_length"), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(text("m_lineEdit_Xoffset"), QStringLiteral("1.5"));
    EXPECT_EQ(text("m_lineEdit_Yoffset"), QStringLiteral("-20.25"));
}

// One set of typed entries with its expected outcome. The entries are text so that a row can hold
// something that is no number; in refused rows the last two fields are not looked at.
struct ApplyCase
{
    const char *description;
    const char *pixelLength;
    const char *length;
    const char *xOffset;
    const char *yOffset;
    bool accepted;
    const char *scaleText;   // shown after an accepted Apply
    double scale;
};

// GoogleTest finds this overload through the namespace of ApplyCase and prints the description for
// a failing row instead of the raw bytes of the struct.
void PrintTo(const ApplyCase &c, std::ostream *os) { *os << c.description; }

class HxImageCaliUIApply : public HxImageCaliUITest, public ::testing::WithParamInterface<ApplyCase>
{
};

TEST_P(HxImageCaliUIApply, StoresAValidCalibrationAndRefusesTheRestUntouched)
{
    const ApplyCase &c = GetParam();
    // The starting values differ from the defaults and from what the rows would store, so an entry
    // that slipped through a refusal would be noticed. The points lie 300 and 400 apart, which
    // gives the 500 checked below.
    config()->point1 = QPoint(10, 20);
    config()->point2 = QPoint(310, 420);
    config()->scale = 0.75;
    config()->length = 375.0;
    config()->pointXoffset = 4.0;
    config()->pointYoffset = 5.0;
    ASSERT_TRUE(config()->writeStandParam());
    // Taken after the configuration was written, this is the reference for refused rows: a rewrite
    // with any other content would show up.
    const QByteArray before = standParamBytes();
    ASSERT_FALSE(before.isEmpty());

    ASSERT_TRUE(showPage());
    EXPECT_EQ(text("m_lineEdit_pixlength"), QStringLiteral("500"));
    child("m_lineEdit_pixlength")->setText(QLatin1String(c.pixelLength));
    child("m_lineEdit_length")->setText(QLatin1String(c.length));
    child("m_lineEdit_Xoffset")->setText(QString::fromUtf8(c.xOffset));
    child("m_lineEdit_Yoffset")->setText(QString::fromUtf8(c.yOffset));
    click("m_pbApply");

    if (!c.accepted) {
        // One message per refusal, even where several entries are bad, as with distance and length
        // both 0.
        ASSERT_EQ(script->messages.size(), 1);
        EXPECT_EQ(script->messageTitles.first(), QStringLiteral("提示"));
        EXPECT_EQ(standParamBytes(), before) << "the stored calibration is unchanged byte for byte";
        // The file alone is not enough: the values in memory must also survive, or a later save
        // would store the refused entries.
        EXPECT_EQ(config()->scale, 0.75);
        EXPECT_EQ(config()->length, 375.0);
        EXPECT_EQ(config()->pointXoffset, 4.0);
        EXPECT_EQ(config()->pointYoffset, 5.0);
        EXPECT_EQ(text("m_lineEdit_scale"), QStringLiteral("0.75"));
        return;
    }
    EXPECT_TRUE(script->messages.isEmpty()) << script->messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text("m_lineEdit_scale"), QLatin1String(c.scaleText));
    EXPECT_DOUBLE_EQ(config()->scale, c.scale);

    // Opened only after Apply, so it reads what really reached the disk.
    const QSettings stored(hxGlobalConfig::standParamFilePath(), QSettings::IniFormat);
    QStringList keys = stored.childKeys();
    keys.sort();
    // Sorting makes the comparison independent of the order in the file. The key spelling is
    // mixed, with a capital X in point1_X only, and has to be kept for existing files to be read.
    EXPECT_EQ(keys, (QStringList{"length", "point1_X", "point1_y", "point2_x", "point2_y", "pointCircle",
                                 "pointXoffset", "pointYoffset", "scale"}));
    EXPECT_EQ(stored.value(QStringLiteral("point1_X")).toInt(), 10);
    EXPECT_EQ(stored.value(QStringLiteral("point1_y")).toInt(), 20);
    EXPECT_EQ(stored.value(QStringLiteral("point2_x")).toInt(), 310);
    EXPECT_EQ(stored.value(QStringLiteral("point2_y")).toInt(), 420);
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("scale")).toDouble(), c.scale);
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("length")).toDouble(), QString::fromLatin1(c.length).toDouble());
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("pointXoffset")).toDouble(), QString::fromUtf8(c.xOffset).toDouble());
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("pointYoffset")).toDouble(), QString::fromUtf8(c.yOffset).toDouble());
    EXPECT_EQ(stored.value(QStringLiteral("pointCircle")).toInt(), 20);
}

// The scale is length divided by pixel distance, so 250 / 500 gives 0.5. Qt's number parsing
// accepts "nan" and "inf", so a successful parse is not enough and values must also be finite. In
// the underflow row both entries are valid, but 1e-300 / 1e300 is too small for a double and
// becomes 0, so the quotient needs a check of its own.
INSTANTIATE_TEST_SUITE_P(
    Entries, HxImageCaliUIApply,
    ::testing::Values(
        ApplyCase{"500 px over 250 mm", "500", "250", "0", "0", true, "0.5", 0.5},
        ApplyCase{"3 px over 1 mm", "3", "1", "0", "0", true, "0.333333", 1.0 / 3.0},
        ApplyCase{"fractional offsets", "500", "250", "12.5", "-3", true, "0.5", 0.5},
        ApplyCase{"zero pixel distance", "0", "250", "0", "0", false, "", 0},
        ApplyCase{"zero pixel distance and length", "0", "0", "0", "0", false, "", 0},
        ApplyCase{"length that is no number", "500", "abc", "0", "0", false, "", 0},
        ApplyCase{"pixel distance that is no number", "abc", "250", "0", "0", false, "", 0},
        ApplyCase{"negative length", "500", "-250", "0", "0", false, "", 0},
        ApplyCase{"negative pixel distance", "-500", "250", "0", "0", false, "", 0},
        ApplyCase{"length nan", "500", "nan", "0", "0", false, "", 0},
        ApplyCase{"infinite length", "500", "inf", "0", "0", false, "", 0},
        ApplyCase{"infinite pixel distance", "inf", "250", "0", "0", false, "", 0},
        ApplyCase{"a scale that underflows to 0", "1e300", "1e-300", "0", "0", false, "", 0},
        ApplyCase{"offset that is no number", "500", "250", "abc", "0", false, "", 0},
        ApplyCase{"offset nan", "500", "250", "0", "nan", false, "", 0},
        ApplyCase{"offset with a decimal comma", "500", "250", "12,5", "0", false, "", 0}));

TEST_F(HxImageCaliUITest, ApplyTakesThePixelDistanceAsTypedAndTheStoredPointsNotTheEdits)
{
    config()->point1 = QPoint(10, 20);
    config()->point2 = QPoint(310, 420);
    ASSERT_TRUE(showPage());
    click("m_pbLock");
    child("m_lineEdit_P1X")->setText(QStringLiteral("999"));
    child("m_lineEdit_P1Y")->setText(QStringLiteral("999"));
    // The stored points lie 500 apart, so the expected scale tells which distance was used: 100 /
    // 250 is 0.4, while the points would give 0.2.
    child("m_lineEdit_pixlength")->setText(QStringLiteral("250"));
    child("m_lineEdit_length")->setText(QStringLiteral("100"));
    click("m_pbApply");
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_EQ(config()->point1, QPoint(10, 20));
    EXPECT_EQ(config()->point2, QPoint(310, 420));
    EXPECT_DOUBLE_EQ(config()->scale, 0.4);
    // Reading the file back overwrites the values in memory, so the checks below speak about what
    // was stored.
    config()->readStandParam();
    EXPECT_EQ(config()->point1, QPoint(10, 20)) << "as stored in the file";
    EXPECT_DOUBLE_EQ(config()->scale, 0.4);
}

class HxImageCaliUIDrag : public HxImageCaliUITest, public ::testing::WithParamInterface<QSize>
{
};

TEST_P(HxImageCaliUIDrag, DraggingAnUnlockedPointUpdatesItsEditsAndTheDistance)
{
    const QSize size = GetParam();
    writeStandardPicture(size);
    // Zoom, picture and points are all prepared before showPage(), which builds the page.
    writeViewScale(1.0);
    config()->point1 = QPoint(100, 80);
    config()->point2 = QPoint(400, 380);
    ASSERT_TRUE(showPage());
    ASSERT_DOUBLE_EQ(viewer()->transform().m11(), 1.0) << "the zoom comes from showImg.ini";
    click("m_pbLock");
    EXPECT_EQ(child<QPushButton>("m_pbLock")->text(), QStringLiteral("上锁"));
    EXPECT_FALSE(point("P1")->isLocked());

    // At zoom 1 one scene unit is one picture pixel.
    ViewInput input(*viewer());
    // Taken from the scene rather than worked out from the picture coordinates, so the drag starts
    // on the point for either picture size.
    const QPointF from = point("P1")->scenePos();
    input.drag(from, from + QPointF(10, 5), Qt::LeftButton, Qt::NoModifier, 5);
    EXPECT_EQ(text("m_lineEdit_P1X"), QStringLiteral("110"));
    EXPECT_EQ(text("m_lineEdit_P1Y"), QStringLiteral("85"));
    EXPECT_EQ(text("m_lineEdit_P2X"), QStringLiteral("400"));
    EXPECT_EQ(text("m_lineEdit_P2Y"), QStringLiteral("380"));
    // The differences are 290 and 295, so the edit should read 413.673. The expected text uses the
    // same six significant digits as the page.
    EXPECT_EQ(text("m_lineEdit_pixlength"),
              QString::number(hxImageCaliUI::pointDistance({110, 85}, {400, 380}), 'g', 6));
    // With an odd picture size the reported position lies half a pixel further on: 110 shows in
    // the edit, but 110.5 is reported. Both sides of the second size are odd, so the width alone
    // can decide here.
    const double half = size.width() % 2 ? 0.5 : 0.0;
    EXPECT_EQ(reported("P1"), QPointF(110 + half, 85 + half));

    click("m_pbApply");
    EXPECT_TRUE(script->messages.isEmpty());
    // The dragged position is what gets stored, in whole pixels, unlike coordinates typed into the
    // edits.
    EXPECT_EQ(config()->point1, QPoint(110, 85));
    EXPECT_EQ(config()->point2, QPoint(400, 380));
}

// One even and one odd size, to cover both results of the half-pixel rule.
INSTANTIATE_TEST_SUITE_P(PictureSizes, HxImageCaliUIDrag, ::testing::Values(QSize(640, 480), QSize(641, 481)));

TEST_F(HxImageCaliUITest, ADragWhileLockedLeavesThePointAndShowsAWarningThatClears)
{
    writeStandardPicture({640, 480});
    ASSERT_TRUE(showPage());
    ViewInput input(*viewer());
    const QPointF from = point("P2")->scenePos();
    input.drag(from, from + QPointF(40, 30));
    // The point must not move at all, so the exact starting position is expected.
    EXPECT_EQ(point("P2")->scenePos(), from);
    EXPECT_EQ(text("m_lineEdit_P2X"), QStringLiteral("100"));
    QLabel *info = child<QLabel>("label_info");
    EXPECT_EQ(info->text(), QStringLiteral("不能操作,请解锁"));
    EXPECT_EQ(info->styleSheet(), QStringLiteral("background-color: rgb(255, 68, 55);"));

    // Waiting runs the event loop, without which the timer that clears the warning could not fire.
    // It returns as soon as the text is gone; the limit matters only on failure.
    ASSERT_TRUE(QTest::qWaitFor([info] { return info->text().isEmpty(); }, kWaitMs));
    EXPECT_TRUE(info->styleSheet().isEmpty());
}

TEST_F(HxImageCaliUITest, ASecondLockedAttemptNeitherRestartsNorExtendsTheWarning)
{
    writeStandardPicture({640, 480});
    ASSERT_TRUE(showPage());
    ViewInput input(*viewer());
    const QPointF from = point("P2")->scenePos();
    QLabel *info = child<QLabel>("label_info");
    QElapsedTimer sinceFirst;
    input.drag(from, from + QPointF(40, 30));
    // The clock starts once the first drag has returned, so the times below count from the end of
    // that attempt.
    sinceFirst.start();
    ASSERT_FALSE(info->text().isEmpty());

    QTest::qWait(600);
    const qint64 secondAt = sinceFirst.elapsed();
    // The second attempt has to fall well inside the one-second warning. If the machine was too
    // slow for that, the test proves nothing and is skipped rather than failed.
    if (secondAt >= 900)
        GTEST_SKIP() << "the wait overran to " << secondAt << " ms; no second attempt inside the warning";
    ASSERT_FALSE(info->text().isEmpty()) << "the warning lasts a second";
    input.drag(from, from + QPointF(40, 30));
    EXPECT_EQ(info->text(), QStringLiteral("不能操作,请解锁"));

    // With the second attempt at 600 ms, a warning that ends on its first timer clears about 400
    // ms later. Had the timer been restarted, it could not clear before about 1550 ms.
    ASSERT_TRUE(QTest::qWaitFor([info] { return info->text().isEmpty(); }, kWaitMs));
    const qint64 clearedAt = sinceFirst.elapsed();
    // The first attempt's timer ends it about 1 s after the first attempt; a timer started
    // again by the second attempt could not end it before 950 ms after that one (coarse
    // timers fire at most 5 % early).
    EXPECT_LT(clearedAt - secondAt, 950) << "cleared " << clearedAt << " ms after the first attempt";
    EXPECT_GE(clearedAt, 950);
    EXPECT_TRUE(info->styleSheet().isEmpty());
}

TEST_F(HxImageCaliUITest, ThePointsTakeTheStoredPointRadius)
{
    writeStandardPicture({640, 480});
    // Differs from the default of 20, so a radius that ignored the configuration would be noticed.
    config()->pointCircle = 35;
    ASSERT_TRUE(showPage());
    for (const char *key : {"P1", "P2"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(point(key), nullptr);
        EXPECT_DOUBLE_EQ(point(key)->radius(), 35.0);
    }
}

TEST_F(HxImageCaliUITest, TheLockButtonFollowsTheLockStateThroughALanguageChange)
{
    ASSERT_TRUE(showPage());
    QPushButton *lock = child<QPushButton>("m_pbLock");
    click("m_pbLock");
    ASSERT_EQ(lock->text(), QStringLiteral("上锁"));

    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&page(), &change);
    EXPECT_EQ(lock->text(), QStringLiteral("上锁")) << "the text follows the state, not the form";
    // The language change may renew texts but must not touch the lock itself, or button and points
    // would disagree.
    EXPECT_FALSE(point("P1")->isLocked());
    EXPECT_EQ(child<QPushButton>("m_pbApply")->text(), QStringLiteral("应用"));

    click("m_pbLock");
    EXPECT_EQ(lock->text(), QStringLiteral("解锁"));
    EXPECT_TRUE(point("P1")->isLocked());
    EXPECT_TRUE(point("P2")->isLocked());
}

TEST_F(HxImageCaliUITest, TheZoomIsKeptInShowImgIniForTheNextPage)
{
    writeStandardPicture({640, 480});
    ASSERT_TRUE(showPage());
    // One wheel notch of 120 enlarges the view by a factor of 1.1, from the default 0.53 to 0.583.
    ViewInput(*viewer()).wheel(viewer()->pixmapItem()->scenePos(), 120);
    const double zoomed = 0.53 * 1.1;
    ASSERT_NEAR(viewer()->transform().m11(), zoomed, 1e-12);
    // Read while the first page is still open, so the zoom must be stored as it changes and not
    // only when the page closes.
    const QSettings stored(hxImageCaliUI::viewSettingsPath(), QSettings::IniFormat);
    EXPECT_NEAR(stored.value(QStringLiteral("ShowImg/Scale_Stand")).toDouble(), zoomed, 1e-12);

    // This page is never shown, so the stored zoom must already be applied during construction.
    hxImageCaliUI next(nullptr, std::make_unique<ScriptedOperatorDialogs>(script));
    const auto *nextViewer = next.findChild<AwesomeImgViewer *>();
    ASSERT_NE(nextViewer, nullptr);
    EXPECT_NEAR(nextViewer->transform().m11(), zoomed, 1e-12);
}

TEST_F(HxImageCaliUITest, AFailedSaveOfTheCalibrationIsReported)
{
    // A plain file named like the folder makes any save beneath it fail, whatever rights the test
    // runs with.
    appDir.writeFile(QStringLiteral("user"), QByteArray("a file where the folder belongs"));
    ASSERT_TRUE(showPage());
    // A valid length, so the single message can only come from the failed save and not from a
    // refused entry.
    child("m_lineEdit_length")->setText(QStringLiteral("500"));
    click("m_pbApply");
    EXPECT_EQ(script->messages.size(), 1);
    EXPECT_EQ(appDir.readFile(QStringLiteral("user")), QByteArray("a file where the folder belongs"));
}

// --- Choosing the standard picture ---

TEST_F(HxImageCaliUITest, AChosenPictureReplacesTheStandardPictureAndThePointsArePlacedAgain)
{
    writeStandardPicture({640, 480});
    config()->point1 = QPoint(100, 80);
    ASSERT_TRUE(showPage());
    // The reference for the cancelled choice, which must leave both the file and the shown picture
    // alone.
    const QByteArray old = appDir.readFile(QStringLiteral("user/StandImage.png"));

    click("m_pbLoadImg");  // cancelled: no answer prepared
    EXPECT_EQ(appDir.readFile(QStringLiteral("user/StandImage.png")), old);
    EXPECT_EQ(viewer()->imageSize(), QSize(640, 480));
    ASSERT_EQ(script->fileCaptions.size(), 1);
    EXPECT_EQ(script->fileCaptions.first(), QStringLiteral("选择标定图"));
    EXPECT_EQ(script->fileFilters.first(), QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
    EXPECT_EQ(script->fileDirectories.first(), appDir.path());

    // Another size than the first picture, so the viewer's image size tells which of the two is
    // shown.
    const QByteArray chosen = encoded(calibrationPlate({800, 600}), "PNG");
    appDir.writeFile(QStringLiteral("elsewhere/new.png"), chosen);
    script->fileAnswers << appDir.filePath(QStringLiteral("elsewhere/new.png"));
    // Unlocked on purpose before loading: the checks below then show that placing the points on a
    // new picture locks them again and resets the button.
    click("m_pbLock");
    click("m_pbLoadImg");
    EXPECT_TRUE(script->messages.isEmpty());
    // Equal bytes mean that the file was copied and not decoded and encoded again.
    EXPECT_EQ(appDir.readFile(QStringLiteral("user/StandImage.png")), chosen);
    EXPECT_EQ(viewer()->imageSize(), QSize(800, 600));
    EXPECT_EQ(reported("P1"), QPointF(100, 80)) << "placed on the new picture";
    EXPECT_TRUE(point("P1")->isLocked());
    EXPECT_TRUE(point("P2")->isLocked());
    EXPECT_EQ(child<QPushButton>("m_pbLock")->text(), QStringLiteral("解锁"));
    // The listing also shows that choosing a picture does not write the calibration file.
    EXPECT_EQ(QDir(appDir.filePath(QStringLiteral("user"))).entryList(QDir::Files),
              QStringList{QStringLiteral("StandImage.png")}) << "no temporary file is left";
}

TEST_F(HxImageCaliUITest, TheStandardPictureChosenThroughALinkIsLeftInPlace)
{
    writeStandardPicture({640, 480});
    const QString target = hxImageCaliUI::standardPicturePath();
    const QString link = appDir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(target, link));
    const ino_t before = inodeOf(target);
    // Without this check two failed lookups, both 0, would count as an unchanged file.
    ASSERT_NE(before, ino_t(0));
    ASSERT_TRUE(showPage());

    // The chosen path differs from the standard path but leads to the same file, so comparing the
    // path texts would not reveal that source and destination are one. Replacing the file by a new
    // one would change its inode number.
    script->fileAnswers << link;
    click("m_pbLoadImg");
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_EQ(inodeOf(target), before) << "the file was not rewritten";
    EXPECT_EQ(viewer()->imageSize(), QSize(640, 480));
}

TEST_F(HxImageCaliUITest, AJpegIsCopiedAsItIsAndStillLoadsAsTheStandardPicture)
{
    ASSERT_TRUE(showPage());
    const QByteArray jpeg = encoded(calibrationPlate({300, 200}), "JPG");
    // The JPEG bytes end up under a name ending in .png, so loading must go by the content and not
    // by the suffix.
    appDir.writeFile(QStringLiteral("plate.jpg"), jpeg);
    script->fileAnswers << appDir.filePath(QStringLiteral("plate.jpg"));
    click("m_pbLoadImg");
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_EQ(appDir.readFile(QStringLiteral("user/StandImage.png")), jpeg);
    EXPECT_EQ(viewer()->imageSize(), QSize(300, 200));

    // Showing the page again makes it read the stored file, whereas the check above could still be
    // met by the picture chosen a moment ago.
    page().hide();
    page().show();
    EXPECT_EQ(viewer()->imageSize(), QSize(300, 200)) << "read back by its content";
}

TEST_F(HxImageCaliUITest, AStandardPictureThatCannotBeWrittenIsReported)
{
    // The same obstacle as in the calibration save: no file can be created below a plain file
    // called "user".
    appDir.writeFile(QStringLiteral("user"), QByteArray("a file where the folder belongs"));
    ASSERT_TRUE(showPage());
    appDir.writeFile(QStringLiteral("plate.png"), encoded(calibrationPlate({320, 240}), "PNG"));
    script->fileAnswers << appDir.filePath(QStringLiteral("plate.png"));
    click("m_pbLoadImg");
    EXPECT_EQ(script->messages.size(), 1);
    EXPECT_EQ(appDir.readFile(QStringLiteral("user")), QByteArray("a file where the folder belongs"));
    EXPECT_EQ(viewer()->imageSize(), QSize(320, 240)) << "the chosen picture is still shown";
}

TEST_F(HxImageCaliUITest, AFileThatIsNoPictureKeepsTheOldStandardPicture)
{
    writeStandardPicture({640, 480});
    ASSERT_TRUE(showPage());
    const QByteArray old = appDir.readFile(QStringLiteral("user/StandImage.png"));
    // The name passes the dialog's filter, so only decoding the content can reveal that this is no
    // picture.
    appDir.writeFile(QStringLiteral("notes.png"), QByteArray("not a picture"));
    script->fileAnswers << appDir.filePath(QStringLiteral("notes.png"));
    click("m_pbLoadImg");
    EXPECT_EQ(script->messages.size(), 1);
    // The old picture must survive, so the content has to be checked before anything is replaced.
    EXPECT_EQ(appDir.readFile(QStringLiteral("user/StandImage.png")), old);
    EXPECT_EQ(viewer()->imageSize(), QSize(640, 480));
}

// Leaves calibration_page.png in the build folder for a look by eye.
TEST_F(HxImageCaliUITest, RendersThePageWithAStandardPicture)
{
    writeStandardPicture({640, 480});
    config()->point1 = QPoint(80, 60);
    config()->point2 = QPoint(560, 420);
    // At 0.6 the 40-pixel dot spacing becomes 24 pixels on screen, which the offset of 12 below is
    // matched to.
    writeViewScale(0.6);
    ASSERT_TRUE(showPage());
    const QImage shot = page().grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // HX_TEST_BINDIR has to be a string literal, since it is joined with the file name at compile
    // time.
    const QString file = QStringLiteral(HX_TEST_BINDIR "/calibration_page.png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();

    // The viewer shows the plate: its light background appears inside the viewer's area.
    const QRect area(viewer()->mapTo(&page(), QPoint(0, 0)), viewer()->size());
    // Beside the dot at the picture's centre.
    const QPoint between = area.center() + QPoint(12, 12);
    // The picture's centre (320, 240) is itself a dot. Twelve screen pixels at zoom 0.6 are 20
    // picture pixels, half the spacing, so the sample lies midway between four dots. The
    // background has a lightness of 220 and the dots have 30, which leaves 150 a wide margin on
    // both sides.
    EXPECT_GT(QColor(shot.pixel(between)).lightness(), 150);
}

} // namespace
