#pragma once

#include <QLoggingCategory>

// Logging category of the application shell; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxAppLog)
