#include "nqtcpserver.h"

#include "hxapppaths.h"
#include "hxnetlog.h"
#include "nqclientsession.h"
#include "nqconstants.h"
#include "nqthreadstop.h"
#include "tcpclientrecv.h"
#include "tcpserversend.h"

#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QSet>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>

#include <limits>

namespace {

const QString kHeartbeatKey = QStringLiteral("heartbeat");
const QString kIdentifyKey = QStringLiteral("identify");
const QString kDataRequestKey = QStringLiteral("request_data_sending");

// A settings path: a Qt resource or absolute path as it is, anything else inside the application directory.
QString resolvedPath(const QString &path)
{
    if (path.startsWith(QLatin1Char(':')) || QDir::isAbsolutePath(path))
        return path;
    return hxAppPaths::path(path);
}

bool readFile(const QString &path, QByteArray *bytes)
{
    QFile file(resolvedPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

// IPv4 peers of a dual-stack listener show as "::ffff:a.b.c.d"; keep the plain IPv4 form.
QHostAddress plainAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

} // namespace

NQTcpServer::NQTcpServer(const TcpServerParam &param, QObject *parent)
    : QTcpServer(parent)
    , m_param(param)
{
    registerNetMetaTypes();
    m_clock.start();
    make_workers();
    for (const QString &name : param.clientNames) {
        ClientInfo info;
        info.name = name;
        info.state = kClientOffline;
        info.lastTime = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        m_clients.insert(name, info);
    }
    if (m_param.useSsl)
        m_sslReady = load_tls();
}

NQTcpServer::~NQTcpServer()
{
    server_end();
}

bool NQTcpServer::load_tls()
{
    QByteArray certBytes;
    QByteArray keyBytes;
    QString problem;
    if (!readFile(m_param.network.tlsCertificate, &certBytes)) {
        problem = QStringLiteral("cannot read the certificate %1").arg(m_param.network.tlsCertificate);
    } else if (!readFile(m_param.network.tlsKey, &keyBytes)) {
        problem = QStringLiteral("cannot read the key %1").arg(m_param.network.tlsKey);
    } else {
        m_certificate = QSslCertificate(certBytes, QSsl::Pem);
        m_key = QSslKey(keyBytes, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey, QByteArray());
        if (m_certificate.isNull())
            problem = QStringLiteral("%1 holds no PEM certificate").arg(m_param.network.tlsCertificate);
        else if (m_certificate.expiryDate() < QDateTime::currentDateTimeUtc())
            problem = QStringLiteral("the certificate %1 has expired").arg(m_param.network.tlsCertificate);
        else if (m_key.isNull())
            problem = QStringLiteral("%1 holds no PEM RSA private key without pass phrase").arg(m_param.network.tlsKey);
        else if (!QSslSocket::supportsSsl())
            problem = QStringLiteral("this system has no TLS library");
    }
    if (problem.isEmpty())
        return true;
    qCCritical(hxNetLog).noquote() << hxNetEntry("NQTcpServer::load_tls",
                                                 QStringLiteral("TLS is unusable (%1); the server will not listen")
                                                     .arg(problem));
    return false;
}

bool NQTcpServer::server_begin(const QHostAddress &address, quint16 port)
{
    if (m_param.useSsl && !m_sslReady)
        m_lastError = QStringLiteral("TLS was asked for but the certificate or key is unusable");
    else if (!listen(address, port))
        m_lastError = errorString();
    else
        return true;
    qCWarning(hxNetLog).noquote() << hxNetEntry("NQTcpServer::server_begin",
                                                QStringLiteral("Could not start server. Error: %1").arg(m_lastError));
    return false;
}

int NQTcpServer::next_session_id()
{
    // Ids only grow, so a message that is still queued from a closed session can never be
    // taken for a later connection's; after a wrap, ids still in use are skipped.
    do {
        m_lastSessionId = m_lastSessionId == std::numeric_limits<int>::max() ? 1 : m_lastSessionId + 1;
    } while (m_sessions.contains(m_lastSessionId));
    return m_lastSessionId;
}

void NQTcpServer::incomingConnection(qintptr descriptor)
{
    int sessId = 0;
    {
        QMutexLocker locker(&m_tableLock);
        if (m_sessions.size() >= m_param.network.maxConnections) {
            const bool logNow = !m_overCapLogged;
            m_overCapLogged = true;
            locker.unlock();
            QTcpSocket refused;
            refused.setSocketDescriptor(descriptor);
            refused.abort();
            if (logNow) {
                qCWarning(hxNetLog).noquote()
                    << hxNetEntry("NQTcpServer::incomingConnection",
                                  QStringLiteral("%1 connections are open; further connections are closed at once")
                                      .arg(m_param.network.maxConnections));
            }
            return;
        }
        m_overCapLogged = false;
        sessId = next_session_id();
    }

    nqClientSession *session =
        m_sslReady ? new nqClientSession(descriptor, sessId, m_param.network.maxMessageBytes, m_certificate, m_key, m_protocol)
                   : new nqClientSession(descriptor, sessId, m_param.network.maxMessageBytes);
    auto *thread = new QThread;
    session->moveToThread(thread);
    qCDebug(hxNetLog).noquote() << hxNetEntry("NQTcpServer::incomingConnection",
                                              QStringLiteral("Client %1 connectd %2")
                                                  .arg(descriptor)
                                                  .arg(m_sslReady ? QStringLiteral("using SSL.")
                                                                  : QStringLiteral(" by raw.")));
    connect(thread, &QThread::started, session, &nqClientSession::on_start);
    connect(thread, &QThread::finished, session, &QObject::deleteLater);
    connect(session, &nqClientSession::signal_opened, this, &NQTcpServer::on_session_opened);
    connect(session, &nqClientSession::signal_msg_received, this, &NQTcpServer::on_msg_received);
    connect(session, &nqClientSession::signal_disconnected, this, &NQTcpServer::on_disconnected);
    connect(this, &NQTcpServer::signal_send_package, session, &nqClientSession::on_sendPackage);
    {
        QMutexLocker locker(&m_tableLock);
        SessionEntry entry;
        entry.thread = thread;
        entry.session = session;
        entry.lastHeardMs = m_clock.elapsed();
        m_sessions.insert(sessId, entry);
    }
    thread->start(QThread::InheritPriority);
}

void NQTcpServer::on_session_opened(int sessId, QHostAddress peer)
{
    QMutexLocker locker(&m_tableLock);
    auto it = m_sessions.find(sessId);
    if (it != m_sessions.end())
        it->peer = plainAddress(peer);
}

void NQTcpServer::on_msg_received(int sessId, QSharedPointer<NQ_PROTOCOL_MESSAGE> message)
{
    if (!message)
        return;
    {
        QMutexLocker locker(&m_tableLock);
        auto it = m_sessions.find(sessId);
        if (it == m_sessions.end())
            return;   // the session has been closed meanwhile
        it->lastHeardMs = m_clock.elapsed();
    }
    const QJsonObject &body = message->body;
    if (body.contains(kHeartbeatKey)) {
        handle_heartbeat(sessId, body);
        return;
    }
    if (body.contains(kIdentifyKey)) {
        if (!handle_identify(sessId, body))
            return;
    } else if (body.contains(kDataRequestKey)) {
        handle_data_request(sessId, body);
        return;
    }
    deliver(sessId, message);
}

bool NQTcpServer::may_take_over(const SessionEntry &holder, const SessionEntry &claimant) const
{
    // The same machine reconnecting (its old link may be half-open), or a holder gone quiet.
    if (!claimant.peer.isNull() && claimant.peer.isEqual(holder.peer, QHostAddress::ConvertV4MappedToIPv4))
        return true;
    return m_clock.elapsed() - holder.lastHeardMs >= m_param.network.nameTakeoverSilenceMs;
}

void NQTcpServer::handle_heartbeat(int sessId, const QJsonObject &body)
{
    const QString ip = body.value(QStringLiteral("client_ip")).toString();
    const QString name = body.value(QStringLiteral("client_name")).toString();
    const QString serverIp = body.value(QStringLiteral("server_ip")).toString();
    bool connected = false;
    QString refusal;
    {
        QMutexLocker locker(&m_tableLock);
        const auto selfIt = m_sessions.find(sessId);
        if (selfIt == m_sessions.end())
            return;
        SessionEntry &self = *selfIt;
        auto client = m_clients.find(name);
        if (client != m_clients.end()) {
            const auto holder = m_sessions.constFind(client->sessId);
            const bool heldElsewhere =
                client->state == kClientOnline && client->sessId != sessId && holder != m_sessions.constEnd();
            if (heldElsewhere && !may_take_over(*holder, self)) {
                if (!self.refusalLogged) {
                    self.refusalLogged = true;
                    refusal = QStringLiteral("Client %1 is bound to a live session from %2; a heartbeat from %3 "
                                             "cannot take it over")
                                  .arg(name, holder->peer.toString(), self.peer.toString());
                }
            } else {
                const bool wasOffline = client->sessId == 0 || client->state == kClientOffline;
                client->sessId = sessId;
                client->ip = ip;
                client->serverIp = serverIp;
                client->lastTime = QDateTime::currentDateTime();
                client->state = kClientOnline;
                connected = wasOffline;
            }
        } else {
            // With known clients configured, only those names bind.
            if (!ip.isEmpty() && m_param.clientNames.isEmpty()) {
                ClientInfo info;
                info.name = name;
                info.ip = ip;
                info.serverIp = serverIp;
                info.state = kClientOnline;
                info.sessId = sessId;
                info.lastTime = QDateTime::currentDateTime();
                m_clients.insert(name, info);
            }
            refusal = QStringLiteral("Unknown client with IP:%1").arg(ip);
        }
    }
    if (!refusal.isEmpty())
        qCWarning(hxNetLog).noquote() << hxNetEntry("NQTcpServer::on_msg_received", refusal);
    if (connected)
        emit signal_client_connected(name);
}

bool NQTcpServer::handle_identify(int sessId, const QJsonObject &body)
{
    const QString name = body.value(kIdentifyKey).toString();
    QStringList offline;
    SessionEntry refused;
    {
        QMutexLocker locker(&m_tableLock);
        auto client = m_clients.find(name);
        if (client == m_clients.end())
            return true;
        if (client->state != kClientOnline || client->sessId == sessId) {
            client->sessId = sessId;
            client->lastTime = QDateTime::currentDateTime();
            client->state = kClientOnline;
            return true;
        }
        refused = take_session_locked(sessId, &offline);
    }
    qCWarning(hxNetLog).noquote() << hxNetEntry("NQTcpServer::on_msg_received",
                                                QStringLiteral("Client %1 is online on another session; "
                                                               "the identifying connection is closed")
                                                    .arg(name));
    close_session(refused);
    for (const QString &gone : qAsConst(offline))
        emit signal_client_disconnected(gone);
    return false;
}

void NQTcpServer::handle_data_request(int sessId, const QJsonObject &body)
{
    QString client;
    QHostAddress peer;
    {
        QMutexLocker locker(&m_tableLock);
        peer = m_sessions.value(sessId).peer;
        for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
            if (it->sessId == sessId) {
                client = it->name;
                break;
            }
        }
    }
    const int port = body.value(QStringLiteral("server_port")).toInt(0);
    const double announced = body.value(QStringLiteral("data_size")).toDouble(0);
    QString refusal;
    if (client.isEmpty())
        refusal = QStringLiteral("the session is bound to no client");
    else if (peer.isNull())
        refusal = QStringLiteral("the session's peer address is unknown");
    else if (port < 1 || port > 65535)
        refusal = QStringLiteral("\"server_port\" %1 is outside 1..65535").arg(port);
    else if (announced > m_param.network.maxTransferBytes)
        refusal = QStringLiteral("\"data_size\" %1 is above the limit of %2 bytes")
                      .arg(qint64(announced))
                      .arg(m_param.network.maxTransferBytes);
    if (!refusal.isEmpty()) {
        qCWarning(hxNetLog).noquote() << hxNetEntry("NQTcpServer::on_msg_received",
                                                    QStringLiteral("Data request refused: %1").arg(refusal));
        return;
    }
    const QString claimed = body.value(QStringLiteral("client_ip")).toString();
    if (!claimed.isEmpty() && !QHostAddress(claimed).isEqual(peer, QHostAddress::ConvertV4MappedToIPv4)) {
        qCWarning(hxNetLog).noquote() << hxNetEntry("NQTcpServer::on_msg_received",
                                                    QStringLiteral("Data request of %1 names %2; connecting to its "
                                                                   "own address %3 instead")
                                                        .arg(client, claimed, peer.toString()));
    }
    // A negative size can never be met; the transfer then only runs until the client closes.
    const qint64 expected = announced < 0 ? -1 : static_cast<qint64>(announced);

    for (auto it = m_recvWorkers.begin(); it != m_recvWorkers.end(); ++it) {
        if (it->first)
            continue;
        qCDebug(hxNetLog).noquote() << hxNetEntry("NQTcpServer::on_msg_received",
                                                  QStringLiteral("curUUId:%1 port:%2").arg(it.key()).arg(port));
        it->second->set_recv_task(body, expected);
        m_recvClients.insert(it.key(), client);
        emit signal_session_start(it.key(), peer.toString(), static_cast<quint16>(port));
        it->first = true;
        return;
    }
    qCDebug(hxNetLog).noquote() << hxNetEntry("NQTcpServer::on_msg_received",
                                              QStringLiteral("Every receive worker is busy; data request of %1 dropped")
                                                  .arg(client));
}

void NQTcpServer::deliver(int sessId, const QSharedPointer<NQ_PROTOCOL_MESSAGE> &message)
{
    QString name;
    {
        QMutexLocker locker(&m_tableLock);
        for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
            if (it->sessId == sessId) {
                name = it->name;
                break;
            }
        }
    }
    // Emitted without the lock, so a receiver may answer at once.
    if (!name.isEmpty())
        emit signal_message_received(name, message);
}

