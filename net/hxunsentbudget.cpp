/*
 * Tracks unsent bytes per connection and, when their sum passes the limit, names the largest
 * holder in the returned Overrun.
 */
#include "hxunsentbudget.h"

#include <algorithm>

hxUnsentBudget::hxUnsentBudget(qint64 maxTotalBytes)
    : m_maxTotalBytes(std::max<qint64>(maxTotalBytes, 1))
{
}

hxUnsentBudget::Overrun hxUnsentBudget::report(quint64 connection, qint64 bytes)
{
    QMutexLocker locker(&m_mutex);
    // A chosen connection is no longer counted, so its later reports are ignored until forget.
    if (m_chosen.contains(connection))
        return {};
    qint64 &held = m_held[connection];
    // Reports are absolute, so just the change is added. With a limit of 100, A at 60 and B going
    // from 30 to 50 make 110: A is chosen and 50 remain.
    m_totalBytes += bytes - held;
    held = bytes;
    if (m_totalBytes <= m_maxTotalBytes)
        return {};
    // Only over the budget: a walk over at most a few hundred connections.
    auto largest = m_held.begin();
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        if (it.value() > largest.value())
            largest = it;
    }
    const Overrun overrun{largest.key(), largest.value(), m_totalBytes};
    m_totalBytes -= largest.value();
    m_chosen.insert(largest.key());
    m_held.erase(largest);
    return overrun;
}

void hxUnsentBudget::forget(quint64 connection)
{
    QMutexLocker locker(&m_mutex);
    // take gives 0 for a connection not in the table, such as one already chosen, so nothing is
    // subtracted twice.
    m_totalBytes -= m_held.take(connection);
    m_chosen.remove(connection);
}

qint64 hxUnsentBudget::total_bytes() const
{
    QMutexLocker locker(&m_mutex);
    return m_totalBytes;
}
