/*
 * Out-of-line defaults; the controller starts without a QObject parent.
 */
#include "iwheelctrl.h"

IWheelCtrl::IWheelCtrl() = default;

IWheelCtrl::~IWheelCtrl() = default;
