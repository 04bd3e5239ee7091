/*
 * Limits log output with one table entry per key: when its last line was let through and how many
 * were refused since. warn builds the key and asks allow, which does its work under the mutex; the
 * log line itself is written after the mutex is released.
 */
#include "hxlogthrottle.h"

#include "hxnetlog.h"

#include <iterator>

namespace {
// Keys kept before quiet ones are forgotten.
constexpr int kKeysBeforePruning = 1024;
} // namespace

hxLogThrottle::hxLogThrottle(int intervalMs)
    : m_intervalMs(intervalMs)
{
    m_clock.start();
}

bool hxLogThrottle::allow(const QString &key, int *heldBack)
{
    QMutexLocker locker(&m_mutex);
    const qint64 now = m_clock.elapsed();
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        if (m_entries.size() >= kKeysBeforePruning)
            forgetQuietKeys(now);
        m_entries.insert(key, Entry{now, 0});
        *heldBack = 0;
        return true;
    }
    // A refusal leaves lastMs alone, so a steady flood still gets a line out per interval. With
    // 1000 ms, calls at 0, 400 and 1000 give true, false and true with *heldBack 1.
    if (m_intervalMs > 0 && now - it->lastMs < m_intervalMs) {
        ++it->heldBack;
        return false;
    }
    *heldBack = it->heldBack;
    *it = Entry{now, 0};
    return true;
}

void hxLogThrottle::warn(const char *tag, const QString &peer, const QString &text)
{
    int heldBack = 0;
    // Per peer and kind of warning, so a repeated one never hides another.
    if (!allow(QLatin1String(tag) + QLatin1Char('|') + peer, &heldBack))
        return;
    const QString line =
        heldBack > 0 ? QStringLiteral("%1 (%2 more about %3 held back)").arg(text).arg(heldBack).arg(peer) : text;
    qCWarning(hxNetLog).noquote() << hxNetEntry(tag, line);
}

void hxLogThrottle::forgetQuietKeys(qint64 nowMs)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = nowMs - it->lastMs >= m_intervalMs ? m_entries.erase(it) : std::next(it);
}
