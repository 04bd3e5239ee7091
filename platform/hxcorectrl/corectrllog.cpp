/*
 * Defines the module's logging category; by default, warnings and above pass.
 */
#include "corectrllog.h"

Q_LOGGING_CATEGORY(hxCoreCtrlLog, "hx.corectrl", QtWarningMsg)
