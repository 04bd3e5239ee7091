#pragma once

#include "nq_protocol_message.h"
#include "tcpserverparam.h"

#include <QDateTime>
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

class QThread;
class nqClientSession;
class tcpClientRecv;
class tcpServerSend;

// One entry of the client table.
struct ClientInfo
{
    QString name;        // the table key
    QString ip;          // the address the client reports ("client_ip"); kept as text only
    QString serverIp;    // the station's address as the client reports it ("server_ip")
    int state = 0;       // kClientOnline or kClientOffline
    int sessId = 0;      // the control session the name is bound to; 0 none
    QDateTime lastTime;  // last heartbeat or identify; time_t 0 for a pre-entered client
};

// The listening side of the message server: accepts control connections (each a session
// on a thread of its own), keeps the client table, handles the keys "heartbeat", "identify"
// and "request_data_sending", hands every other message to the application with its
// client's name, and sends messages to one client or to all. Owns the data-transfer workers.
// Lives on the thread that creates it; send_message may be called from any thread.
class NQTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr int kClientOnline = 3;
    static constexpr int kClientOffline = 0;

    // Enters the known clients offline, loads the TLS files when param.useSsl is set and
    // starts the ten data-transfer workers.
    explicit NQTcpServer(const TcpServerParam &param, QObject *parent = nullptr);
    ~NQTcpServer() override;

    // Starts listening. False, with a warning, when listening fails or when TLS was asked
    // for and the certificate or key is unusable.
    bool server_begin(const QHostAddress &address, quint16 port);
    // Why the last server_begin failed.
    QString last_error() const { return m_lastError; }
    // Closes every session and the listener and stops the data-transfer workers; client
    // entries are kept and no signal is emitted. The server cannot take data transfers afterwards.
    void server_end();

    // Sends message to the client named client, or to every bound client for "*" (one package
    // per session). Unknown, offline and unbound names are skipped silently. Any thread.
    void send_message(const QString &client, NQ_PROTOCOL_MESSAGE &message);

    // A copy of the client table (tests and diagnostics).
    QMap<QString, ClientInfo> clients_snapshot() const;
    // Number of live control sessions.
    int session_count() const;

signals:
    void signal_client_connected(QString client);
    void signal_client_disconnected(QString client);
    void signal_message_received(QString client, QSharedPointer<NQ_PROTOCOL_MESSAGE> message);
    void signal_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> announcement);
    void signal_data_recv_completed(QString client, QSharedPointer<NQ_PROTOCOL_MESSAGE> request,
                                    QSharedPointer<QByteArray> data);
    void signal_send_package(int sessId, QSharedPointer<QByteArray> package);
    void signal_data_session_start(qlonglong sendWorkerId, quint16 port);
    void signal_session_start(QString recvWorker, QString ip_addr, quint16 port);

public slots:
    void on_listen_successful(QSharedPointer<NQ_PROTOCOL_MESSAGE> announcement);
    void on_msg_received(int sessId, QSharedPointer<NQ_PROTOCOL_MESSAGE> message);
    void on_disconnected(int sessId);
    void on_data_session_closed(qlonglong sessID);
    void on_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> msg_ptr);
    void on_data_recv_completed_client(QString uuid, QSharedPointer<QByteArray> data,
                                       QSharedPointer<QJsonObject> json);
    void on_data_recv_close(QString uuid);

protected:
    void incomingConnection(qintptr descriptor) override;

private slots:
    void on_session_opened(int sessId, QHostAddress peer);

private:
    // One live control session.
    struct SessionEntry
    {
        QThread *thread = nullptr;
        nqClientSession *session = nullptr;
        QHostAddress peer;            // the connection's real remote address
        qint64 lastHeardMs = 0;       // on m_clock: when the session last sent something
        bool refusalLogged = false;   // a refused name takeover has been logged for it
    };

    void make_workers();
    void stop_workers();
    bool load_tls();
    int next_session_id();
    void handle_heartbeat(int sessId, const QJsonObject &body);
    // False when the identify was refused and the session closed.
    bool handle_identify(int sessId, const QJsonObject &body);
    void handle_data_request(int sessId, const QJsonObject &body);
    void deliver(int sessId, const QSharedPointer<NQ_PROTOCOL_MESSAGE> &message);
    // Takes the session out of the table and unbinds its names; needs m_tableLock held.
    // Returns the entry and the names that went offline.
    SessionEntry take_session_locked(int sessId, QStringList *offline);
    // Cuts a taken session off so it reports nothing more, and stops its thread.
    void close_session(const SessionEntry &entry);
    bool may_take_over(const SessionEntry &holder, const SessionEntry &claimant) const;
    void set_recv_busy(const QString &name, bool busy);
    void set_send_busy(int id, bool busy);
    void clear_send_busy();

    TcpServerParam m_param;
    QMap<int, SessionEntry> m_sessions;
    QMap<QString, ClientInfo> m_clients;
    int m_lastSessionId = 0;
    bool m_overCapLogged = false;
    QString m_lastError;
    QElapsedTimer m_clock;
    bool m_sslReady = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QSsl::SslProtocol m_protocol = QSsl::TlsV1_2OrLater;
    mutable QMutex m_tableLock;   // guards m_sessions and m_clients
    QMutex m_workerLock;          // guards the send workers' busy flags
    QMap<int, QPair<bool, tcpServerSend *>> m_sendWorkers;
    QMap<int, QThread *> m_sendThreads;
    QMap<QString, QPair<bool, tcpClientRecv *>> m_recvWorkers;
    QMap<QString, QThread *> m_recvThreads;
    QMap<QString, QString> m_recvClients;   // receive worker → client name of its transfer
};
