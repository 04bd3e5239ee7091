/*
 * Drives the debug page the way the station does: result records go in through showResult, button
 * clicks go in through the widgets, and the labels, the shown picture and the emitted camera
 * triggers are read back. The fixture registers one wheel model, A01, with known dimensions and
 * hands its controller to the page before a test body runs. Widgets are looked up by object name,
 * so renaming one in the form breaks these tests. The simulation tests run on the page's real
 * timer and therefore take several seconds.
 */
#include "qdebugdlg.h"

#include "iwheelmodel.h"
#include "resultrecords.h"
#include "tempappdir.h"
#include "testwheelctrl.h"
#include "widgettestkit.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The simulated detection triggers every 2000 ms; waits allow for loaded machines.
constexpr int kTriggerWaitMs = 10000;
// Long enough for a stopped simulation to have triggered once more.
constexpr int kQuietMs = 2600;

// An opaque picture of the given size. The tests compare only sizes, so the colour has no meaning;
// what counts is that the pixmap is not null.
QPixmap filledPixmap(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return QPixmap::fromImage(image);
}

class DebugDlgTest : public WidgetTest
{
protected:
    // The model needs its dimensions before any result is shown, because the page reads diameter
    // and height from the controller's model and not from the record. 17.5 and 7.25 are exact in
    // binary, so their label texts are exact too.
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(ctrl.addModel(QStringLiteral("A01")));
        IWheelModel *model = ctrl.model(QStringLiteral("A01"));
        model->setDiameter(17.5);
        model->setHeight(7.25);
        page.setWheelCtrl(&ctrl);
    }

    QLabel *label(const char *name) { return page.findChild<QLabel *>(QLatin1String(name)); }
    QString text(const char *name) { return label(name)->text(); }
    QPushButton *button(const char *name) { return page.findChild<QPushButton *>(QLatin1String(name)); }
    QSize shownPicture()
    {
        // A label without a picture yields QSize(), which is -1 by -1, so a missing picture can't
        // be mistaken for one of some real size.
        const QPixmap shown = label("Dhx_Result_Img")->pixmap(Qt::ReturnByValue);
        return shown.isNull() ? QSize() : shown.size();
    }
    // The result picture is deliberately far from square: 640x200 shown as 300x300 proves that it
    // is stretched, not fitted.
    static Result2Ui result(const QString &model, double minDis)
    {
        Result2Ui record;
        record.modeName = model;
        record.minDis = minDis;
        record.pixResult = filledPixmap({640, 200});
        return record;
    }

    // Members are destroyed in reverse order, so the page goes first, while the controller it was
    // given and the application directory still exist. Keep page last.
    QtMessageGuard guard{{QStringLiteral("QObject::"), QStringLiteral("QLayout"), QStringLiteral("QSql")}};
    TempAppDir appDir;
    TestWheelCtrl ctrl;
    QDebugDlg page;
};

TEST_F(DebugDlgTest, AResultOfAModelShowsItsValuesAndThePictureAt300By300)
{
    // More digits than the label shows: the text has six significant digits, so 0.123456789
    // becomes 0.123457, while 0.5 elsewhere stays "0.5" without trailing zeros.
    Result2Ui record = result(QStringLiteral("A01"), 0.123456789);
    page.showResult(&record);
    EXPECT_EQ(text("Dhx_model_id_label"), QStringLiteral("A01"));
    EXPECT_EQ(text("Dhx_model_rota_label"), QStringLiteral("0.123457"));
    EXPECT_EQ(text("Dhx_diamer_label"), QStringLiteral("17.5"));
    EXPECT_EQ(text("Dhx_height_label"), QStringLiteral("7.25"));
    EXPECT_EQ(shownPicture(), QSize(300, 300)) << "whatever its proportions";
    EXPECT_EQ(record.modeName, QStringLiteral("A01"));
}

TEST_F(DebugDlgTest, AnUnrecognisedOrUnknownModelClearsTheModelAndKeepsTheDistance)
{
    // A recognised result comes first so that the labels hold something to clear. The later
    // records carry 9.0, and the label still reading 0.5 shows that their distance was not taken
    // over.
    Result2Ui first = result(QStringLiteral("A01"), 0.5);
    page.showResult(&first);
    for (const QString &name : {QString(), QStringLiteral("deleted meanwhile")}) {
        SCOPED_TRACE(name.toStdString());
        Result2Ui record = result(name, 9.0);
        page.showResult(&record);
        EXPECT_EQ(text("Dhx_model_id_label"), QString());
        EXPECT_EQ(text("Dhx_diamer_label"), QStringLiteral("0"));
        EXPECT_EQ(text("Dhx_height_label"), QStringLiteral("0"));
        EXPECT_EQ(text("Dhx_model_rota_label"), QStringLiteral("0.5"));
        EXPECT_EQ(shownPicture(), QSize(300, 300));
        // showResult writes into the record it is given: an empty name turns into NG, whereas a
        // name the controller doesn't know is left as it was.
        EXPECT_EQ(record.modeName, name.isEmpty() ? QStringLiteral("NG") : name)
            << "the caller's record carries NG for a wheel no model recognised";
    }
}

