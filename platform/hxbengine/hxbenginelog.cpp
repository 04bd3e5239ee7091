#include "hxbenginelog.h"

Q_LOGGING_CATEGORY(hxbEngineLog, "hx.bengine", QtWarningMsg)
