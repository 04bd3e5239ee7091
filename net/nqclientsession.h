#pragma once

#include "nq_protocol_message.h"
#include "nqsessioninput.h"

#include <QHostAddress>
#include <QObject>
#include <QSharedPointer>
#include <QSsl>
#include <QSslCertificate>
#include <QSslKey>

#include <atomic>
#include <memory>

class QTcpSocket;
class QTimer;
class hxLogThrottle;
class hxUnsentBudget;
class nqSessionBacklog;

// What the server gives a control session: its id, its peer and its limits.
struct nqSessionSetup
{
    int sessId = 0;                  // the server's id for the session (never 0)
    QHostAddress peer;               // the connection's remote address, as read at accept
    int unboundMaxBodyBytes = 0;     // largest inbound body until a heartbeat or identify names a client
    int maxBodyBytes = 0;            // largest inbound body afterwards
    qint64 maxUnsentBytes = 0;       // a client with more written but not yet sent is dropped
    int tlsHandshakeTimeoutMs = 0;   // a TLS handshake not done by then ends the session
    std::shared_ptr<nqSessionBacklog> backlog;   // shared with the server
    std::shared_ptr<hxLogThrottle> warnings;     // warnings about the peer go through it
    std::shared_ptr<hxUnsentBudget> unsent;      // the server's budget of unsent bytes over all sessions
};

// One accepted control connection, plain TCP or TLS: cuts the incoming stream into
// messages for the server, writes the packages the server addresses to it and reports
// when the connection ends. Built on the server's thread without a socket; the socket is
// made on the session's own thread by on_start(), where all its slots run.
//
// Memory stays bounded whatever the peer does: Qt's read buffer holds at most 64 KiB, the
// session stops reading while its backlog at the server is full (TCP then holds the sender
// back), the body limit stays low until the peer names a client, and a peer that does not
// read what is sent to it is dropped once its unsent bytes pass the cap. Its unsent bytes
// also count against the server's budget over all sessions, which picks the session to drop
// when the sum passes it.
class nqClientSession : public QObject
{
    Q_OBJECT
public:
    // A plain session on an accepted descriptor.
    nqClientSession(qintptr descriptor, const nqSessionSetup &setup, QObject *parent = nullptr);
    // A TLS session: the server side of the handshake with this certificate, key and protocol.
    nqClientSession(qintptr descriptor, const nqSessionSetup &setup, const QSslCertificate &certificate,
                    const QSslKey &key, QSsl::SslProtocol protocol, QObject *parent = nullptr);
    // Aborts the connection if it is still open.
    ~nqClientSession() override;

    int session_id() const { return m_setup.sessId; }
    // The most input bytes the session has held at once: Qt's read buffer and the unfinished
    // package. Any thread.
    qint64 peak_held_input_bytes() const { return m_peakHeldInputBytes.load(); }

signals:
    void signal_msg_received(int sessId, QSharedPointer<NQ_PROTOCOL_MESSAGE> message);
    // Emitted once when the connection ends, unless the server has cut the session off first.
    void signal_disconnected(int sessId);
    // The sessions' unsent bytes together went over the budget: the server drops the session
    // victimId (maybe this one), which holds heldBytes of totalBytes.
    void signal_unsent_over_budget(int victimId, qint64 heldBytes, qint64 totalBytes);

public slots:
    // Adopts the descriptor on the calling thread (the session's own) and, for TLS, starts the handshake.
    void on_start();
    // Hands on the messages parsed so far while the backlog has room, then reads on. The
    // server calls it again when it has made room: Qt does not announce bytes it holds already.
    void on_ready_read();
    void on_disconnect();
    // Writes the package when sess_id is this session's id; every other id is ignored.
    void on_sendPackage(int sess_id, QSharedPointer<QByteArray> package);

private:
    void on_socket_error(QAbstractSocket::SocketError error);
    void hand_on_parsed();
    void note_held_input();
    qint64 unsent_bytes() const;
    // Tells the budget what the socket holds unsent now.
    void report_unsent();
    // Logs, one line per peer and interval, then ends the session.
    void drop(const QString &why);

    QTcpSocket *m_socket = nullptr;
    QTimer *m_handshakeTimer = nullptr;
    qintptr m_descriptor;
    nqSessionSetup m_setup;
    nqSessionInput m_input;
    bool m_useSsl = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QSsl::SslProtocol m_protocol = QSsl::TlsV1_2OrLater;
    bool m_disconnectReported = false;
    std::atomic<qint64> m_peakHeldInputBytes{0};
};
