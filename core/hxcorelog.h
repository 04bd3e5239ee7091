#pragma once

#include <QLoggingCategory>

// Logging category of the configuration and records library; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxCoreLog)
