#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread that runs posted jobs one after another, in the order they were posted.
class SerialWorker
{
public:
    using Job = std::function<void()>;

    SerialWorker() = default;
    // stop().
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // Starts the thread; does nothing when it runs. Not after stop().
    void start();
    // Queues a job; false when the worker is not running (not started or stopped).
    bool post(Job job);
    // Drops the jobs that have not begun, waits for the running one to end and ends the
    // thread. Idempotent. Must not be called from a job (it would wait for itself).
    void stop();
    bool isRunning() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_running = false;
    bool m_stopped = false;
    std::thread m_thread;
};
