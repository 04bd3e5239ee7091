#pragma once

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

class QTcpSocket;

// One accepted connection of the raw TCP server: reads whatever bytes arrive and writes
// whatever block is addressed to it, on the thread the server moves it to.
class hxRawClientSession : public QObject
{
    Q_OBJECT
public:
    // Attaches a socket, child of the session, to an accepted descriptor in the connected
    // state. session_id is the server's key for this connection; it travels with every signal.
    // When the descriptor cannot be attached the failure is logged and is_attached() is false.
    hxRawClientSession(qintptr descriptor, int session_id, QObject *parent = nullptr);
    // Closes the socket; call it on the session's own thread.
    ~hxRawClientSession() override;

    bool is_attached() const;
    // Aborts and closes the socket when it is open.
    void close_socket();
    // Disconnects every connection of the socket's signals.
    void disconnect_socket();

    // Peer address as text and peer port, as the socket reports them.
    QString peer_address() const;
    int peer_port() const;
    // The name the server gave this peer (address, ':', port).
    QString peer_name() const;
    void set_peer_name(const QString &name);
    // Called with a copy of every read, on the session's thread; set it before the session starts.
    void set_data_callback(std::function<void(QByteArray)> callback);
    // Called with the session id and a copy of every read, on the session's thread; set it
    // before the session starts.
    void set_session_data_callback(std::function<void(int, QByteArray)> callback);

signals:
    void data_received(int session_id, QSharedPointer<QByteArray> block);
    void sess_disconnected(int session_id);

public slots:
    // Writes the block when sess_id is this session's id; ignores it otherwise.
    void on_data_to_send(int sess_id, QSharedPointer<QByteArray> block);

private slots:
    void on_ready_read();
    void on_disconnect();

private:
    QTcpSocket *socket;
    const int session_id;
    bool attached = false;
    std::function<void(QByteArray)> data_callback;
    std::function<void(int, QByteArray)> session_data_callback;
    QString peer_text;
};
