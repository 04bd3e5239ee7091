#pragma once

#include "nq_protocol_message.h"
#include "nqconstants.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <functional>

// Cuts a received byte stream into messages, package by package, whatever the pieces the
// stream arrives in. Used on one thread only (its session's).
//
// A body that is not JSON under a valid header is skipped by exactly its length and the
// stream goes on. Bad marks or a body length outside 1..maxBodyBytes mean the stream is
// out of step: nothing more can be read from it, and the owner should close the connection.
class PackageParser
{
public:
    enum State { ExpectHeader = 0, ExpectBody = 1, PackageDone = 2 };

    // maxBodyBytes: the largest body accepted, bytes; values outside 1..104857600 mean 104857600.
    explicit PackageParser(int maxBodyBytes = nq::kProtocolMaxBodyBytes);

    // The largest body accepted from the next header on; values outside 1..104857600 mean 104857600.
    void set_max_body_bytes(int maxBodyBytes);
    // Called with every message as it is queued, before the next header of the same chunk is
    // judged, so the owner can change the body limit for what follows at once.
    void set_queued_observer(std::function<void(const NQ_PROTOCOL_MESSAGE &)> observer);

    // Back to expecting a header with an empty buffer; clears the out-of-step mark.
    // Queued messages stay queued.
    void reset();

    // Adds a chunk of received bytes and queues every complete message in it, in order.
    // Returns false for an empty chunk (nothing changes) and when the stream is out of
    // step: then the buffered bytes are dropped, later chunks are refused until reset(), and
    // error_text() says why. Messages queued before the fault stay queued. True otherwise,
    // also when a body that is not JSON was skipped.
    bool parse_package(const QByteArray &chunk);

    bool empty() const { return m_queue.isEmpty(); }
    // The oldest queued message; precondition: !empty().
    QSharedPointer<NQ_PROTOCOL_MESSAGE> front() const { return m_queue.front(); }
    // Removes the oldest queued message; precondition: !empty().
    void pop_front() { m_queue.pop_front(); }
    int queued() const { return m_queue.size(); }

    bool out_of_step() const { return m_outOfStep; }
    QString error_text() const { return m_errorText; }
    // Bodies skipped because they were not JSON, since construction.
    int skipped_bodies() const { return m_skippedBodies; }

    State state() const { return m_state; }
    // Bytes received but not yet consumed: at most one incomplete package.
    int buffered_bytes() const { return m_buffer.size(); }
    int max_body_bytes() const { return m_maxBodyBytes; }

private:
    // Reads a header at offset; false (and out of step) when it is bad.
    bool read_header(int offset);
    void mark_out_of_step(const QString &why);

    NQ_PROTOCOL_MESSAGE m_current;
    QList<QSharedPointer<NQ_PROTOCOL_MESSAGE>> m_queue;
    QByteArray m_buffer;
    State m_state = ExpectHeader;
    int m_maxBodyBytes;
    bool m_outOfStep = false;
    QString m_errorText;
    int m_skippedBodies = 0;
    std::function<void(const NQ_PROTOCOL_MESSAGE &)> m_queuedObserver;
};
