#pragma once

#include <QStringList>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class ModelManager;

// The core-control module's recognition runs, each from the parameter answer until its
// result has been handled. Meanwhile the module reads the model library's entries and the
// work order's model list in place, through the addresses the answer carries: every run holds
// the library's changes, so no entry goes, and the list is assigned only while no run counts.
// A list given meanwhile waits and is assigned when the last run ends. A run without a result
// after the time-out no longer counts (logged), so a lost result cannot hold the library for
// ever. Runs end in the order they began: the module answers each request once, in order.
class DetectionRuns
{
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    // workModels: the list whose address the module reads; it outlives this object. clock:
    // for the time-out; empty: the system's monotonic clock.
    explicit DetectionRuns(QStringList &workModels, Clock clock = {});
    ~DetectionRuns();
    DetectionRuns(const DetectionRuns &) = delete;
    DetectionRuns &operator=(const DetectionRuns &) = delete;

    // The library the runs hold from now on; null detaches it, releasing the holds of the
    // runs that still count (the library must be detached before it goes). GUI thread.
    void setLibrary(ModelManager *library);
    // A run begins: its parameter answer is about to go out. Any thread.
    void begin();
    // The oldest run that counts has been handled; nothing when none counts. True when a
    // waiting list was assigned, so the list's views need refreshing. GUI thread.
    bool end();
    // Runs begun longer than the time-out ago stop counting. True when a waiting list was
    // assigned. GUI thread.
    bool expire();
    // Assigns `models` to the list now when no run counts and returns true; otherwise keeps
    // them for the end of the last run (a later list replaces a waiting one) and returns false.
    // GUI thread.
    bool assign(const QStringList &models);
    // The runs that count.
    int running() const;

private:
    struct Run
    {
        qint64 began = 0;
        bool holds = false;  // holds the library's changes
    };

    // Ends the oldest run; with the lock held.
    void endOldest();
    // Assigns the waiting list when no run counts; with the lock held.
    bool assignWaiting();

    QStringList &m_workModels;
    Clock m_clock;
    mutable std::mutex m_lock;  // guards everything below and every assignment of the list
    ModelManager *m_library = nullptr;
    std::deque<Run> m_runs;
    std::optional<QStringList> m_waiting;
};
