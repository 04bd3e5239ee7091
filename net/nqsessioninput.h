#pragma once

#include "nq_protocol_message.h"
#include "packageparser.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSharedPointer>

#include <memory>

class nqSessionBacklog;

// The inbound half of a control session without its socket: cuts received bytes into
// messages, accepts only small bodies until a heartbeat or identify names a client, and
// hands messages on only while the session's backlog has room. Used on one thread only.
class nqSessionInput
{
public:
    // unboundMaxBodyBytes: the largest body before binding; maxBodyBytes: the largest after.
    nqSessionInput(int unboundMaxBodyBytes, int maxBodyBytes, std::shared_ptr<nqSessionBacklog> backlog);

    // Adds received bytes. False when the stream is out of step (see PackageParser) or the
    // chunk is empty.
    bool feed(const QByteArray &chunk);
    // The next message to hand on, already counted in the backlog; null when none is parsed
    // or the backlog is full (has_parsed() then stays true until the server makes room).
    QSharedPointer<NQ_PROTOCOL_MESSAGE> take();
    // Messages are parsed and wait to be handed on: read nothing more before they are.
    bool has_parsed() const;
    // A heartbeat or identify naming a client has arrived: the full body limit applies. The
    // server decides the binding itself; a session that does not bind is closed by it.
    bool body_limit_lifted() const;
    const PackageParser &parser() const;

    // What a message counts in a backlog: its header and body bytes.
    static qint64 message_bytes(const NQ_PROTOCOL_MESSAGE &message);
    // Whether a body is a heartbeat or identify that names a client, as the server binds them.
    static bool names_a_client(const QJsonObject &body);

private:
    PackageParser m_parser;
    int m_maxBodyBytes;
    std::shared_ptr<nqSessionBacklog> m_backlog;
    bool m_bodyLimitLifted = false;
};
