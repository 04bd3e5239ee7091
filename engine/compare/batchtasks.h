#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

// Work that grows while it runs: tasks of a few priorities, run on the engine
// pool until none is queued or running. Idle workers sleep instead of spinning.
class BatchTasks
{
public:
    // Priorities 0 (runs first) to priorities - 1.
    explicit BatchTasks(int priorities);

    // Queues a task; from any thread, before run or from a running task.
    void add(int priority, std::function<void()> task);

    // Runs every task, also those added meanwhile, on the engine pool; returns
    // when none is left. The first exception a task throws drops the tasks
    // still queued and passes to the caller once every running task has ended.
    void run();

private:
    void work();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::deque<std::function<void()>>> m_queues;
    int m_unfinished = 0; // queued or running
    std::exception_ptr m_failure;
};
