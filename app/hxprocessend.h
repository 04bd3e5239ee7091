#pragma once

#include "iprocessend.h"

// Ends the process the way a supervisor sees a failed start: a critical log line with
// the reason, then exit status 1 (kStartupFailureStatus). No destructor of the running
// start-up runs.
class hxProcessEnd : public IProcessEnd
{
public:
    [[noreturn]] void endProcess(const QString &reason) override;
};
