#pragma once

#include "iprocessend.h"

// Ends the process the way a supervisor sees a failed start: a critical log line with
// the reason, the log flushed, then exit status 1 (kStartupFailureStatus) through _exit:
// neither a destructor of the running start-up nor a static destructor runs.
class hxProcessEnd : public IProcessEnd
{
public:
    [[noreturn]] void endProcess(const QString &reason) override;
};
