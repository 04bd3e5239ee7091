#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QString>

// Holds back repeated warnings: one line per key (a peer address and a kind) and interval. Lines held
// back are counted, and the count goes out with the next line that is let through, so a
// flood of refused connections costs one line per peer and interval. Thread-safe.
class hxLogThrottle
{
public:
    // intervalMs: the least time between two lines of one key; 0 or less lets every line through.
    explicit hxLogThrottle(int intervalMs);

    // True when a line for key may be written now; *heldBack is then set to the number of
    // lines held back for key since the last one let through.
    bool allow(const QString &key, int *heldBack);

    // Writes a warning of the network classes (tag, line break, text) unless one with this tag
    // for peer was written less than the interval ago; adds how many were held back in between.
    void warn(const char *tag, const QString &peer, const QString &text);

private:
    struct Entry
    {
        qint64 lastMs = 0;
        int heldBack = 0;
    };
    // Forgets keys that have been quiet for an interval, so many peers cannot grow the table.
    void forgetQuietKeys(qint64 nowMs);

    int m_intervalMs;
    QMutex m_mutex;
    QElapsedTimer m_clock;
    QHash<QString, Entry> m_entries;
};
