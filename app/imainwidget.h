#pragma once

#include <QObject>

// What the host program holds of the station: made by MainWidget_Create with the whole
// start-up done, shown once through initShow, deleted by MainWidget_Delete. No parent.
// GUI thread.
class IMainWidget : public QObject
{
    Q_OBJECT

public:
    IMainWidget();
    ~IMainWidget() override;

    // The initial show: the main window, or only the tray icon when the station starts in
    // the background.
    virtual void initShow() = 0;
};
