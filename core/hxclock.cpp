/*
 * Serves the time from a replaceable function kept behind a mutex, or from the system clock while
 * that function is empty.
 */
#include "hxclock.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex &sourceLock()
{
    static QMutex lock;
    return lock;
}

hxClock::Source &replacement()
{
    static hxClock::Source source;
    return source;
}

} // namespace

QDateTime hxClock::now()
{
    hxClock::Source source;
    {
        QMutexLocker lock(&sourceLock());
        // Copied under the lock and called outside it, so a source may itself call setSource()
        // without a deadlock.
        source = replacement();
    }
    return source ? source() : QDateTime::currentDateTime();
}

void hxClock::setSource(Source source)
{
    QMutexLocker lock(&sourceLock());
    replacement() = std::move(source);
}
