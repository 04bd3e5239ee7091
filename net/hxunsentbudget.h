#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QtGlobal>

// What the connections of one server hold written but not yet sent, against one budget over
// all of them: each connection's own cap still lets many slow readers hold the station's
// memory together. When a report takes the total over the budget, the connection that holds
// the most is chosen to be dropped; from then on its bytes no longer count (they go when it
// is closed). Thread-safe: connections report from their own threads.
class hxUnsentBudget
{
public:
    // A connection chosen to be dropped; connection 0 when none is.
    struct Overrun
    {
        quint64 connection = 0;
        qint64 heldBytes = 0;    // what it holds unsent
        qint64 totalBytes = 0;   // over all connections, it included, when it was chosen
    };

    // maxTotalBytes: the budget; below 1 counts as 1.
    explicit hxUnsentBudget(qint64 maxTotalBytes);

    // The connection (any id but 0) holds `bytes` unsent now. When that takes the total over
    // the budget, returns the connection holding the most, which may be this one; each
    // connection is chosen once. A chosen connection's later reports are ignored.
    Overrun report(quint64 connection, qint64 bytes);
    // The connection is gone: its bytes no longer count and its id may be used again.
    void forget(quint64 connection);

    qint64 total_bytes() const;
    qint64 max_total_bytes() const { return m_maxTotalBytes; }

private:
    const qint64 m_maxTotalBytes;
    mutable QMutex m_mutex;
    QHash<quint64, qint64> m_held;
    QSet<quint64> m_chosen;
    qint64 m_totalBytes = 0;
};
