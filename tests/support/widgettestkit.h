#pragma once

// The kit for widget tests (library hxtestwidgets):
// - WidgetTest: fixture on the binary's offscreen QApplication (hx_add_test(... APP widgets)).
// - ViewInput: mouse presses, moves with buttons held, releases, drags, wheel steps (sub-notch
//   steps included) and keys sent to a QGraphicsView at scene or picture coordinates, as
//   spontaneous events whose buttons and modifiers the application reports while they are handled.
// - QtMessageGuard: fails the running test on Qt warnings that contain a named fragment.
#include "qtmessageguard.h"
#include "viewinput.h"
#include "widgettest.h"
