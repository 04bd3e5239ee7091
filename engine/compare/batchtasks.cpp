/*
 * Runs queued tasks on the engine pool, lowest priority number first, while running tasks may
 * queue more. Workers share the queues, the counter and the first failure under one mutex, and a
 * worker leaves only when nothing is queued or running.
 */
#include "batchtasks.h"

#include "enginepool.h"

BatchTasks::BatchTasks(int priorities)
    : m_queues(static_cast<size_t>(priorities))
{
}

void BatchTasks::add(int priority, std::function<void()> task)
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_queues.at(static_cast<size_t>(priority)).push_back(std::move(task));
        ++m_unfinished;
    }
    m_changed.notify_one();
}

void BatchTasks::run()
{
    EnginePool &pool = EnginePool::instance();
    pool.parallelFor(pool.threadCount(), [this](int) { work(); });
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void BatchTasks::work()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        std::function<void()> task;
        for (auto &queue : m_queues) {
            if (!queue.empty()) {
                task = std::move(queue.front());
                queue.pop_front();
                break;
            }
        }
        if (!task) {
            // Empty queues do not mean the end: a running task may still add more, so the worker
            // sleeps.
            if (m_unfinished == 0)
                return;
            m_changed.wait(guard);
            continue;
        }
        // Released so that other workers can go on and the task itself can call add.
        guard.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        guard.lock();
        if (failure && !m_failure) {
            m_failure = failure;
            for (auto &queue : m_queues) {
                // Dropped tasks never reach the decrement below: with 1 running and 3 queued, 4 -
                // 3 leaves 1, which this worker then takes to 0.
                m_unfinished -= static_cast<int>(queue.size());
                queue.clear();
            }
        }
        if (--m_unfinished == 0)
            m_changed.notify_all();
    }
}
