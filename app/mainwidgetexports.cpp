#include "mainwidgetexports.h"

#include "hxmain.h"

#include <QCoreApplication>
#include <QEvent>

IMainWidget *MainWidget_Create()
{
    return new hxMain;
}

void MainWidget_Delete(IMainWidget *widget)
{
    if (!widget)
        return;
    delete widget;
    // Objects the shutdown handed to deleteLater would otherwise outlive the station's code
    // when the host unloads it, or never be deleted once the host's loop has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
