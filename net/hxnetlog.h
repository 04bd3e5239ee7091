#pragma once

#include <QLoggingCategory>

// The logging category of the network links, quiet below warnings by default.
Q_DECLARE_LOGGING_CATEGORY(hxNetLog)
