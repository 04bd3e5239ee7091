#pragma once

#include <QLoggingCategory>

// Logging category of the settings and work-order pages; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxSettingsLog)
