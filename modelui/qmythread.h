#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

// Runs one long model-library job (a callable without arguments) away from the GUI thread: once
// per start, or again and again with a pause between runs until it is stopped. Stopping is
// cooperative: the thread never interrupts its body; a long body polls isStopped() between its
// steps and returns early. The body must not touch widgets.
class QMyThread : public QThread
{
    Q_OBJECT

public:
    // intervalMs: the pause between two runs of the body in the repeating mode, in milliseconds.
    explicit QMyThread(QObject *parent, qint64 intervalMs);
    // Stops the thread and waits, without a time limit, until its body has returned: a running
    // QThread is never destroyed.
    ~QMyThread() override;

    // Replaces the body; called before the first start. The thread does not own what the body
    // refers to.
    void setTask(std::function<void()> body);
    // true: each start runs the body once; false (default): the body repeats until stopped.
    void setRunOnce(bool runOnce);
    // Sets the stop flag and ends a repeating run's pause at once. Any thread, running or not.
    void stop();
    // The stop flag; the body polls it between its steps. Any thread.
    bool isStopped() const;
    // Clears the stop flag; the owner calls it before start() in the run-once mode, since that
    // mode neither clears nor tests the flag itself.
    void clearStop();
    // For a body that waits for a peer's answer delivered through WaitSingleIn: polls up to n
    // times, 1 ms apart. False as soon as the thread is stopped; true as soon as the answer is
    // in (the answer is then taken); false after the n-th poll without one (at once for n = 0).
    bool waitSignal(quint8 n);

public slots:
    // Delivers (true) or withdraws (false) the answer that waitSignal waits for.
    void WaitSingleIn(bool m_signal);

protected:
    void run() override;

private:
    void runRepeating();

    QMutex m_mutex;
    QWaitCondition m_stopped;
    bool m_runOnce = false;
    std::atomic<bool> m_stop{false};
    // Set by the destructor: a repeating run that has not started yet must not clear its stop.
    bool m_closing = false;
    std::function<void()> m_body;
    std::atomic<bool> m_signalIn{false};
    const qint64 m_intervalMs;
};
