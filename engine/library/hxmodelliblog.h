#pragma once

#include <QLoggingCategory>

// Logging category of the model library; debug and info output are off by default.
Q_DECLARE_LOGGING_CATEGORY(hxModelLibLog)
