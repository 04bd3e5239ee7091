/*
 * Carries bytes between one socket and its server. A read goes to the plain callback, then to the
 * callback with the session id, then out as data_received; blocks to write come in through
 * on_data_to_send. The socket's signals are connected after the descriptor is attached, so a
 * failed session stays silent and its creator must check is_attached.
 */
#include "hxrawclientsession.h"

#include "hxnetlog.h"

#include <QHostAddress>
#include <QTcpSocket>

hxRawClientSession::hxRawClientSession(qintptr descriptor, int session_id, QObject *parent)
    : QObject(parent)
    , socket(new QTcpSocket(this))
    , session_id(session_id)
{
    attached = socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite);
    if (!attached) {
        qCWarning(hxNetLog).noquote().nospace() << "hxRawClientSession::hxRawClientSession\n"
                                                << "Could not take over the connection: " << socket->errorString();
        return;
    }
    connect(socket, &QTcpSocket::readyRead, this, &hxRawClientSession::on_ready_read);
    connect(socket, &QTcpSocket::disconnected, this, &hxRawClientSession::on_disconnect);
}

hxRawClientSession::~hxRawClientSession()
{
    close_socket();
}

bool hxRawClientSession::is_attached() const
{
    return attached;
}

void hxRawClientSession::close_socket()
{
    if (socket->isOpen()) {
        // abort drops data still waiting to be written instead of lingering to send it.
        socket->abort();
        socket->close();
    }
}

void hxRawClientSession::disconnect_socket()
{
    // This is QObject::disconnect: the TCP connection stays open, but on_ready_read and
    // on_disconnect are no longer called.
    socket->disconnect();
}

QString hxRawClientSession::peer_address() const
{
    return socket->peerAddress().toString();
}

int hxRawClientSession::peer_port() const
{
    return socket->peerPort();
}

QString hxRawClientSession::peer_name() const
{
    return peer_text;
}

void hxRawClientSession::set_peer_name(const QString &name)
{
    peer_text = name;
}

void hxRawClientSession::set_data_callback(std::function<void(QByteArray)> callback)
{
    data_callback = std::move(callback);
}

void hxRawClientSession::set_session_data_callback(std::function<void(int, QByteArray)> callback)
{
    session_data_callback = std::move(callback);
}

void hxRawClientSession::on_data_to_send(int sess_id, QSharedPointer<QByteArray> block)
{
    // The server's signal reaches every session, so the id decides which one writes.
    if (sess_id != session_id || !block)
        return;
    socket->write(*block);
}

void hxRawClientSession::on_ready_read()
{
    auto block = QSharedPointer<QByteArray>::create(socket->readAll());
    if (block->isEmpty())
        return;
    if (data_callback)
        data_callback(*block);
    if (session_data_callback)
        session_data_callback(session_id, *block);
    // Receivers share this block through the pointer, so a slot that changes it changes it for the
    // others too.
    emit data_received(session_id, block);
}

void hxRawClientSession::on_disconnect()
{
    emit sess_disconnected(session_id);
    close_socket();
}
