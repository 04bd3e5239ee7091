/*
 * Follows pop-up notices through their whole life: they rise to the middle of an anchor window or
 * the screen, rest, fade out and are deleted. Each notice has no parent and deletes itself through
 * its finished() signal, so the tests hold it by QPointer wherever it may vanish. follow() runs
 * the event loop by hand and samples position and opacity after each pass; the tests then check
 * the recorded path, fade and signal order. Other tests delete a notice early, and the fixture
 * removes those left over.
 */
#include "qpulpewidget.h"

#include "widgettestkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>
#include <vector>

namespace {

// A notice lives about 1.3 s; waits leave room for loaded machines.
constexpr int kLifeTimeoutMs = 15000;

// What one notice did, sampled after every pass of the event loop.
struct NoticeLife
{
    std::vector<QPoint> positions;
    // Opacity is sampled only while the notice is visible, so values set after it closes do not
    // count.
    std::vector<double> opacities; // distinct values while shown, in order
    QStringList signalOrder;
    // Invalid until the notice is first seen at its resting point, so isValid() also tells whether
    // it got there.
    QElapsedTimer sinceRest;
    // Stays -1 when finished() comes without a rest having been seen, which fails the lower bound
    // checked later.
    qint64 restToFinishedMs = -1;
};

class QPulpewidgetTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        anchor.setWindowTitle(QStringLiteral("模板管理"));
        anchor.move(100, 80);
        ASSERT_TRUE(showWidget(anchor, QSize(800, 600)));
    }

    // Notices that outlive a failing test would leak in the sanitizer run.
    void TearDown() override
    {
        // Parentless notices are top-level widgets, so this finds each one still alive. The call
        // returns a list of its own, which deleting a widget does not change.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QPulpewidget *>(widget))
                delete widget;
        }
        WidgetTest::TearDown();
    }

    // A notice as its users make it: no parent, deleted through its own finished().
    QPulpewidget *newNotice()
    {
        auto *notice = new QPulpewidget(nullptr);
        // The deletion is deferred, so the notice is still valid for the other receivers of
        // finished() and for finishshow(), which follows it.
        QObject::connect(notice, &QPulpewidget::finished, notice, &QObject::deleteLater);
        return notice;
    }

    // Where a notice of its present size rests on the anchor.
    QPoint restingPointOf(const QWidget &notice) const
    {
        const QRect r = anchor.geometry();
        // For an anchor at (100, 80) of 800x600 and a notice of 200x40, this gives x = 100 + 600 /
        // 2 = 400 and y = 80 + 560 / 2 = 360. The notice's size enters the result, so call this
        // only after its text is set.
        return QPoint(r.x() + (r.width() - notice.width()) / 2, r.y() + (r.height() - notice.height()) / 2);
    }

    // Runs the event loop until the notice is deleted, recording what it did.
    static NoticeLife follow(QPulpewidget *notice, QPoint restingPoint)
    {
        NoticeLife life;
        QObject::connect(notice, &QPulpewidget::finished, [&life] {
            life.signalOrder.append(QStringLiteral("finished"));
            if (life.sinceRest.isValid())
                life.restToFinishedMs = life.sinceRest.elapsed();
        });
        QObject::connect(notice, &QPulpewidget::finishshow, [&life, notice](QWidget *p) {
            life.signalOrder.append(p == notice ? QStringLiteral("finishshow(self)") : QStringLiteral("finishshow(other)"));
        });
        // Becomes null when the notice is deleted, which is what ends the loop; the raw pointer
        // must not be used after that.
        QPointer<QPulpewidget> alive(notice);
        QElapsedTimer timeout;
        timeout.start();
        while (alive && timeout.elapsed() < kLifeTimeoutMs) {
            QCoreApplication::processEvents();
            // processEvents() does not carry out deleteLater() when called by hand like this, so
            // the deferred deletes are sent explicitly. Without this the loop would run into its
            // timeout.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!alive)
                break;
            // Only changes are stored, so the rest adds a single entry and neighbouring positions
            // always differ.
            if (life.positions.empty() || life.positions.back() != alive->pos())
                life.positions.push_back(alive->pos());
            // Started once, at the first sample on the resting point; later passes must not
            // restart it, or the measured time would shrink.
            if (!life.sinceRest.isValid() && alive->pos() == restingPoint)
                life.sinceRest.start();
            if (alive->isVisible() && (life.opacities.empty() || life.opacities.back() != alive->windowOpacity()))
                life.opacities.push_back(alive->windowOpacity());
            // Sampling about every millisecond is far finer than the 100 ms fade ticks, so no
            // opacity step is skipped, and it spares the processor.
            QThread::msleep(1);
        }
        EXPECT_TRUE(alive.isNull()) << "the notice was not deleted in time";
        return life;
    }

    QWidget anchor;
};

