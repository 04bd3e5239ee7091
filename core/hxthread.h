#pragma once

#include <QThread>

#include <atomic>
#include <functional>

// A thread that calls one work function over and over until it is stopped,
// pausing 3 ms after a call that did work and 10 ms after one that did not.
// The work function runs on the worker thread and must not throw.
class hxThread : public QThread
{
public:
    // work returns true when it did some work; an empty function counts as false.
    explicit hxThread(std::function<bool()> work, QObject *parent = nullptr);
    // A thread without work function: it only sleeps until stopped.
    explicit hxThread(QObject *parent);
    // Stops the thread first when it is still running.
    ~hxThread() override;

    // Starts the loop with the calling thread's priority; does nothing while it runs.
    void startThread();
    // Asks the loop to end and waits for it without a time limit; true when the
    // thread has finished (also when it never ran). It can be started again.
    bool stopThread();

    // Placeholder step for subclasses: sleeps 25 ms and reports no work. The loop does not call it.
    virtual bool workStep();

    // A function the thread calls once on itself at the start of every run, before the first
    // work call; an empty one (the default) is skipped. Set it while the thread is not running.
    void setInitFunction(std::function<void()> init);

protected:
    void run() override;

private:
    static constexpr unsigned long kPauseAfterWorkMs = 3;
    static constexpr unsigned long kPauseAfterIdleMs = 10;
    static constexpr unsigned long kWorkStepSleepMs = 25;

    std::function<bool()> m_work;
    std::function<void()> m_init;
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_started{false};
};
