#pragma once

#include "hxmainwin.h"
#include "imainwidget.h"

// The host-facing object: holds the main window, whose construction is the station's
// start-up and whose destruction its shutdown. GUI thread.
class hxMain : public IMainWidget
{
    Q_OBJECT

public:
    hxMain();
    ~hxMain() override;

    void initShow() override;

    // The main window (tests).
    hxMainWin &mainWindow() { return m_mainWin; }

private:
    hxMainWin m_mainWin;
};