TEST_F(QPulpewidgetTest, RisesToTheAnchorsMiddleRestsFadesAndIsDeletedOnce)
{
    QPulpewidget *notice = newNotice();
    notice->showMessage(QStringLiteral("修改成功"));
    notice->placeAt(&anchor);
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(notice->windowType(), Qt::Tool);
    ASSERT_NE(notice->findChild<QLabel *>(), nullptr);
    EXPECT_EQ(notice->findChild<QLabel *>()->text(), QStringLiteral("修改成功"));

    const QPoint rest = restingPointOf(*notice);
    const NoticeLife life = follow(notice, rest);

    // One position below the rest and the rest itself are the least that can show a movement.
    ASSERT_GE(life.positions.size(), 2u);
    EXPECT_GT(life.positions.front().y(), rest.y()) << "it starts below its resting point";
    EXPECT_EQ(life.positions.back(), rest);
    for (size_t i = 1; i < life.positions.size(); ++i) {
        EXPECT_EQ(life.positions[i].x(), rest.x());
        EXPECT_LT(life.positions[i].y(), life.positions[i - 1].y()) << "only upward";
    }

    // The window keeps its opacity in steps of 1/255.
    constexpr double kOpacityResolution = 1.0 / 255.0;
    // Eleven values: full opacity, nine steps from 0.9 down to 0.1, and the last one near zero.
    ASSERT_EQ(life.opacities.size(), 11u);
    EXPECT_DOUBLE_EQ(life.opacities.front(), 1.0);
    // For i = 3 the expected value is 0.7, or 178.5 of 255 steps; the window may hold 178 / 255,
    // about 0.698, which is within the tolerance of about 0.004.
    for (size_t i = 1; i < 10; ++i)
        EXPECT_NEAR(life.opacities[i], 1.0 - 0.1 * double(i), kOpacityResolution);
    EXPECT_LT(life.opacities.back(), kOpacityResolution) << "the tiny rest of the tenth step, shown before closing";

    // The exact list also proves that each signal is emitted once and that finishshow() carries
    // the notice itself.
    EXPECT_EQ(life.signalOrder, (QStringList{QStringLiteral("finished"), QStringLiteral("finishshow(self)")}));
    // The rest and eleven fade ticks of 100 ms: a lower bound only, a loaded machine is slower.
    EXPECT_GE(life.restToFinishedMs, 1000);
}

TEST_F(QPulpewidgetTest, PlacedBeforeItsTextItStillRestsCentred)
{
    QPulpewidget *notice = newNotice();
    notice->placeAt(&anchor);
    notice->showMessage(QStringLiteral("检测已停止，训练模板线程未退出，请稍等"));
    // Read after both calls: the text comes last and may change the size, and the notice must aim
    // for the middle of its final size.
    const QPoint rest = restingPointOf(*notice);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->pos() == rest; }, kLifeTimeoutMs)) << "rests at " << rest.x() << "," << rest.y();
    delete notice;
}

TEST_F(QPulpewidgetTest, WithoutAnchorItRestsOnTheScreensMiddle)
{
    QPulpewidget *notice = newNotice();
    notice->showMessage(QStringLiteral("x"));
    notice->placeAt(nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The available area need not start at (0, 0), for example beside a task bar, so its origin is
    // added.
    const QPoint rest(screen.x() + (screen.width() - notice->width()) / 2,
                      screen.y() + (screen.height() - notice->height()) / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->pos() == rest; }, kLifeTimeoutMs)) << "rests at " << rest.x() << "," << rest.y();
    delete notice;
}

TEST_F(QPulpewidgetTest, TwoMessagesGiveTwoIndependentNotices)
{
    QPulpewidget *first = newNotice();
    first->showMessage(QStringLiteral("一"));
    first->placeAt(&anchor);
    QPulpewidget *second = newNotice();
    second->showMessage(QStringLiteral("二"));
    second->placeAt(&anchor);
    // Connected before the wait below runs the event loop, so that neither finished() is missed.
    QSignalSpy firstDone(first, &QPulpewidget::finished);
    QSignalSpy secondDone(second, &QPulpewidget::finished);
    QPointer<QPulpewidget> firstAlive(first);
    QPointer<QPulpewidget> secondAlive(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstDone.count() == 1 && secondDone.count() == 1; }, kLifeTimeoutMs));
    runDeferredDeletes();
    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_TRUE(secondAlive.isNull());
}

TEST_F(QPulpewidgetTest, DeletingANoticeWhileItMovesOrFadesStopsEverything)
{
    // The first condition holds at once, so the notice is deleted as it sets off. The second skips
    // 1.0, 0.9 and 0.8 and is first met at about 0.7, in the middle of the fade.
    const std::vector<std::function<bool(const QPulpewidget &)>> moments{
        [](const QPulpewidget &) { return true; },                                  // moving
        [](const QPulpewidget &n) { return n.windowOpacity() < 0.75; }};           // fading
    for (const auto &reached : moments) {
        QPulpewidget *notice = newNotice();
        notice->showMessage(QStringLiteral("x"));
        notice->placeAt(&anchor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reached(*notice); }, kLifeTimeoutMs));
        QSignalSpy finished(notice, &QPulpewidget::finished);
        delete notice;
        // Long enough for two more fade ticks, so a timer or animation that outlived the notice
        // would show itself here.
        QTest::qWait(250);
        EXPECT_EQ(finished.count(), 0);
    }
}

} // namespace
