#pragma once

#include <memory>

class IOperatorDialogs;

// The process's one set of operator dialogs, through which the windows and pages ask the
// operator: the station's modal dialogs unless others were installed. GUI thread only.
class OperatorDialogs
{
public:
    // The installed dialogs, or the station's own (hxOperatorDialogs) while none are installed.
    static IOperatorDialogs &instance();
    // Puts `dialogs` in place (null: the station's own again) and hands back the ones installed
    // before, null when there were none. Tests install scripted dialogs and put the old ones back.
    static std::unique_ptr<IOperatorDialogs> install(std::unique_ptr<IOperatorDialogs> dialogs);

private:
    static std::unique_ptr<IOperatorDialogs> &installed();
};
