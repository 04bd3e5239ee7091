/*
 * Defines the module's logging category; with warnings as the threshold, info messages are off by
 * default too.
 */
#include "userlog.h"

Q_LOGGING_CATEGORY(hxUserLog, "hx.user", QtWarningMsg)
