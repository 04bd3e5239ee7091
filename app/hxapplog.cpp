/*
 * Defines the category with a warning threshold, which logging rules can change.
 */
#include "hxapplog.h"

Q_LOGGING_CATEGORY(hxAppLog, "hx.app", QtWarningMsg)
