#include "hxsettingslog.h"

Q_LOGGING_CATEGORY(hxSettingsLog, "hx.settings", QtWarningMsg)
