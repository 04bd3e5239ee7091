#pragma once

#include <QLoggingCategory>

// Logging category of the data-query program; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxReportLog)
