// The main window's menu and tool-bar actions, log-in and log-out, and the interface language.
#include "hxmainwin.h"

void hxMainWin::onActionClicked()
{
}

void hxMainWin::onLogInOut(QString strName, int level, int state)
{
    Q_UNUSED(strName)
    Q_UNUSED(level)
    Q_UNUSED(state)
}

void hxMainWin::onLanguageChange(QString strLanguage)
{
    Q_UNUSED(strLanguage)
}
