#pragma once

#include "nq_protocol_message.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QTimer;

// One send worker of the data side channel: listens on a data port, announces it to a
// client over the control connection and sends its block in pieces when the client
// connects. Lives on a thread of its own; every slot runs there.
class tcpServerSend : public QObject
{
    Q_OBJECT
public:
    // id: the worker's identity (1 to 5 in the server's pool).
    explicit tcpServerSend(qint64 id, QObject *parent = nullptr);
    ~tcpServerSend() override;

    qint64 id() const { return m_id; }

    // Prepares the next transfer: the announcement goes to clientName and carries the members
    // of extra; only a connection from peer (when it is not null) receives the block.
    // Thread-safe.
    void set_send_task(const QString &clientName, const QHostAddress &peer, QSharedPointer<QByteArray> block,
                       const QJsonObject &extra);

    // Listens on address from port upwards (port 0: any free port) and announces the port in use
    // through signal_listen_successful. False, with a log line, when no port could be opened.
    // is_send tells a sending session from a receiving one; the worker only sends, so it is not used.
    bool start_listen(const QHostAddress &address, ushort port, bool is_send);
    // Ends the transfer and stops listening; emits signal_data_sess_closed.
    void close_session();

signals:
    void signal_data_sess_closed(qlonglong id);
    void signal_listen_successful(QSharedPointer<NQ_PROTOCOL_MESSAGE> announcement);
    void signal_bin_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> announcement);

public slots:
    // Only the worker whose id is sessID acts: start_listen on any address from nPort.
    virtual void on_session_start(qlonglong sessID, ushort nPort, bool is_send = true);
    virtual void on_new_connection();
    virtual void on_listen_timeout();
    virtual void on_transfer_timeout();
    // The client sends nothing back on the data connection; does nothing.
    virtual void on_ready_read();
    virtual void on_bytes_written(qlonglong len);
    virtual void on_disconnected();
    virtual void on_socket_error(QAbstractSocket::SocketError err);

public:
    // Writes the next piece of at most 4096 bytes, or closes the session when all is sent.
    virtual void send_next_block();

private:
    void drop_socket();

    QTcpSocket *m_socket = nullptr;
    qint64 m_id;
    QMutex m_lock;   // guards the task fields set from other threads
    QString m_clientName = QStringLiteral("T");
    QHostAddress m_peer;
    QJsonObject m_extra;
    QSharedPointer<QByteArray> m_block;
    QSharedPointer<NQ_PROTOCOL_MESSAGE> m_announcement;
    qint64 m_sent = 0;
    QTcpServer *m_listener;
    QTimer *m_transferTimer;
    QTimer *m_listenTimer;
    bool m_closed = true;
    quint16 m_port = 0;
};
