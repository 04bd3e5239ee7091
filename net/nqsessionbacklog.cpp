/*
 * Counts messages and bytes in flight between two threads under one mutex. A refused admit() sets
 * a waiting flag, and the release() that makes room clears it and returns true.
 */
#include "nqsessionbacklog.h"

#include <QMutexLocker>

#include <algorithm>

nqSessionBacklog::nqSessionBacklog(int maxMessages, qint64 maxBytes)
    : m_maxMessages(std::max(1, maxMessages))
    , m_maxBytes(std::max<qint64>(1, maxBytes))
{
}

bool nqSessionBacklog::admit(qint64 bytes)
{
    QMutexLocker locker(&m_mutex);
    // Fullness is tested before adding, so the byte limit can be passed once: at 99 of 100, a
    // 50-byte message is admitted, making 149.
    if (full()) {
        m_waiting = true;
        return false;
    }
    ++m_messages;
    m_bytes += bytes;
    m_peakMessages = std::max(m_peakMessages, m_messages);
    m_peakBytes = std::max(m_peakBytes, m_bytes);
    return true;
}

bool nqSessionBacklog::release(qint64 bytes)
{
    QMutexLocker locker(&m_mutex);
    m_messages = std::max(0, m_messages - 1);
    m_bytes = std::max<qint64>(0, m_bytes - bytes);
    if (!m_waiting || full())
        return false;
    // Cleared so that one wait brings one wake-up.
    m_waiting = false;
    return true;
}

int nqSessionBacklog::messages() const
{
    QMutexLocker locker(&m_mutex);
    return m_messages;
}

qint64 nqSessionBacklog::bytes() const
{
    QMutexLocker locker(&m_mutex);
    return m_bytes;
}

int nqSessionBacklog::peak_messages() const
{
    QMutexLocker locker(&m_mutex);
    return m_peakMessages;
}

qint64 nqSessionBacklog::peak_bytes() const
{
    QMutexLocker locker(&m_mutex);
    return m_peakBytes;
}

bool nqSessionBacklog::full() const
{
    // Takes no lock: callers already hold the non-recursive mutex.
    return m_messages >= m_maxMessages || m_bytes >= m_maxBytes;
}
