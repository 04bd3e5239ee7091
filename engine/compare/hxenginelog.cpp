/*
 * Defines the engine's logging category, enabled from warnings upwards by default.
 */
#include "hxenginelog.h"

Q_LOGGING_CATEGORY(hxEngineLog, "hx.engine", QtWarningMsg)
