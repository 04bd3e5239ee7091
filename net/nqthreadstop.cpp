/*
 * Ends a worker thread with a bounded wait, so that a thread that hangs cannot hang its caller
 * too.
 */
#include "nqthreadstop.h"

#include "hxnetlog.h"
#include "nqconstants.h"

#include <QThread>

bool stopThreadBounded(QThread *thread, const char *tag)
{
    if (!thread)
        return true;
    // quit() only ends the event loop; a slot still running there must return before wait() can
    // succeed.
    thread->quit();
    if (thread->wait(nq::kThreadStopTimeoutMs)) {
        delete thread;
        return true;
    }
    qCCritical(hxNetLog).noquote() << hxNetEntry(tag, QStringLiteral("A thread did not stop within %1 ms; "
                                                                     "it is released when it finishes")
                                                          .arg(nq::kThreadStopTimeoutMs));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    return false;
}
