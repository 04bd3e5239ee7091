#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One entry of the client table.
struct ClientInfo
{
    QString name;        // the table key
    QString ip;          // the address the client reports ("client_ip"); kept as text only
    QString serverIp;    // the station's address as the client reports it ("server_ip")
    int state = 0;       // nqClientTable::kClientOnline or kClientOffline
    int sessId = 0;      // the control session the name is bound to; 0 none
    QDateTime lastTime;  // last heartbeat or identify; time_t 0 for a pre-entered client
};

// The message server's client table and its binding rules, without sockets or threads: which
// control session each client name is bound to, what a heartbeat or an identify changes, who
// receives a message, and which sessions a peer address holds. Not thread-safe: the server
// guards it with its table lock. Times are milliseconds of the caller's monotonic clock.
class nqClientTable
{
public:
    static constexpr int kClientOnline = 3;
    static constexpr int kClientOffline = 0;

    // knownNames: entered offline; when not empty, only these names can bind.
    // nameTakeoverSilenceMs: a name held by a session that has been silent this long may
    // be taken by a heartbeat from another address.
    nqClientTable(const QStringList &knownNames, int nameTakeoverSilenceMs);

    // A control session from peer (IPv4-mapped addresses folded to IPv4) accepted at nowMs.
    void add_session(int sessId, const QHostAddress &peer, qint64 nowMs);
    bool has_session(int sessId) const;
    // Takes the session out; every name bound to it goes offline. Returns those names.
    QStringList remove_session(int sessId);
    // Forgets every session, leaving the client entries as they are (the server has ended).
    void forget_sessions();
    // The session has sent something.
    void heard_from(int sessId, qint64 nowMs);
    int session_count() const;
    // Live sessions whose peer is address.
    int sessions_from(const QHostAddress &address) const;
    // Whether a client name is bound to the session.
    bool is_bound(int sessId) const;
    // The session accepted first among those no name is bound to, of peer only when it is
    // not null; 0 when there is none.
    int oldest_unbound_session(const QHostAddress &peer = QHostAddress()) const;
    // The session's peer; null for an unknown session.
    QHostAddress peer_of(int sessId) const;

    // What a heartbeat changed.
    struct HeartbeatOutcome
    {
        QString name;
        bool connected = false;   // the name came online: signal_client_connected
        QString warning;          // a line for the log, empty for none
    };
    // Binds "client_name" to the session (see the server's rules) and records the addresses.
    HeartbeatOutcome heartbeat(int sessId, const QJsonObject &body, const QDateTime &now, qint64 nowMs);

    enum class IdentifyOutcome {
        Bound,     // the name is bound to the session (or it is unknown); the message goes on
        Refused,   // the name is online on another session: the caller closes this one
    };
    IdentifyOutcome identify(int sessId, const QString &name, const QDateTime &now);

    // The first name, in name order, bound to the session; empty when none is.
    QString client_of(int sessId) const;
    // The live sessions a message to client goes to: the one bound to an online name, or
    // for "*" every live session bound to any name, each once, in name order of its first name.
    QList<int> recipients(const QString &client) const;
    const QMap<QString, ClientInfo> &clients() const { return m_clients; }

private:
    struct Session
    {
        QHostAddress peer;
        qint64 order = 0;            // accept order
        qint64 lastHeardMs = 0;
        bool refusalLogged = false;  // a refused name takeover has been logged for it
    };

    bool may_take_over(const Session &holder, const Session &claimant, qint64 nowMs) const;

    QStringList m_knownNames;
    int m_nameTakeoverSilenceMs;
    QMap<QString, ClientInfo> m_clients;
    QMap<int, Session> m_sessions;
    qint64 m_acceptCount = 0;
};