TEST_F(DebugDlgTest, WithoutResultPictureTheCameraPictureIsFittedIntoTheSquare)
{
    struct Case
    {
        QSize camera;
        QSize shown;
    };
    // The longer side becomes 300 and the other is cut to whole pixels, not rounded: 1920x1080
    // gives 300 * 1080 / 1920 = 168.75, shown as 168, and 2448x2048 gives 250.98, shown as 250.
    // For 1000x3000 the height is the limit, so the width is 100.
    const Case cases[] = {{{2448, 2048}, {300, 250}}, {{1920, 1080}, {300, 168}}, {{640, 480}, {300, 225}},
                          {{1000, 3000}, {100, 300}}, {{300, 300}, {300, 300}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.camera.width()).arg(c.camera.height()).toStdString());
        Result2Ui record = result(QStringLiteral("A01"), 0.5);
        record.pixResult = QPixmap();
        record.pixSource = filledPixmap(c.camera);
        page.showResult(&record);
        EXPECT_EQ(shownPicture(), c.shown);
    }
}

TEST_F(DebugDlgTest, ANullCameraPictureLeavesTheLabelWithoutPicture)
{
    // A picture is shown first, so the empty label at the end proves that the old one was removed
    // and not merely that none was ever set.
    Result2Ui shown = result(QStringLiteral("A01"), 0.5);
    page.showResult(&shown);
    Result2Ui record = result(QStringLiteral("A01"), 0.5);
    record.pixResult = QPixmap();
    page.showResult(&record);
    EXPECT_EQ(shownPicture(), QSize());
}

TEST_F(DebugDlgTest, ANullRecordOrAMissingControllerChangesNothing)
{
    page.showResult(nullptr);
    QDebugDlg alone;
    // The empty name would become NG if the record were processed. That it stays empty shows that
    // a page without a controller leaves the record alone, and "000000" is the label's first text.
    Result2Ui record = result(QString(), 0.5);
    alone.showResult(&record);
    EXPECT_TRUE(record.modeName.isEmpty());
    EXPECT_EQ(alone.findChild<QLabel *>(QStringLiteral("Dhx_model_id_label"))->text(), QStringLiteral("000000"));
}

TEST_F(DebugDlgTest, OneTriggerPerPressOfTakeOne)
{
    // The clicks reach the spy without an event loop, so the count can be read straight after
    // them.
    QSignalSpy triggers(&page, &QDebugDlg::sgTriggerCam);
    button("Dhx_Next_button_2")->click();
    button("Dhx_Next_button_2")->click();
    EXPECT_EQ(triggers.count(), 2);
}

// One trigger per period of 2000 ms: the page's timer runs at that period while the simulation
// runs, and no trigger comes sooner (a coarse timer may fire 5 % early). The period is read
// from the timer, not from the clock: a loaded machine delays the triggers at will, and a late
// trigger is followed by one on the timer's own schedule, so only times since the start count.
TEST_F(DebugDlgTest, TheSimulatedDetectionTriggersEveryTwoSeconds)
{
    // 2000 ms less the 5 % of a coarse timer is 1900 ms. The second trigger is measured from the
    // start as well, hence the bound of twice that, 3800 ms.
    constexpr qint64 kEarliestMs = 1900;
    QSignalSpy triggers(&page, &QDebugDlg::sgTriggerCam);
    QElapsedTimer sinceStart;
    sinceStart.start();
    button("Dhx_StartDetect_button")->click();
    const auto *timer = page.findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    ASSERT_TRUE(triggers.wait(kTriggerWaitMs));
    const qint64 first = sinceStart.elapsed();
    ASSERT_TRUE(triggers.wait(kTriggerWaitMs));
    const qint64 second = sinceStart.elapsed();
    // The same button stops the simulation. The count of exactly two below also shows that the
    // press itself triggers nothing.
    button("Dhx_StartDetect_button")->click();

    EXPECT_FALSE(timer->isActive());
    EXPECT_GE(first, kEarliestMs);
    EXPECT_GE(second, 2 * kEarliestMs);
    EXPECT_EQ(triggers.count(), 2);
}

TEST_F(DebugDlgTest, TheSimulatedDetectionTriggersUntilStoppedAndSurvivesALanguageChange)
{
    QSignalSpy triggers(&page, &QDebugDlg::sgTriggerCam);
    QPushButton *simulate = button("Dhx_StartDetect_button");
    EXPECT_EQ(simulate->text(), QStringLiteral("开始模拟检测"));
    simulate->click();
    EXPECT_EQ(simulate->text(), QStringLiteral("停止"));
    ASSERT_TRUE(triggers.wait(kTriggerWaitMs));

    // The value labels return to their first texts; the running simulation keeps its caption.
    Result2Ui record = result(QStringLiteral("A01"), 0.5);
    page.showResult(&record);
    // sendEvent delivers the event before it returns, so the texts can be checked at once.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&page, &change);
    EXPECT_EQ(simulate->text(), QStringLiteral("停止"));
    EXPECT_EQ(text("Dhx_model_id_label"), QStringLiteral("000000"));
    EXPECT_EQ(text("Dhx_model_rota_label"), QStringLiteral("0.0"));
    EXPECT_EQ(text("Dhx_diamer_label"), QStringLiteral("0"));
    EXPECT_EQ(shownPicture(), QSize(300, 300)) << "the picture stays";

    simulate->click();
    EXPECT_EQ(simulate->text(), QStringLiteral("开始模拟检测"));
    // Counted only after the stop, since further triggers may have come while the test was busy.
    // The quiet time of 2600 ms is longer than one period of 2000 ms, so a timer left running
    // would show up.
    const int stoppedAt = triggers.count();
    QTest::qWait(kQuietMs);
    EXPECT_EQ(triggers.count(), stoppedAt);
}

} // namespace
