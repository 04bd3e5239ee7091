#pragma once

#include <QLoggingCategory>

// Logging category of the circle and ellipse detector; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxCirclesLog)