NQTcpServer::SessionEntry NQTcpServer::take_session_locked(int sessId, QStringList *offline)
{
    const SessionEntry entry = m_sessions.take(sessId);
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->sessId == sessId) {
            it->state = kClientOffline;
            it->sessId = 0;
            offline->append(it->name);
        }
    }
    return entry;
}

void NQTcpServer::close_session(const SessionEntry &entry)
{
    if (!entry.session)
        return;
    // From here on the session reports nothing; its destructor ends the connection.
    disconnect(entry.session, nullptr, this, nullptr);
    stopThreadBounded(entry.thread, "NQTcpServer::close_session");
}

void NQTcpServer::on_disconnected(int sessId)
{
    QStringList offline;
    SessionEntry entry;
    {
        QMutexLocker locker(&m_tableLock);
        if (!m_sessions.contains(sessId))
            return;
        entry = take_session_locked(sessId, &offline);
    }
    stopThreadBounded(entry.thread, "NQTcpServer::on_disconnected");
    for (const QString &name : qAsConst(offline))
        emit signal_client_disconnected(name);
    clear_send_busy();
}

void NQTcpServer::send_message(const QString &client, NQ_PROTOCOL_MESSAGE &message)
{
    QList<int> targets;
    {
        QMutexLocker locker(&m_tableLock);
        if (client == QLatin1String("*")) {
            QSet<int> seen;
            for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
                // One copy per session, even when it is bound under several names.
                if (m_sessions.contains(it->sessId) && !seen.contains(it->sessId)) {
                    seen.insert(it->sessId);
                    targets.append(it->sessId);
                }
            }
        } else {
            const auto it = m_clients.constFind(client);
            if (it != m_clients.cend() && it->state == kClientOnline && m_sessions.contains(it->sessId))
                targets.append(it->sessId);
        }
    }
    for (int sessId : qAsConst(targets))
        emit signal_send_package(sessId, make_package(message));
}

