/*
 * Accepts raw TCP clients and gives each a session object on a thread of its own. The session
 * table belongs to the server's thread; sends from other threads are queued onto it and then reach
 * the sessions through data_to_send. Received bytes take two ways: the callbacks run directly on
 * the session's thread, while data_received is queued to the server's thread and passed on there.
 * Sessions end through on_sess_disconnected or server_end, which both use stop_session to join the
 * thread.
 */
#include "hxtkrawtcpserver.h"

#include "hxlistenaddress.h"
#include "hxnetlog.h"
#include "hxrawclientsession.h"

#include <QThread>

#include <limits>

hxtkRawTcpServer::hxtkRawTcpServer(QObject *parent)
    : QTcpServer(parent)
{
    // Queued connections between the session threads and the server copy their arguments by
    // registered type; without this the blocks could not cross threads.
    qRegisterMetaType<QSharedPointer<QByteArray>>("QSharedPointer<QByteArray>");
    qRegisterMetaType<ServerStatus>("ServerStatus");
}

hxtkRawTcpServer::~hxtkRawTcpServer()
{
    server_end();
}

void hxtkRawTcpServer::set_data_callback(std::function<void(QByteArray)> callback)
{
    data_callback = std::move(callback);
}

void hxtkRawTcpServer::set_session_callbacks(std::function<void(int, QByteArray)> data,
                                             std::function<void(int)> ended)
{
    session_data_callback = std::move(data);
    session_ended_callback = std::move(ended);
}

bool hxtkRawTcpServer::server_begin(const QString &host, quint16 port)
{
    QHostAddress address;
    if (!hxParseListenAddress(host, &address)) {
        qCWarning(hxNetLog).noquote().nospace() << "hxtkRawTcpServer::server_begin\n"
                                                << "Could not start server. Error: no listen address: " << host;
        return false;
    }
    if (!listen(address, port)) {
        qCWarning(hxNetLog).noquote().nospace() << "hxtkRawTcpServer::server_begin\n"
                                                << "Could not start server. Error: " << errorString();
        return false;
    }
    qCDebug(hxNetLog).noquote().nospace() << "hxtkRawTcpServer::server_begin\n"
                                          << "Server started. Listening to port " << serverPort();
    return true;
}

void hxtkRawTcpServer::server_end()
{
    close();
    for (auto it = sessions.cbegin(); it != sessions.cend(); ++it) {
        hxRawClientSession *session = it.value().second;
        // Cut both directions first, so sessions being ended report nothing more. A call already
        // queued from one finds no table entry later and is ignored.
        disconnect(this, nullptr, session, nullptr);
        disconnect(session, nullptr, this, nullptr);
        stop_session(it.key(), it.value().first, session);
    }
    sessions.clear();
}

