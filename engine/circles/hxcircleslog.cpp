/*
 * Defines the logging category, which passes warnings and above by default.
 */
#include "hxcircleslog.h"

Q_LOGGING_CATEGORY(hxCirclesLog, "hx.engine.circles", QtWarningMsg)