void NQTcpServer::server_end()
{
    QList<SessionEntry> entries;
    {
        QMutexLocker locker(&m_tableLock);
        entries = m_sessions.values();
        m_sessions.clear();
    }
    for (const SessionEntry &entry : qAsConst(entries))
        close_session(entry);
    stop_workers();
    close();
}

QMap<QString, ClientInfo> NQTcpServer::clients_snapshot() const
{
    QMutexLocker locker(&m_tableLock);
    return m_clients;
}

int NQTcpServer::session_count() const
{
    QMutexLocker locker(&m_tableLock);
    return m_sessions.size();
}

void NQTcpServer::make_workers()
{
    for (int id = 1; id <= nq::kSendWorkerCount; ++id) {
        auto *worker = new tcpServerSend(id);
        auto *thread = new QThread;
        connect(this, &NQTcpServer::signal_data_session_start, worker, &tcpServerSend::on_session_start);
        connect(worker, &tcpServerSend::signal_listen_successful, this, &NQTcpServer::on_listen_successful);
        connect(worker, &tcpServerSend::signal_data_sess_closed, this, &NQTcpServer::on_data_session_closed);
        connect(worker, &tcpServerSend::signal_bin_data_send_completed, this, &NQTcpServer::on_data_send_completed);
        connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        worker->moveToThread(thread);
        m_sendWorkers.insert(id, qMakePair(false, worker));
        m_sendThreads.insert(id, thread);
        thread->start(QThread::InheritPriority);
    }
    for (int i = 0; i < nq::kRecvWorkerCount; ++i) {
        const QString name = QString::number(i);
        auto *worker = new tcpClientRecv(name);
        auto *thread = new QThread;
        worker->moveToThread(thread);
        connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        connect(worker, &tcpClientRecv::signal_data_recv_completed, this, &NQTcpServer::on_data_recv_completed_client);
        connect(this, &NQTcpServer::signal_session_start, worker, &tcpClientRecv::on_session_start);
        connect(worker, &tcpClientRecv::sgException, this, &NQTcpServer::on_data_recv_close);
        m_recvThreads.insert(name, thread);
        m_recvWorkers.insert(name, qMakePair(false, worker));
        thread->start(QThread::InheritPriority);
    }
}

