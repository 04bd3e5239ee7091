/*
 * Keeps one counter per name in memory only, so a new object starts without waits.
 */
#include "loginbackoff.h"

#include "userconstants.h"

int LogInBackoff::waitBefore(const QString &name) const
{
    const int refusals = m_refusalsInARow.value(name);
    if (refusals < UserConstants::kFreeLogInRefusals)
        return 0;
    // With 3 refusals the loop is skipped and the wait is 1000, 5 give 4000, and 8 reach 32000,
    // cut to 30000.
    int waitMs = UserConstants::kFirstLogInWaitMs;
    for (int doubled = UserConstants::kFreeLogInRefusals; doubled < refusals && waitMs < UserConstants::kMaxLogInWaitMs;
         ++doubled)
        waitMs *= 2;
    return qMin(waitMs, UserConstants::kMaxLogInWaitMs);
}

void LogInBackoff::refused(const QString &name)
{
    ++m_refusalsInARow[name];
}

void LogInBackoff::succeeded(const QString &name)
{
    m_refusalsInARow.remove(name);
}
