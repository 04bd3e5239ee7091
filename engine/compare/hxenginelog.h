#pragma once

#include <QLoggingCategory>

// Logging category of the comparison engine; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxEngineLog)
