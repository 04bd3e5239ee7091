#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs jobs one at a time, in the order they were posted, on a thread of its own.
// The destructor drops the jobs still waiting, lets the running one finish and joins
// the thread: once it has returned, no job runs any more.
class hxJobWorker
{
public:
    using Job = std::function<void()>;

    hxJobWorker();
    ~hxJobWorker();
    hxJobWorker(const hxJobWorker &) = delete;
    hxJobWorker &operator=(const hxJobWorker &) = delete;

    // Queues a job; from any thread. A job that throws a std::exception is logged.
    void post(Job job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread; // last, so it starts once the members above exist
};
