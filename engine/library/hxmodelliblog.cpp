#include "hxmodelliblog.h"

Q_LOGGING_CATEGORY(hxModelLibLog, "hx.modellib", QtWarningMsg)
