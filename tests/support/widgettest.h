#pragma once

#include <QSize>

#include <gtest/gtest.h>

#include <functional>

class QWidget;

// Fixture of widget tests. The test binary must be registered with hx_add_test(... APP widgets):
// its main creates the one QApplication of the binary on the offscreen platform
// (QT_QPA_PLATFORM=offscreen, also set by ctest), which SetUp() checks.
// After each test it runs pending deferred deletions (deleteLater) and clears the recorded
// mouse buttons and modifiers, so no test leaks input state into the next.
class WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives `widget` the size `size`, shows it as a top-level window and waits until the
    // platform has exposed it; false when it was not exposed within a generous time-out.
    static bool showWidget(QWidget &widget, QSize size = QSize(640, 480));
    // Runs deferred deletions now (objects that called deleteLater()).
    static void runDeferredDeletes();
    // Plays the operator in the next modal window: from the event loop, once a modal window is
    // shown (the caller then starts it, with exec()), calls `answer` with it. Gives up silently
    // after a generous time-out, so a modal window that never comes does not hang the test.
    static void whenModalShown(std::function<void(QWidget &)> answer);
    // Runs the application's event loop, as a host does, until something quits it; false when
    // nothing did within `ms` milliseconds (the loop is then ended by the time-out).
    static bool eventLoopEnds(int ms);
};