void NQTcpServer::stop_workers()
{
    for (QThread *thread : qAsConst(m_sendThreads))
        stopThreadBounded(thread, "NQTcpServer::server_end");
    for (QThread *thread : qAsConst(m_recvThreads))
        stopThreadBounded(thread, "NQTcpServer::server_end");
    m_sendThreads.clear();
    m_recvThreads.clear();
    m_recvWorkers.clear();
    m_recvClients.clear();
    QMutexLocker locker(&m_workerLock);
    m_sendWorkers.clear();
}

void NQTcpServer::set_recv_busy(const QString &name, bool busy)
{
    auto it = m_recvWorkers.find(name);
    if (it != m_recvWorkers.end())
        it->first = busy;
}

void NQTcpServer::set_send_busy(int id, bool busy)
{
    QMutexLocker locker(&m_workerLock);
    auto it = m_sendWorkers.find(id);
    if (it != m_sendWorkers.end())
        it->first = busy;
}

void NQTcpServer::clear_send_busy()
{
    QMutexLocker locker(&m_workerLock);
    for (auto &entry : m_sendWorkers)
        entry.first = false;
}

void NQTcpServer::on_listen_successful(QSharedPointer<NQ_PROTOCOL_MESSAGE> announcement)
{
    if (!announcement)
        return;
    const QString client = announcement->body.value(QStringLiteral("client_name")).toString();
    if (client.isEmpty())
        return;
    // The announcement is shared with its worker; packing writes into the record, so pack a copy.
    NQ_PROTOCOL_MESSAGE copy = *announcement;
    send_message(client, copy);
}

void NQTcpServer::on_data_session_closed(qlonglong sessID)
{
    set_send_busy(static_cast<int>(sessID), false);
}

void NQTcpServer::on_data_send_completed(QSharedPointer<NQ_PROTOCOL_MESSAGE> msg_ptr)
{
    emit signal_data_send_completed(msg_ptr);
}

void NQTcpServer::on_data_recv_completed_client(QString uuid, QSharedPointer<QByteArray> data,
                                                QSharedPointer<QJsonObject> json)
{
    auto message = QSharedPointer<NQ_PROTOCOL_MESSAGE>::create();
    if (json)
        message->body = *json;
    emit signal_data_recv_completed(m_recvClients.value(uuid), message, data);
}

void NQTcpServer::on_data_recv_close(QString uuid)
{
    set_recv_busy(uuid, false);
    m_recvClients.remove(uuid);
}
