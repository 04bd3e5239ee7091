#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

// Runs a piece of work on a thread of its own, once per interval, until stopped. The thread
// is a QThread, so per-thread resources (a Qt SQL connection) are released when it ends.
class hxIntervalThread
{
public:
    // intervalMs: the pause between the end of one run and the start of the next (at least 1).
    hxIntervalThread(int intervalMs, std::function<void()> work);
    // Stops the thread first.
    ~hxIntervalThread();
    hxIntervalThread(const hxIntervalThread &) = delete;
    hxIntervalThread &operator=(const hxIntervalThread &) = delete;

    // Starts the thread; the first run comes one interval later. Does nothing when running.
    void start();
    // Wakes the thread from its pause and waits until it has ended; a run in progress finishes first.
    void stop();
    bool isRunning() const;

private:
    void loop();

    int m_intervalMs;
    std::function<void()> m_work;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};
