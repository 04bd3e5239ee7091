/*
 * Defines the shared logging category, with warnings and above enabled by default.
 */
#include "hxnetlog.h"

Q_LOGGING_CATEGORY(hxNetLog, "hx.net", QtWarningMsg)
