/*
 * Hands jobs from posting threads to one thread through a queue guarded by m_mutex. The flag
 * m_running decides both whether post accepts a job and whether the loop goes on; m_stopped makes
 * stopping final.
 */
#include "serialworker.h"

SerialWorker::~SerialWorker()
{
    stop();
}

void SerialWorker::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running || m_stopped)
        return;
    m_running = true;
    m_thread = std::thread(&SerialWorker::run, this);
}

bool SerialWorker::post(Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running)
            return false;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

void SerialWorker::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_running = false;
        m_jobs.clear();
    }
    m_wake.notify_all();
    // Joined after the lock is released, since the loop needs the mutex to see that m_running is
    // false.
    if (m_thread.joinable())
        m_thread.join();
}

bool SerialWorker::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

void SerialWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_running || !m_jobs.empty(); });
            if (!m_running)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so a job may itself post. A job must not throw: an exception
        // leaving the thread function ends the program.
        job();
    }
}
