#pragma once

#include <functional>
#include <memory>
#include <mutex>

// The engine's own worker threads for batched recognition. One loop runs at a
// time per calling thread, and callers on different threads share the workers.
// OpenCV's pool is not used for this: its process-wide nesting flag runs a
// second concurrent loop serially on its caller's thread.
class EnginePool
{
public:
    // The process's one pool.
    static EnginePool &instance();

    // The threads a loop may run on, the calling thread included; 0 (the
    // default) means one per processor the process may run on. A loop that runs
    // meanwhile finishes on the threads it started with.
    void setThreadCount(int count);
    int threadCount() const;

    // body(i) for every i in [0, count), spread over the pool; returns when all
    // have run. An exception thrown by a body passes to the caller once the
    // loop has stopped.
    void parallelFor(int count, const std::function<void(int)> &body);

private:
    struct Arena; // the worker threads of one thread count

    EnginePool();
    std::shared_ptr<Arena> arena() const;

    mutable std::mutex m_lock;
    std::shared_ptr<Arena> m_arena;
    int m_threadCount = 0;
};
