/*
 * Passes the parent to QObject; the destructor adds nothing.
 */
#include "iuserctrl.h"

IUserCtrl::IUserCtrl(QObject *parent)
    : QObject(parent)
{
}

IUserCtrl::~IUserCtrl() = default;
