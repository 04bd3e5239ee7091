/*
 * Runs a stored callable on its own thread, once or repeatedly, with an atomic flag as the request
 * to stop. The mutex and the wait condition serve the pause between repeated runs.
 */
#include "qmythread.h"

#include "modeluiconstants.h"

#include <QMutexLocker>

QMyThread::QMyThread(QObject *parent, qint64 intervalMs)
    : QThread(parent)
    , m_intervalMs(intervalMs)
{
}

QMyThread::~QMyThread()
{
    {
        // Set under the mutex before stop(): a starting repeating run either sees it and keeps the
        // flag, or clears the flag before stop() sets it.
        QMutexLocker lock(&m_mutex);
        m_closing = true;
    }
    stop();
    quit();
    wait();
}

void QMyThread::setTask(std::function<void()> body)
{
    m_body = std::move(body);
}

void QMyThread::setRunOnce(bool runOnce)
{
    m_runOnce = runOnce;
}

void QMyThread::stop()
{
    // Without the lock, the wake could fall between the run's check and its wait and be lost.
    QMutexLocker lock(&m_mutex);
    m_stop.store(true);
    m_stopped.wakeAll();
}

bool QMyThread::isStopped() const
{
    return m_stop.load();
}

void QMyThread::clearStop()
{
    m_stop.store(false);
}

bool QMyThread::waitSignal(quint8 n)
{
    for (int i = 0; i < n; ++i) {
        if (isStopped())
            return false;
        if (m_signalIn.exchange(false))
            return true;
        msleep(hxModelUi::kWaitSignalPollMs);
    }
    return false;
}

void QMyThread::WaitSingleIn(bool m_signal)
{
    m_signalIn.store(m_signal);
}

void QMyThread::run()
{
    if (!m_runOnce) {
        runRepeating();
        return;
    }
    if (m_body)
        m_body();
}

void QMyThread::runRepeating()
{
    {
        // A stop made before the run started does not count, unless the thread is being destroyed.
        QMutexLocker lock(&m_mutex);
        if (!m_closing)
            m_stop.store(false);
    }
    while (!isStopped()) {
        if (m_body)
            m_body();
        QMutexLocker lock(&m_mutex);
        // The wait releases the mutex, so stop() can enter during the pause.
        if (!isStopped())
            m_stopped.wait(&m_mutex, static_cast<unsigned long>(qMax<qint64>(m_intervalMs, 0)));
    }
}
