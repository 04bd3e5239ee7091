/*
 * Defines the shared logging category, which passes warnings and anything more severe by default.
 */
#include "hxcorelog.h"

Q_LOGGING_CATEGORY(hxCoreLog, "hx.core", QtWarningMsg)
