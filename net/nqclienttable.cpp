/*
 * Keeps two maps, client entries by name and live sessions by id, joined only by the session id
 * stored in each entry. A session does not know its names, so going from a session to its names
 * means scanning the entries. A session must be added before a heartbeat or identify can bind a
 * name to it; removing it releases its names. An entry can outlive its session, so code that
 * follows an entry's id checks the session map too.
 */
#include "nqclienttable.h"

#include "nqconstants.h"
#include "nqpeeraddress.h"

#include <QSet>

#include <limits>

nqClientTable::nqClientTable(const QStringList &knownNames, int nameTakeoverSilenceMs)
    : m_knownNames(knownNames)
    , m_nameTakeoverSilenceMs(nameTakeoverSilenceMs)
{
    for (const QString &name : knownNames) {
        ClientInfo info;
        info.name = name;
        info.state = kClientOffline;
        info.lastTime = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        m_clients.insert(name, info);
    }
}

void nqClientTable::add_session(int sessId, const QHostAddress &peer, qint64 nowMs)
{
    Session session;
    session.peer = nqPlainAddress(peer);
    // The accept count, not the id, tells which session is older, so ids need not rise.
    session.order = ++m_acceptCount;
    // Silence is measured from the accept until the session first sends something.
    session.lastHeardMs = nowMs;
    m_sessions.insert(sessId, session);
}

bool nqClientTable::has_session(int sessId) const
{
    return m_sessions.contains(sessId);
}

QStringList nqClientTable::remove_session(int sessId)
{
    m_sessions.remove(sessId);
    QStringList offline;
    // The scan runs to the end because one session can hold several names.
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->sessId == sessId) {
            it->state = kClientOffline;
            // Id 0 marks the name as free, so the next heartbeat that binds it reports it as
            // connected.
            it->sessId = 0;
            offline.append(it->name);
        }
    }
    return offline;
}

void nqClientTable::forget_sessions()
{
    // Entries may still say online with an old id; recipients() skips them and heartbeat() does
    // not count them as held.
    m_sessions.clear();
}

void nqClientTable::heard_from(int sessId, qint64 nowMs)
{
    // A lookup that does not insert: a late message must not bring a removed session back.
    const auto it = m_sessions.find(sessId);
    if (it != m_sessions.end())
        it->lastHeardMs = nowMs;
}

int nqClientTable::session_count() const
{
    return m_sessions.size();
}

int nqClientTable::sessions_from(const QHostAddress &address) const
{
    const QHostAddress plain = nqPlainAddress(address);
    int count = 0;
    for (const Session &session : m_sessions)
        count += session.peer.isEqual(plain) ? 1 : 0;
    return count;
}

bool nqClientTable::is_bound(int sessId) const
{
    for (const ClientInfo &client : m_clients) {
        if (client.sessId == sessId)
            return true;
    }
    return false;
}

int nqClientTable::oldest_unbound_session(const QHostAddress &peer) const
{
    // Collecting the bound ids first avoids a scan of all names per session. Offline entries add
    // 0, which is no session's id.
    QSet<int> bound;
    for (const ClientInfo &client : m_clients)
        bound.insert(client.sessId);
    const QHostAddress plain = nqPlainAddress(peer);
    int oldest = 0;
    qint64 oldestOrder = std::numeric_limits<qint64>::max();
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it) {
        if (!plain.isNull() && !it->peer.isEqual(plain))
            continue;
        // With accept orders 4, 7 and 9 and the first one bound, the session with order 7 is
        // returned.
        if (!bound.contains(it.key()) && it->order < oldestOrder) {
            oldest = it.key();
            oldestOrder = it->order;
        }
    }
    return oldest;
}

QHostAddress nqClientTable::peer_of(int sessId) const
{
    return m_sessions.value(sessId).peer;
}

bool nqClientTable::may_take_over(const Session &holder, const Session &claimant, qint64 nowMs) const
{
    // The same machine reconnecting (its old link may be half-open), or a holder gone quiet.
    if (!claimant.peer.isNull() && claimant.peer.isEqual(holder.peer, QHostAddress::ConvertV4MappedToIPv4))
        return true;
    // Reaching the limit is enough: with a limit of 1000 and a holder last heard at 5000, a claim
    // at 5999 fails and one at 6000 succeeds.
    return nowMs - holder.lastHeardMs >= m_nameTakeoverSilenceMs;
}

