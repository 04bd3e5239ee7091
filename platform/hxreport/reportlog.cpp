/*
 * Defines the logging category, which by default passes warnings and above.
 */
#include "reportlog.h"

Q_LOGGING_CATEGORY(hxReportLog, "hx.report", QtWarningMsg)
