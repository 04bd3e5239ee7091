#pragma once

#include <QLoggingCategory>

// Logging category of the user-login module; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxUserLog)
