#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QTcpSocket;
class QTimer;

// One receive worker of the data side channel: connects out to a client's data port and
// receives the block the client announced. Lives on a thread of its own; the server
// prepares a transfer with set_recv_task from its thread and starts it with on_session_start.
class tcpClientRecv : public QObject
{
    Q_OBJECT
public:
    // name: the worker's identity in every signal ("0" to "4" in the server's pool).
    explicit tcpClientRecv(const QString &name, QObject *parent = nullptr);
    ~tcpClientRecv() override;

    // The worker's name.
    virtual QString uuid() const;

    // Prepares the next transfer: request is the client's request body, reported back with the
    // block; expectedBytes the announced size (a negative size never completes). The block
    // buffer grows as data arrives, so nothing is allocated from the announced size.
    // Thread-safe.
    void set_recv_task(const QJsonObject &request, qint64 expectedBytes);

    // Every transfer must be over within the time its announced size takes at
    // minBytesPerSecond, and gets at least minDeadlineMs; a peer that trickles its bytes would
    // otherwise hold the worker, since every read restarts the idle timer. Thread-safe; applies
    // from the next transfer on.
    void set_deadline_rule(qint64 minBytesPerSecond, int minDeadlineMs);
    // The overall time a transfer of expectedBytes gets under that rule, milliseconds.
    static qint64 transfer_deadline_ms(qint64 expectedBytes, qint64 minBytesPerSecond, int minDeadlineMs);

    // Ends the transfer in progress: a block that has arrived whole is reported with
    // signal_data_recv_completed, then sgException frees the worker. Without a transfer in
    // progress it does nothing. Runs on the worker's thread.
    void abort_session();

signals:
    void signal_data_recv_completed(QString uuid, QSharedPointer<QByteArray> data, QSharedPointer<QJsonObject> request);
    // The transfer has ended, complete or not; the worker is free again.
    void sgException(QString uuid);

public slots:
    void on_connect_timeout();
    void on_transfer_timeout();
    // The transfer's overall time is up (see set_deadline_rule).
    void on_deadline_timeout();
    // Only the worker named uuid acts: connects to ip_addr:port for the prepared transfer.
    virtual void on_session_start(QString uuid, QString ip_addr, quint16 port);
    virtual void on_connected();
    virtual void on_ready_read();
    // Nothing is sent on the data connection; does nothing.
    virtual void on_bytes_written(qlonglong len);
    virtual void on_disconnected();
    virtual void on_socket_error(QAbstractSocket::SocketError err);

private:
    // Moves readable bytes into the block, never beyond the announced size; needs m_lock held.
    void take_available_bytes();

    QString m_name;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_transferTimer = nullptr;
    QTimer *m_connectTimer = nullptr;
    QTimer *m_deadlineTimer = nullptr;
    QMutex m_lock;   // guards the transfer fields below
    qint64 m_minBytesPerSecond = 1024 * 1024;
    int m_minDeadlineMs = 10000;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    QJsonObject m_task;
    QByteArray m_recvBuffer;
    bool m_active = false;      // a transfer is in progress
    bool m_connected = false;   // ... and its data connection was established
};
