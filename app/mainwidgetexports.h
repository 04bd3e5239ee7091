#pragma once

#include <QtGlobal>

class IMainWidget;

// The station library's entry for the host program, which owns the QApplication (made
// before the first call) and runs its event loop: MainWidget_Create, then initShow on its
// result, then the event loop, then MainWidget_Delete with the same pointer. GUI thread.
extern "C" {

// Runs the station's whole start-up and returns the host-facing object. A required module
// that is missing ends the process inside this call, after its message box.
Q_DECL_EXPORT IMainWidget *MainWidget_Create();
// Shuts the station down and frees the object; null does nothing. Objects whose deletion
// was deferred are deleted before it returns.
Q_DECL_EXPORT void MainWidget_Delete(IMainWidget *widget);
}
