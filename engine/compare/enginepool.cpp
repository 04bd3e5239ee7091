/*
 * Runs index loops on a TBB arena that can be exchanged at any time. The lock guards only the
 * arena pointer and the thread count; a loop takes its own reference to the arena and then runs
 * without the lock.
 */
#include "enginepool.h"

#include <algorithm>
#include <atomic>

#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

struct EnginePool::Arena
{
    explicit Arena(int threads)
        : workers(threads > 0 ? threads : tbb::info::default_concurrency())
    {
    }
    tbb::task_arena workers;
};


EnginePool &EnginePool::instance()
{
    static EnginePool pool;
    return pool;
}

EnginePool::EnginePool()
    : m_arena(std::make_shared<Arena>(0))
{
}

void EnginePool::setThreadCount(int count)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_threadCount = count > 0 ? count : 0;
    m_arena = std::make_shared<Arena>(m_threadCount);
}

int EnginePool::threadCount() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_threadCount > 0 ? m_threadCount : tbb::info::default_concurrency();
}

// Returns a shared reference, so an arena replaced by setThreadCount lives until the last loop on
// it ends.
std::shared_ptr<EnginePool::Arena> EnginePool::arena() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_arena;
}

void EnginePool::parallelFor(int count, const std::function<void(int)> &body)
{
    if (count <= 0)
        return;
    const std::shared_ptr<Arena> threads = arena();
    // Indices are taken in order, one at a time (a whole turn or a whole finish
    // each), so the callers' ordering holds and no worker waits for a chunk.
    std::atomic<int> next{0};
    // No more workers than indices: 3 indices on 8 threads start 3 workers.
    const int workers = std::min(count, threads->workers.max_concurrency());
    threads->workers.execute([&] {
        tbb::parallel_for(
            0, workers,
            [&](int) {
                // The atomic increment hands out each index once; a worker ends at its first index
                // past the range.
                for (int i = next++; i < count; i = next++)
                    body(i);
            },
            tbb::simple_partitioner());
    });
}