nqClientTable::HeartbeatOutcome nqClientTable::heartbeat(int sessId, const QJsonObject &body, const QDateTime &now,
                                                         qint64 nowMs)
{
    HeartbeatOutcome outcome;
    const QString ip = body.value(QStringLiteral("client_ip")).toString();
    outcome.name = body.value(QLatin1String(nq::kClientNameKey)).toString();
    const QString serverIp = body.value(QStringLiteral("server_ip")).toString();
    const auto selfIt = m_sessions.find(sessId);
    // A heartbeat from a session already removed changes nothing; only the name is returned.
    if (selfIt == m_sessions.end())
        return outcome;
    Session &self = *selfIt;
    auto client = m_clients.find(outcome.name);
    if (client == m_clients.end()) {
        // With known clients configured, only those names bind. A nameless entry would come
        // first in name order and hide the session's real name, so its messages were dropped.
        if (!ip.isEmpty() && !outcome.name.isEmpty() && m_knownNames.isEmpty()) {
            ClientInfo info;
            info.name = outcome.name;
            info.ip = ip;
            info.serverIp = serverIp;
            info.state = kClientOnline;
            info.sessId = sessId;
            info.lastTime = now;
            m_clients.insert(outcome.name, info);
        }
        outcome.warning = QStringLiteral("Unknown client with IP:%1").arg(ip);
        return outcome;
    }
    const auto holder = m_sessions.constFind(client->sessId);
    // A name counts as held only while its session is still in the map, so a stale online entry
    // does not block a new claim.
    const bool heldElsewhere =
        client->state == kClientOnline && client->sessId != sessId && holder != m_sessions.constEnd();
    if (heldElsewhere && !may_take_over(*holder, self, nowMs)) {
        // Heartbeats repeat, so only the session's first refusal yields a warning; later ones
        // return with an empty text.
        if (!self.refusalLogged) {
            self.refusalLogged = true;
            outcome.warning = QStringLiteral("Client %1 is bound to a live session from %2; a heartbeat from %3 "
                                             "cannot take it over")
                                  .arg(outcome.name, holder->peer.toString(), self.peer.toString());
        }
        return outcome;
    }
    // Must be read before the entry is overwritten below. A takeover from an online holder leaves
    // it false, because the name never went offline.
    const bool wasOffline = client->sessId == 0 || client->state == kClientOffline;
    // This assignment is the whole takeover: the old session stays in the map without the name,
    // and removing it later does not take the name offline.
    client->sessId = sessId;
    client->ip = ip;
    client->serverIp = serverIp;
    client->lastTime = now;
    client->state = kClientOnline;
    outcome.connected = wasOffline;
    return outcome;
}

// Stricter than heartbeat(): neither a silent holder nor a matching address lets identify take a
// name that is online elsewhere.
nqClientTable::IdentifyOutcome nqClientTable::identify(int sessId, const QString &name, const QDateTime &now)
{
    const auto client = m_clients.find(name);
    // Bound here means only that the message may go on; no entry is created or changed.
    if (client == m_clients.end() || !m_sessions.contains(sessId))
        return IdentifyOutcome::Bound;
    if (client->state == kClientOnline && client->sessId != sessId)
        return IdentifyOutcome::Refused;
    client->sessId = sessId;
    client->lastTime = now;
    client->state = kClientOnline;
    return IdentifyOutcome::Bound;
}

QString nqClientTable::client_of(int sessId) const
{
    // The map is sorted by name, so the first match is the first in name order.
    for (const ClientInfo &client : m_clients) {
        if (client.sessId == sessId)
            return client.name;
    }
    return QString();
}

QList<int> nqClientTable::recipients(const QString &client) const
{
    QList<int> targets;
    if (client == QLatin1String("*")) {
        // With A and C bound to session 5 and B to session 7, the result is 5, 7. Offline entries
        // carry id 0 and fail the session check.
        QSet<int> seen;
        for (const ClientInfo &info : m_clients) {
            // One copy per session, even when it is bound under several names.
            if (m_sessions.contains(info.sessId) && !seen.contains(info.sessId)) {
                seen.insert(info.sessId);
                targets.append(info.sessId);
            }
        }
        return targets;
    }
    const auto it = m_clients.constFind(client);
    if (it != m_clients.cend() && it->state == kClientOnline && m_sessions.contains(it->sessId))
        targets.append(it->sessId);
    return targets;
}
