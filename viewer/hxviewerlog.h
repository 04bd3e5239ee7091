#pragma once

#include <QLoggingCategory>

// Logging category of the image views; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(hxViewerLog)
