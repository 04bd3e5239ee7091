#pragma once

#include "nq_protocol_message.h"
#include "packageparser.h"

#include <QHostAddress>
#include <QObject>
#include <QSharedPointer>
#include <QSsl>
#include <QSslCertificate>
#include <QSslKey>

class QTcpSocket;

// One accepted control connection, plain TCP or TLS: cuts the incoming stream into
// messages for the server, writes the packages the server addresses to it and reports
// when the connection ends. Built on the server's thread without a socket; the socket is
// made on the session's own thread by on_start(), where all its slots run.
class nqClientSession : public QObject
{
    Q_OBJECT
public:
    // A plain session on an accepted descriptor. sessId is the server's id for it (never 0);
    // maxBodyBytes the largest inbound body, bytes.
    nqClientSession(qintptr descriptor, int sessId, int maxBodyBytes, QObject *parent = nullptr);
    // A TLS session: the server side of the handshake with this certificate, key and protocol.
    nqClientSession(qintptr descriptor, int sessId, int maxBodyBytes, const QSslCertificate &certificate,
                    const QSslKey &key, QSsl::SslProtocol protocol, QObject *parent = nullptr);
    // Aborts the connection if it is still open.
    ~nqClientSession() override;

    int session_id() const { return m_sessId; }

signals:
    // The socket is set up; peer is the connection's real remote address. Comes before any message.
    void signal_opened(int sessId, QHostAddress peer);
    void signal_msg_received(int sessId, QSharedPointer<NQ_PROTOCOL_MESSAGE> message);
    // Emitted once when the connection ends, unless the server has cut the session off first.
    void signal_disconnected(int sessId);

public slots:
    // Adopts the descriptor on the calling thread (the session's own) and, for TLS, starts the handshake.
    void on_start();
    void on_ready_read();
    void on_disconnect();
    // Writes the package when sess_id is this session's id; every other id is ignored.
    void on_sendPackage(int sess_id, QSharedPointer<QByteArray> package);

private:
    // A stream out of step cannot be resynchronised: deliver what was read, then hang up.
    void close_out_of_step();

    QTcpSocket *m_socket = nullptr;
    qintptr m_descriptor;
    int m_sessId;
    PackageParser m_parser;
    bool m_useSsl = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QSsl::SslProtocol m_protocol = QSsl::TlsV1_2OrLater;
    bool m_disconnectReported = false;
};
