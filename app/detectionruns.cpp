/*
 * Counts recognition runs in a queue and delays changes to the shared model list until the queue
 * is empty. begin() appends a run, while end() and expire() remove from the front; both then try
 * to hand over a waiting list. One mutex covers the queue, the library pointer and the list's
 * assignment.
 */
#include "detectionruns.h"

#include "appconstants.h"
#include "hxapplog.h"
#include "modelmanager.h"

#include <chrono>

namespace {

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

DetectionRuns::DetectionRuns(QStringList &workModels, Clock clock)
    : m_workModels(workModels)
    , m_clock(clock ? std::move(clock) : Clock(monotonicMs))
{
}

DetectionRuns::~DetectionRuns() = default;

void DetectionRuns::setLibrary(ModelManager *library)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The holds are given back to the old library before the pointer changes. The runs stay queued
    // with holds cleared, so ending them later releases nothing on the new library.
    for (Run &run : m_runs) {
        if (run.holds)
            m_library->releaseChanges();
        run.holds = false;
    }
    m_library = library;
}

void DetectionRuns::begin()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Whether this run took a hold is recorded with it, which keeps each release matched to one
    // hold.
    m_runs.push_back({m_clock(), m_library != nullptr});
    if (m_library)
        m_library->holdChanges();
}

bool DetectionRuns::end()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // No list can be waiting here: whatever empties the queue assigns it at once, and so does
    // assign() on an empty queue.
    if (m_runs.empty())
        return false;
    endOldest();
    return assignWaiting();
}

bool DetectionRuns::expire()
{
    std::lock_guard<std::mutex> lock(m_lock);
    const qint64 now = m_clock();
    // The front is the oldest, so the loop can stop at the first run still in time. A run begun at
    // 5000 counts at 15000 and expires from 15001.
    while (!m_runs.empty() && now - m_runs.front().began > App::kRunAnswerTimeoutMs) {
        qCWarning(hxAppLog, "a recognition run got no result within %d ms: it no longer holds the model library",
                  App::kRunAnswerTimeoutMs);
        endOldest();
    }
    return assignWaiting();
}

bool DetectionRuns::assign(const QStringList &models)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_waiting = models;
    return assignWaiting();
}

int DetectionRuns::running() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_runs.size());
}

void DetectionRuns::endOldest()
{
    if (m_runs.front().holds)
        m_library->releaseChanges();
    m_runs.pop_front();
}

bool DetectionRuns::assignWaiting()
{
    if (!m_runs.empty() || !m_waiting)
        return false;
    // Assigned into the existing object, so the list's address stays the same.
    m_workModels = *m_waiting;
    m_waiting.reset();
    return true;
}
