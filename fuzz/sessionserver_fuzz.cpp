// Fuzz target of the message server's handler layer without sockets: the input is a script
// of operations on a few control sessions (connect, disconnect, raw bytes, framed heartbeats,
// identifies and commands, time passing, the server catching up). Each session's bytes go
// through its session input (parser, body limit, backlog) and every message it hands on
// through the client table's rules, as the server does. After every step the table and the
// sessions must be consistent.
#include "nq_protocol_message.h"
#include "nqclienttable.h"
#include "nqconstants.h"
#include "nqsessionbacklog.h"
#include "nqsessioninput.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace {

constexpr int kSessions = 4;
// The limits are low enough for a short script to reach them.
constexpr int kUnboundMaxBody = 64;
constexpr int kMaxBody = 4096;
constexpr int kBacklogMessages = 3;
constexpr qint64 kBacklogBytes = 512;
const QStringList kNames = {"a", "b", "c"};

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Reads the script byte by byte; zeros once it is used up.
class Script
{
public:
    Script(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool done() const { return m_at >= m_size; }
    // The zeros let an operation cut off by the end of the input still finish, with the same
    // result on each run.
    int next() { return m_at < m_size ? m_data[m_at++] : 0; }
    QByteArray bytes(int count)
    {
        // Takes what is left when the script is shorter than asked: 10 wanted with 4 left gives 4,
        // so m_at stops at m_size.
        const size_t n = std::min(size_t(count), m_size - std::min(m_at, m_size));
        const QByteArray taken(reinterpret_cast<const char *>(m_data + m_at), int(n));
        m_at += n;
        return taken;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The backlog is shared with the session's input: messages handed on count in it until handle()
// releases them.
struct Session
{
    std::shared_ptr<nqSessionBacklog> backlog;
    std::unique_ptr<nqSessionInput> input;
    QList<QSharedPointer<NQ_PROTOCOL_MESSAGE>> handedOn;   // queued at the server, not yet handled
};

class Harness
{
public:
    Harness(const QStringList &known) : m_table(known, 1000) {}

    // An id already connected is left as it is. Peers fold onto three addresses, so sessions can
    // share one: peers 0 and 3 get the same.
    void connect(int id, int peer)
    {
        if (m_sessions.count(id))
            return;
        Session session;
        session.backlog = std::make_shared<nqSessionBacklog>(kBacklogMessages, kBacklogBytes);
        session.input = std::make_unique<nqSessionInput>(kUnboundMaxBody, kMaxBody, session.backlog);
        m_sessions[id] = std::move(session);
        m_table.add_session(id, QHostAddress(QStringLiteral("10.0.0.%1").arg(1 + peer % 3)), m_nowMs);
    }

    // Ends the session on both sides, since checkConsistent() compares their counts. Messages
    // handed on but not handled go with it.
    void disconnect(int id)
    {
        m_sessions.erase(id);
        m_table.remove_session(id);
    }

    void feed(int id, const QByteArray &bytes)
    {
        const auto it = m_sessions.find(id);
        if (it == m_sessions.end())
            return;
        Session &session = it->second;
        session.input->feed(bytes);
        while (const QSharedPointer<NQ_PROTOCOL_MESSAGE> message = session.input->take())
            session.handedOn.append(message);
        // This has to come last, because disconnect() destroys the object `session` refers to.
        if (session.input->parser().out_of_step())
            disconnect(id);
    }

    // The server's thread handles what one session handed on, as on_msg_received does.
    void handle(int id)
    {
        const auto it = m_sessions.find(id);
        if (it == m_sessions.end())
            return;
        // The list is emptied first because feed() below can append to it; those messages wait for
        // the next handle().
        const QList<QSharedPointer<NQ_PROTOCOL_MESSAGE>> messages = std::exchange(it->second.handedOn, {});
        for (const QSharedPointer<NQ_PROTOCOL_MESSAGE> &message : messages) {
            // The feed() at the end of an earlier round may have disconnected the session, so it
            // is looked up again each time and `it` is not used any more.
            if (!m_sessions.count(id))
                return;
            // Gives back the room this message took in the backlog; the result tells whether the
            // input should go on.
            const bool drained = m_sessions[id].backlog->release(nqSessionInput::message_bytes(*message));
            m_table.heard_from(id, m_nowMs);
            const QJsonObject &body = message->body;
            if (body.contains(QLatin1String("heartbeat"))) {
                m_table.heartbeat(id, body, QDateTime::fromMSecsSinceEpoch(m_nowMs), m_nowMs);
            } else if (body.contains(QLatin1String("identify"))) {
                const QString name = body.value(QLatin1String("identify")).toString();
                if (m_table.identify(id, name, QDateTime::fromMSecsSinceEpoch(m_nowMs))
                    == nqClientTable::IdentifyOutcome::Refused) {
                    disconnect(id);
                    // The remaining messages belong to a session that is gone, so they are
                    // dropped.
                    return;
                }
            }
            // The server then delivers it under the name the session is known by, if any.
            check(m_table.client_of(id).isEmpty() != m_table.is_bound(id));
            // No new bytes: the call lets the input go on with what it held back while the backlog
            // was full, and collects the messages that result.
            if (drained)
                feed(id, QByteArray());
        }
    }

    // Time moves only by the script, starting at 0, so an input replays the same way.
    void pass(int ms) { m_nowMs += ms; }

    void checkConsistent() const
    {
        check(m_table.session_count() == int(m_sessions.size()));
        for (const ClientInfo &client : m_table.clients()) {
            if (client.state == nqClientTable::kClientOnline)
                check(m_table.has_session(client.sessId));
        }
        // A broadcast must reach only live sessions, and none of them twice.
        QSet<int> seen;
        for (int id : m_table.recipients(QStringLiteral("*"))) {
            check(m_sessions.count(id) == 1 && !seen.contains(id));
            seen.insert(id);
        }
        // connect() uses just these three addresses, so their counts must add up to all sessions.
        int fromPeers = 0;
        for (int peer = 1; peer <= 3; ++peer)
            fromPeers += m_table.sessions_from(QHostAddress(QStringLiteral("10.0.0.%1").arg(peer)));
        check(fromPeers == m_table.session_count());
        // 0 stands for no unbound session; it cannot clash with a real one because the script's
        // ids start at 1.
        const int oldest = m_table.oldest_unbound_session();
        check(oldest == 0 || (m_table.has_session(oldest) && !m_table.is_bound(oldest)));
        for (const auto &[id, session] : m_sessions) {
            check(session.backlog->messages() <= kBacklogMessages);
            // Between steps each message handed on is still unhandled, so both counts agree; a
            // release missed or made twice would show here.
            check(session.backlog->messages() == session.handedOn.size());
            // The body limit is 64 until the input lifts it and 4096 afterwards. The parser may
            // hold at most one header and one body of that size.
            const int limit = session.input->body_limit_lifted() ? kMaxBody : kUnboundMaxBody;
            check(session.input->parser().max_body_bytes() == limit);
            check(session.input->parser().buffered_bytes() <= nq::kHeaderBytes + limit);
        }
    }

private:
    nqClientTable m_table;
    std::map<int, Session> m_sessions;
    qint64 m_nowMs = 0;
};

QByteArray frame(const QJsonObject &body)
{
    NQ_PROTOCOL_MESSAGE message;
    message.body = body;
    return *make_package(message);
}

QByteArray scriptedFrame(Script &script)
{
    const QString name = kNames.value(script.next() % (kNames.size() + 1));   // past the end: ""
    switch (script.next() % 4) {
    case 0:
        return frame({{"heartbeat", 1}, {"client_name", name}, {"client_ip", script.next() % 2 ? "10.0.0.1" : ""}});
    case 1:
        return frame({{"identify", name}});
    case 2:
        // The padding runs up to 510 characters: enough to pass the limit of 64 for an unbound
        // session, yet well within 4096.
        return frame({{"cmd", "trigerCam"}, {"pad", QString(script.next() * 2, QLatin1Char('p'))}});
    default:
        // Neither a heartbeat nor an identify, so handle() takes it through without either branch.
        // Braced lists evaluate left to right, so the port byte is read before the size byte.
        return frame({{"request_data_sending", 1}, {"server_port", script.next()}, {"data_size", script.next()}});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Script script(data, size);
    // An odd first byte makes "a" and "b" known to the table, an even one leaves the list empty;
    // "c" is not known in either case.
    Harness harness(script.next() % 2 ? kNames.mid(0, 2) : QStringList());
    while (!script.done()) {
        // One byte picks both session and operation: 35 gives id 1 + 2 = 3 and operation 35 % 6 =
        // 5, which handles session 3. Every round uses at least this byte, so the loop ends.
        const int op = script.next();
        const int id = 1 + (op >> 4) % kSessions;
        switch (op % 6) {
        case 0:
            harness.connect(id, script.next());
            break;
        case 1:
            harness.disconnect(id);
            break;
        case 2:
            // One byte gives the length, and that many raw bytes follow.
            harness.feed(id, script.bytes(script.next()));
            break;
        case 3:
            harness.feed(id, scriptedFrame(script));
            break;
        case 4:
            // Up to 255 * 20 = 5100 ms pass in one step.
            harness.pass(script.next() * 20);
            break;
        default:
            harness.handle(id);
            break;
        }
        harness.checkConsistent();
    }
    return 0;
}
