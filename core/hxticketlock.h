#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// A lock that serves the threads waiting for it in the order they asked (QMutex hands off
// unfairly, so one thread can overtake the others again and again). The thread that holds it
// may take it again; every lock() needs its unlock(). Meets BasicLockable, for std::lock_guard.
class hxTicketLock
{
public:
    hxTicketLock() = default;
    hxTicketLock(const hxTicketLock &) = delete;
    hxTicketLock &operator=(const hxTicketLock &) = delete;

    // Waits for the calling thread's turn; returns at once when it holds the lock already.
    void lock();
    // Precondition: the calling thread holds the lock. The last unlock hands it to the next in line.
    void unlock();
    // Threads waiting for their turn now (diagnostics).
    int waiting() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_serving = 0;
    std::thread::id m_owner;
    int m_depth = 0;
    int m_waiting = 0;
};
