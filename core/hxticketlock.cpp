/*
 * Gives each arriving thread a numbered ticket and lets it in when m_serving reaches that number.
 */
#include "hxticketlock.h"

void hxTicketLock::lock()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    // The holder only goes one level deeper; with a new ticket it would wait for itself.
    if (m_depth > 0 && m_owner == self) {
        ++m_depth;
        return;
    }
    const std::uint64_t ticket = m_nextTicket++;
    ++m_waiting;
    m_turnChanged.wait(guard, [&] { return m_serving == ticket; });
    --m_waiting;
    m_owner = self;
    m_depth = 1;
}

void hxTicketLock::unlock()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (--m_depth > 0)
            return;
        m_owner = std::thread::id();
        // After ticket 4 this becomes 5, which admits the holder of ticket 5.
        ++m_serving;
    }
    // Every waiter checks its ticket; only the next one goes on.
    m_turnChanged.notify_all();
}

int hxTicketLock::waiting() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_waiting;
}
