#include "widgettest.h"

#include "viewinput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {
// Exposure on the offscreen platform is immediate; the margin covers loaded CI machines.
constexpr int kExposeTimeoutMs = 10000;
// How often and how long whenModalShown looks for the modal window.
constexpr int kModalPollMs = 10;
constexpr int kModalTimeoutMs = 10000;
} // namespace

void WidgetTest::SetUp()
{
    ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr)
        << "widget tests need a QApplication: register the test with APP widgets";
}

void WidgetTest::TearDown()
{
    runDeferredDeletes();
    ViewInput::resetInputState();
}

bool WidgetTest::showWidget(QWidget &widget, QSize size)
{
    widget.resize(size);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget, kExposeTimeoutMs);
}

void WidgetTest::runDeferredDeletes()
{
    // DeferredDelete is only delivered for the loop level it was posted at or lower; an explicit
    // send with the type delivers every pending one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WidgetTest::whenModalShown(std::function<void(QWidget &)> answer)
{
    // Owned by the application, so a poll that outlives its test still goes with it.
    auto *poll = new QTimer(QCoreApplication::instance());
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible())
            answer(*modal);
        else if (waited->elapsed() < kModalTimeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start(kModalPollMs);
}

bool WidgetTest::eventLoopEnds(int ms)
{
    // A timer of this frame: one left pending after an early end would later write into a
    // stack that is gone and quit a loop that is not its own.
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    limit.start(ms);
    QCoreApplication::exec();
    return !timedOut;
}
