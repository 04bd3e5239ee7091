#include "hxintervalthread.h"

#include <QThread>

#include <algorithm>
#include <chrono>

hxIntervalThread::hxIntervalThread(int intervalMs, std::function<void()> work)
    : m_intervalMs(std::max(1, intervalMs))
    , m_work(std::move(work))
{
}

hxIntervalThread::~hxIntervalThread()
{
    stop();
}

void hxIntervalThread::start()
{
    if (isRunning())
        return;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = false;
    }
    m_thread.reset(QThread::create([this] { loop(); }));
    m_thread->start();
}

void hxIntervalThread::stop()
{
    if (!m_thread)
        return;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread->wait();
    m_thread.reset();
}

bool hxIntervalThread::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void hxIntervalThread::loop()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    while (!m_wake.wait_for(guard, std::chrono::milliseconds(m_intervalMs), [this] { return m_stopping; })) {
        guard.unlock();
        m_work();
        guard.lock();
    }
}
