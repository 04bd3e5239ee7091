#include "hxjobworker.h"

#include "hxcorelog.h"

#include <exception>
#include <utility>

hxJobWorker::hxJobWorker()
    : m_thread([this] { run(); })
{
}

hxJobWorker::~hxJobWorker()
{
    std::deque<Job> dropped;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_jobs);
    }
    m_wake.notify_all();
    m_thread.join();
    // The dropped jobs' captures are released here, outside the lock.
}

void hxJobWorker::post(Job job)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void hxJobWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception &e) {
            qCWarning(hxCoreLog) << "hxJobWorker: a job failed:" << e.what();
        }
    }
}
