#include "hxprocessend.h"

#include "appconstants.h"
#include "hxapplog.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

void hxProcessEnd::endProcess(const QString &reason)
{
    qCCritical(hxAppLog).noquote() << "start-up failed:" << reason;
    std::fflush(stdout);
    std::fflush(stderr);
    // No static destructor runs: they would tear down what the half-made start-up still
    // uses, and under the sanitizers report the start-up's objects as leaks.
    _exit(App::kStartupFailureStatus);
}
