#pragma once

#include <QLoggingCategory>

// Logging category of the core-control module; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxCoreCtrlLog)
