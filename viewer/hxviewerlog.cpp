/*
 * Defines the "hx.viewer" logging category, enabled by default from warnings upward.
 */
#include "hxviewerlog.h"

Q_LOGGING_CATEGORY(hxViewerLog, "hx.viewer", QtWarningMsg)
