#include "hxprocessend.h"

#include "appconstants.h"
#include "hxapplog.h"

#include <QString>

#include <cstdlib>

void hxProcessEnd::endProcess(const QString &reason)
{
    qCCritical(hxAppLog).noquote() << "start-up failed:" << reason;
    std::exit(App::kStartupFailureStatus);
}
