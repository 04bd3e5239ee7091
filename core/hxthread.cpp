/*
 * Repeats a work function on its own thread under two atomic flags: m_run keeps the loop going,
 * m_started turns away a second start. stopThread() clears m_run and waits for run() to return.
 */
#include "hxthread.h"

hxThread::hxThread(std::function<bool()> work, QObject *parent)
    : QThread(parent)
    , m_work(std::move(work))
{
}

hxThread::hxThread(QObject *parent)
    : QThread(parent)
{
}

hxThread::~hxThread()
{
    // Destroying a running QThread aborts the process.
    stopThread();
}

void hxThread::startThread()
{
    if (m_started.load(std::memory_order_relaxed))
        return;
    // Set before start(); otherwise the new thread could find m_run still false and leave the loop
    // at once.
    m_run.store(true, std::memory_order_relaxed);
    m_started.store(true, std::memory_order_relaxed);
    start(QThread::InheritPriority);
}

bool hxThread::stopThread()
{
    // Seen only between rounds: a work call in progress and the pause after it are finished first.
    m_run.store(false, std::memory_order_relaxed);
    return wait();
}

bool hxThread::workStep()
{
    msleep(kWorkStepSleepMs);
    return false;
}

void hxThread::setInitFunction(std::function<void()> init)
{
    m_init = std::move(init);
}

void hxThread::run()
{
    if (m_init)
        m_init();
    m_started.store(true, std::memory_order_relaxed);
    while (m_run.load(std::memory_order_relaxed)) {
        const bool worked = m_work && m_work();
        msleep(worked ? kPauseAfterWorkMs : kPauseAfterIdleMs);
    }
    m_started.store(false, std::memory_order_relaxed);
}
