#include "widgettest.h"

#include "viewinput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace {
// Exposure on the offscreen platform is immediate; the margin covers loaded CI machines.
constexpr int kExposeTimeoutMs = 10000;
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
