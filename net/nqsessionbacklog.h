#pragma once

#include <QMutex>
#include <QtGlobal>

// The messages a control session has handed to the server that the server has not dealt
// with yet. The session adds each message before it sends it on and stops reading while
// the backlog is full; the server takes each one away as it handles it and tells the
// session to go on once there is room again. Shared by the two threads; thread-safe.
class nqSessionBacklog
{
public:
    // Full at maxMessages messages or maxBytes bytes (limits below 1 count as 1).
    nqSessionBacklog(int maxMessages, qint64 maxBytes);

    // Session side: accounts a message of `bytes` about to be handed on. False, and the
    // session counts as waiting, when the backlog is full; an empty backlog takes one
    // message of any size.
    bool admit(qint64 bytes);
    // Server side: a message of `bytes` has been dealt with. True when the session was
    // waiting and now has room: the caller tells it to read on.
    bool release(qint64 bytes);

    int messages() const;
    qint64 bytes() const;
    // The most messages and bytes the backlog has held at once.
    int peak_messages() const;
    qint64 peak_bytes() const;

private:
    bool full() const;

    const int m_maxMessages;
    const qint64 m_maxBytes;
    mutable QMutex m_mutex;
    int m_messages = 0;
    qint64 m_bytes = 0;
    int m_peakMessages = 0;
    qint64 m_peakBytes = 0;
    bool m_waiting = false;
};