bool hxtkRawTcpServer::queue_onto_own_thread(std::function<void()> call)
{
    // False tells the caller to carry on itself. A queued call runs the same public method again,
    // this time on the server's thread, and gets false here.
    if (QThread::currentThread() == thread())
        return false;
    // With the server as context the call is dropped if the server is gone first.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void hxtkRawTcpServer::broadcast_data(QSharedPointer<QByteArray> block)
{
    // The lambda holds its own reference to the block, which keeps the bytes alive until the
    // queued call runs.
    if (queue_onto_own_thread([this, block] { broadcast_data(block); }))
        return;
    for (auto it = sessions.cbegin(); it != sessions.cend(); ++it)
        emit data_to_send(it.key(), block);
}

void hxtkRawTcpServer::send_data(int session_id, QSharedPointer<QByteArray> block)
{
    if (queue_onto_own_thread([this, session_id, block] { send_data(session_id, block); }))
        return;
    // Checking the table first spares every session a wakeup for an id none of them has.
    if (sessions.contains(session_id))
        emit data_to_send(session_id, block);
}

QString hxtkRawTcpServer::peer_name_for(const QString &address, int port)
{
    const QString host = address.mid(address.lastIndexOf(QLatin1Char(':')) + 1);
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

int hxtkRawTcpServer::next_session_id()
{
    // Ids are never those of a session that is still open, even after the counter wraps.
    do {
        // After the largest int the count restarts at 1, so 0 is not given to a session.
        last_session_id = last_session_id == std::numeric_limits<int>::max() ? 1 : last_session_id + 1;
    } while (sessions.contains(last_session_id));
    return last_session_id;
}

void hxtkRawTcpServer::incomingConnection(qintptr descriptor)
{
    const int session_id = next_session_id();
    // Created without a parent, because Qt refuses to move an object with a parent to another
    // thread.
    auto *session = new hxRawClientSession(descriptor, session_id);
    if (!session->is_attached()) {
        delete session;
        return;
    }
    // The peer is read here, before the session's thread can touch the socket.
    const QString name = peer_name_for(session->peer_address(), session->peer_port());
    session->set_peer_name(name);
    // Callbacks are copied in before the thread starts; afterwards the session reads them on its
    // own thread without a lock.
    if (data_callback)
        session->set_data_callback(data_callback);
    if (session_data_callback)
        session->set_session_data_callback(session_data_callback);

    auto *session_thread = new QThread;
    session->moveToThread(session_thread);
    connect(session, &hxRawClientSession::data_received, this, &hxtkRawTcpServer::on_data_received);
    connect(session, &hxRawClientSession::sess_disconnected, this, &hxtkRawTcpServer::on_sess_disconnected);
    connect(this, &hxtkRawTcpServer::data_to_send, session, &hxRawClientSession::on_data_to_send);
    // The socket must be closed on the thread it lives on; a finishing thread runs its deferred deletes.
    connect(session_thread, &QThread::finished, session, &QObject::deleteLater);

    // Entered before the signals below, so a slot connected to them can already call send_data
    // with the new id.
    sessions.insert(session_id, qMakePair(session_thread, session));
    session_thread->start(QThread::InheritPriority);

    emit client_status_changed(session_id, ClientConnected);
    emit client_connect_status(name, ClientConnected);
}

void hxtkRawTcpServer::stop_session(int session_id, QThread *thread, hxRawClientSession *session)
{
    // Silence the socket first, so the shutdown does not come back as another disconnect report.
    session->disconnect_socket();
    thread->quit();
    // Blocks the server's thread until the session's thread is done, so a data callback that waits
    // for the server's thread would deadlock. Afterwards the session is deleted and its pointer
    // must not be used.
    thread->wait();
    delete thread;
    // Runs after the join, when no data callback for this id can still be running, so the owner
    // may drop its state for the connection.
    if (session_ended_callback)
        session_ended_callback(session_id);
}

void hxtkRawTcpServer::on_sess_disconnected(int session_id)
{
    // An id that is not in the table belongs to a session already ended (and, with ids
    // from a counter, never to a later one): reporting it again would be a false report.
    const auto it = sessions.find(session_id);
    if (it == sessions.end())
        return;
    const QPair<QThread *, hxRawClientSession *> entry = it.value();
    // The entry was copied because erasing invalidates the iterator. It leaves the table before
    // stop_session, so the ended callback already finds the id gone.
    sessions.erase(it);
    // Read the name now; stop_session deletes the session.
    const QString name = entry.second->peer_name();
    stop_session(session_id, entry.first, entry.second);
    emit client_connect_status(name, ClientDisconnected);
    emit client_status_changed(session_id, ClientDisconnected);
}

void hxtkRawTcpServer::on_data_received(int session_id, QSharedPointer<QByteArray> block)
{
    // Blocks still queued when server_end cleared the table arrive here and are dropped.
    if (!sessions.contains(session_id)) {
        qCDebug(hxNetLog).noquote().nospace() << "hxtkRawTcpServer::on_data_received\n"
                                              << "Invalid session ID : " << session_id;
        return;
    }
    emit data_received(session_id, block);
}
