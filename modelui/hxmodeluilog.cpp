/*
 * Defines the logging category; messages below warning level are off by default.
 */
#include "hxmodeluilog.h"

Q_LOGGING_CATEGORY(hxModelUiLog, "hx.modelui", QtWarningMsg)
