#pragma once

#include "nq_protocol_message.h"
#include "nqclienttable.h"
#include "tcpserverparam.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QSsl>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <memory>

class QThread;
class hxLogThrottle;
class hxUnsentBudget;
class nqClientSession;
class nqSessionBacklog;
class tcpClientRecv;
class tcpServerSend;

// The listening side of the message server: accepts control connections (each a session
// on a thread of its own), keeps the client table, handles the keys "heartbeat", "identify"
// and "request_data_sending", hands every other message to the application with its
// client's name, and sends messages to one client or to all. Owns the data-transfer workers.
// Lives on the thread that creates it; send_message may be called from any thread.
//
// No peer can hold the server: a session that has not bound within the bind time-out is
// closed; one address holds at most maxConnectionsPerPeer connections, and a newcomer over
// that share closes the address's own oldest unbound session (it is refused only when all
// of them are bound); when the table is full the oldest unbound session makes room for a new
// connection; and when the sessions' unsent bytes together pass totalMaxUnsentBytes the
// session holding the most is dropped. Warnings about a peer are written at most once per
// peerWarningIntervalMs, with a count of those held back.
class NQTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr int kClientOnline = nqClientTable::kClientOnline;
    static constexpr int kClientOffline = nqClientTable::kClientOffline;

    // What a live session holds or has held of its peer's input (tests and diagnostics).
    struct SessionStats
    {
        int undeliveredMessages = 0;     // handed to this server, not yet dealt with
        qint64 undeliveredBytes = 0;
        int peakUndeliveredMessages = 0;
        qint64 peakUndeliveredBytes = 0;
        qint64 peakHeldInputBytes = 0;   // in the session: Qt's read buffer and the unfinished package
    };

    // Enters the known clients offline, loads the TLS files when param.useSsl is set and
    // starts the ten data-transfer workers.
    explicit NQTcpServer(const TcpServerParam &param, QObject *parent = nullptr);
    ~NQTcpServer() override;

    // Starts listening. False when listening fails (serverError() tells why) or when TLS was
    // asked for and the certificate or key is unusable; its caller reports it.
    bool server_begin(const QHostAddress &address, quint16 port);
    // Why the last server_begin failed.
    QString last_error() const { return m_lastError; }
    // Closes every session and the listener and stops the data-transfer workers; client
    // entries are kept and no signal is emitted. The server cannot take data transfers afterwards.
    void server_end();

    // Sends message to the client named client, or to every bound client for "*" (one copy
    // per session). The message is packed once and its bytes are shared by every recipient,
    // so the caller's cost grows with the number of recipients only by one queued call each.
    // Unknown, offline and unbound names are skipped silently. Any thread.
    void send_message(const QString &client, NQ_PROTOCOL_MESSAGE &message);

    // A copy of the client table (tests and diagnostics).
    QMap<QString, ClientInfo> clients_snapshot() const;
    // Number of live control sessions.
    int session_count() const;
    // The counters of a live session; all zero for an unknown id.
    SessionStats session_stats(int sessId) const;

signals:
    void signal_client_connected(QString client);
    void signal_client_disconnected(QString client);
    void signal_message_received(QString client, QSharedPointer<NQ_PROTOCOL_MESSAGE> message);
    void signal_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> announcement);
    void signal_data_recv_completed(QString client, QSharedPointer<NQ_PROTOCOL_MESSAGE> request,
                                    QSharedPointer<QByteArray> data);
    // Reaches every control session; only the session with that id writes the bytes.
    // send_message posts to its recipients directly instead.
    void signal_send_package(int sessId, QSharedPointer<QByteArray> package);
    // Starts a send transfer on the send worker of that id, listening from port upwards.
    // Nothing in the station emits it.
    void signal_data_session_start(qlonglong sendWorkerId, ushort port, bool is_send);
    void signal_session_start(QString recvWorker, QString ip_addr, quint16 port);

public slots:
    void on_listen_successful(QSharedPointer<NQ_PROTOCOL_MESSAGE> announcement);
    void on_msg_received(int sessId, QSharedPointer<NQ_PROTOCOL_MESSAGE> message);
    void on_disconnected(int sessId);
    void on_data_session_closed(qlonglong sessID);
    // A received block reported as strClient's: signal_data_recv_completed with a message whose
    // body is a copy of json (empty without one). Nothing is connected to it.
    void on_data_recv_completed(QString strClient, QSharedPointer<QByteArray> data, QSharedPointer<QJsonObject> json);
    void on_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> msg_ptr);
    void on_data_recv_completed_client(QString uuid, QSharedPointer<QByteArray> data,
                                       QSharedPointer<QJsonObject> json);
    void on_data_recv_close(QString uuid);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // The running objects of one live control session.
    struct SessionEntry
    {
        QThread *thread = nullptr;
        nqClientSession *session = nullptr;
        std::shared_ptr<nqSessionBacklog> backlog;
    };

    void make_workers();
    void stop_workers();
    bool load_tls();
    int next_session_id();
    // Makes room for a connection from peer when it holds its share (its own oldest unbound
    // session goes) or the table is full (the oldest unbound one goes): *evicted gets that
    // session and *why the line to log. False, with *why the refusal, when no unbound session
    // can make room.
    bool admit_connection(const QHostAddress &peer, SessionEntry *evicted, QString *why);
    nqClientSession *make_session(qintptr descriptor, int sessId, const QHostAddress &peer,
                                  const std::shared_ptr<nqSessionBacklog> &backlog);
    // Closes the session when no client name has been bound to it by now.
    void close_if_unbound(int sessId);
    // Drops the session the budget of unsent bytes chose, with one line.
    void drop_over_budget(int victimId, qint64 heldBytes, qint64 totalBytes);
    void handle_heartbeat(int sessId, const QJsonObject &body);
    // False when the identify was refused and the session closed.
    bool handle_identify(int sessId, const QJsonObject &body);
    void handle_data_request(int sessId, const QJsonObject &body);
    void deliver(int sessId, const QSharedPointer<NQ_PROTOCOL_MESSAGE> &message);
    // Takes the session out of both tables; needs m_tableLock held. *offline gets the names
    // that went offline.
    SessionEntry take_session_locked(int sessId, QStringList *offline);
    // Cuts a taken session off so it reports nothing more, and stops its thread.
    void close_session(const SessionEntry &entry);
    void set_recv_busy(const QString &name, bool busy);
    void set_send_busy(int id, bool busy);
    void clear_send_busy();

    TcpServerParam m_param;
    nqClientTable m_table;
    QMap<int, SessionEntry> m_sessions;
    int m_lastSessionId = 0;
    QString m_lastError;
    QElapsedTimer m_clock;
    std::shared_ptr<hxLogThrottle> m_warnings;
    std::shared_ptr<hxUnsentBudget> m_unsent;
    bool m_sslReady = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QSsl::SslProtocol m_protocol = QSsl::TlsV1_2OrLater;
    mutable QMutex m_tableLock;   // guards m_sessions and m_table
    QMutex m_workerLock;          // guards the send workers' busy flags
    QMap<int, QPair<bool, tcpServerSend *>> m_sendWorkers;
    QMap<int, QThread *> m_sendThreads;
    QMap<QString, QPair<bool, tcpClientRecv *>> m_recvWorkers;
    QMap<QString, QThread *> m_recvThreads;
    QMap<QString, QString> m_recvClients;   // receive worker → client name of its transfer
};
