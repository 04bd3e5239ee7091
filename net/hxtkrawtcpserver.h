#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QTcpServer>

#include <functional>

class QThread;
class hxRawClientSession;

// What the raw server's status signals report about one client.
enum ServerStatus {
    ClientConnected = 2,
    ClientDisconnected = 3,
};
Q_DECLARE_METATYPE(ServerStatus)

// TCP server without framing of its own: one session thread per accepted connection,
// received bytes handed to the owner through a callback (on the session's thread) and
// the signal data_received (on the server's thread), blocks sent to every client or to one.
// Clients are known by a session id from a counter and by their peer name.
class hxtkRawTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit hxtkRawTcpServer(QObject *parent = nullptr);
    // Ends listening and every session first.
    ~hxtkRawTcpServer() override;

    // Stored for the sessions created from now on; sessions that exist keep theirs. The
    // callback runs on session threads, possibly on several at once.
    void set_data_callback(std::function<void(QByteArray)> callback);
    // Per-session delivery, for owners that keep state per connection: data gets the session
    // id (a serial that is never reused, unlike descriptors) with every read, on the session's
    // thread; ended gets the id once the session is over and no more data can come for it, on
    // the server's thread (also for sessions ended by server_end). Applies, like the data
    // callback, to sessions created from now on.
    void set_session_callbacks(std::function<void(int, QByteArray)> data, std::function<void(int)> ended);

    // Listens on host ("*" for every interface, otherwise an IPv4 or IPv6 address, blanks
    // around it ignored) and port (0 picks a free one). False, with a warning in the log, when
    // the host is no address or listening fails; the server then stays idle.
    bool server_begin(const QString &host, quint16 port);
    // Stops listening and ends every session without status signals. Call on the server's thread.
    void server_end();

    // Sends the block once to every connected client. Callable from any thread: a call from
    // another thread is queued onto the server's thread, which alone reads the session table.
    void broadcast_data(QSharedPointer<QByteArray> block);
    // Sends the block to the client with that session id; nothing when there is none.
    // Callable from any thread, as broadcast_data.
    void send_data(int session_id, QSharedPointer<QByteArray> block);

    // The name under which a peer is reported: the address with everything up to its last ':'
    // cut (so an IPv4 address mapped into IPv6 reads as plain IPv4), ':', the port in decimal.
    static QString peer_name_for(const QString &address, int port);

signals:
    void client_status_changed(int session_id, ServerStatus status);
    void data_received(int session_id, QSharedPointer<QByteArray> block);
    // Internal: every session receives every emission and writes only its own.
    void data_to_send(int session_id, QSharedPointer<QByteArray> block);
    void client_connect_status(QString strID, ServerStatus status);

public slots:
    void on_sess_disconnected(int session_id);
    void on_data_received(int session_id, QSharedPointer<QByteArray> block);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // True when the call was handed on to the server's thread instead of running here.
    bool queue_onto_own_thread(std::function<void()> call);
    int next_session_id();
    // Joins the session's thread (the session is deleted on that thread as it finishes), then
    // tells the owner the session has ended.
    void stop_session(int session_id, QThread *thread, hxRawClientSession *session);

    QMap<int, QPair<QThread *, hxRawClientSession *>> sessions;
    std::function<void(QByteArray)> data_callback;
    std::function<void(int, QByteArray)> session_data_callback;
    std::function<void(int)> session_ended_callback;
    int last_session_id = 0;
};
