/*
 * Lets the host show the main window through initShow().
 */
#include "hxmain.h"

hxMain::hxMain() = default;

hxMain::~hxMain() = default;

void hxMain::initShow()
{
    m_mainWin.showOnStart();
}
