#include "nqtcpserver.h"

#include "hxapppaths.h"
#include "hxlogthrottle.h"
#include "hxnetlog.h"
#include "hxtlskeycheck.h"
#include "hxunsentbudget.h"
#include "nqclientsession.h"
#include "nqconstants.h"
#include "nqpeeraddress.h"
#include "nqsessionbacklog.h"
#include "nqsessioninput.h"
#include "nqthreadstop.h"
#include "tcpclientrecv.h"
#include "tcpserversend.h"

#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <limits>

namespace {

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

} // namespace

NQTcpServer::NQTcpServer(const TcpServerParam &param, QObject *parent)
    : QTcpServer(parent)
    , m_param(param)
    , m_table(param.clientNames, param.network.nameTakeoverSilenceMs)
    , m_warnings(std::make_shared<hxLogThrottle>(param.network.peerWarningIntervalMs))
    , m_unsent(std::make_shared<hxUnsentBudget>(param.network.totalMaxUnsentBytes))
{
    registerNetMetaTypes();
    m_clock.start();
    make_workers();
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
        else if (!hxKeyMatchesCertificate(certBytes, keyBytes))
            problem = QStringLiteral("the key %1 does not belong to the certificate %2")
                          .arg(m_param.network.tlsKey, m_param.network.tlsCertificate);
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

bool NQTcpServer::admit_connection(const QHostAddress &peer, SessionEntry *evicted, QString *why)
{
    const NetworkPara &limits = m_param.network;
    int room = 0;
    if (m_table.sessions_from(peer) >= limits.maxConnectionsPerPeer) {
        // Closing the address's own idle session keeps a peer that tops up idle connections
        // from locking out the real clients behind the same address.
        room = m_table.oldest_unbound_session(peer);
        if (room == 0) {
            *why = QStringLiteral("%1 holds %2 connections already, all bound; a further one is closed at once")
                       .arg(peer.toString())
                       .arg(limits.maxConnectionsPerPeer);
            return false;
        }
        *why = QStringLiteral("%1 holds %2 connections already; its oldest unbound session is closed to make "
                              "room for a new one")
                   .arg(peer.toString())
                   .arg(limits.maxConnectionsPerPeer);
    } else if (m_table.session_count() >= limits.maxConnections) {
        room = m_table.oldest_unbound_session();
        if (room == 0) {
            *why = QStringLiteral("%1 connections are open and bound; a connection from %2 is closed at once")
                       .arg(limits.maxConnections)
                       .arg(peer.toString());
            return false;
        }
        *why = QStringLiteral("The table is full; the oldest unbound session is closed to make room for "
                              "a connection from %1")
                   .arg(peer.toString());
    }
    if (room != 0) {
        QStringList noNames;
        *evicted = take_session_locked(room, &noNames);
    }
    return true;
}

nqClientSession *NQTcpServer::make_session(qintptr descriptor, int sessId, const QHostAddress &peer,
                                           const std::shared_ptr<nqSessionBacklog> &backlog)
{
    const NetworkPara &limits = m_param.network;
    nqSessionSetup setup;
    setup.sessId = sessId;
    setup.peer = peer;
    setup.unboundMaxBodyBytes = limits.unboundMaxBodyBytes;
    setup.maxBodyBytes = limits.maxMessageBytes;
    setup.maxUnsentBytes = limits.sessionMaxUnsentBytes;
    setup.tlsHandshakeTimeoutMs = limits.tlsHandshakeTimeoutMs;
    setup.backlog = backlog;
    setup.warnings = m_warnings;
    setup.unsent = m_unsent;
    return m_sslReady ? new nqClientSession(descriptor, setup, m_certificate, m_key, m_protocol)
                      : new nqClientSession(descriptor, setup);
}

void NQTcpServer::incomingConnection(qintptr descriptor)
{
    // Read from the descriptor here: the session's socket exists only on its own thread.
    const QHostAddress peer = nqPeerAddressOf(descriptor);
    SessionEntry evicted;
    QString why;
    int sessId = 0;
    {
        QMutexLocker locker(&m_tableLock);
        if (admit_connection(peer, &evicted, &why))
            sessId = next_session_id();
    }
    if (!why.isEmpty())
        m_warnings->warn("NQTcpServer::incomingConnection", peer.toString(), why);
    close_session(evicted);
    if (sessId == 0) {
        QTcpSocket refused;
        refused.setSocketDescriptor(descriptor);
        refused.abort();
        return;
    }

    const NetworkPara &limits = m_param.network;
    auto backlog = std::make_shared<nqSessionBacklog>(limits.sessionQueueMaxMessages, limits.sessionQueueMaxBytes);
    nqClientSession *session = make_session(descriptor, sessId, peer, backlog);
    auto *thread = new QThread;
    session->moveToThread(thread);
    qCDebug(hxNetLog).noquote() << hxNetEntry("NQTcpServer::incomingConnection",
                                              QStringLiteral("Client %1 connectd %2")
                                                  .arg(descriptor)
                                                  .arg(m_sslReady ? QStringLiteral("using SSL.")
                                                                  : QStringLiteral(" by raw.")));
    connect(thread, &QThread::started, session, &nqClientSession::on_start);
    connect(thread, &QThread::finished, session, &QObject::deleteLater);
    connect(session, &nqClientSession::signal_msg_received, this, &NQTcpServer::on_msg_received);
    connect(session, &nqClientSession::signal_disconnected, this, &NQTcpServer::on_disconnected);
    connect(session, &nqClientSession::signal_unsent_over_budget, this, &NQTcpServer::drop_over_budget);
    connect(this, &NQTcpServer::signal_send_package, session, &nqClientSession::on_sendPackage);
    {
        QMutexLocker locker(&m_tableLock);
        m_sessions.insert(sessId, SessionEntry{thread, session, backlog});
        m_table.add_session(sessId, peer, m_clock.elapsed());
    }
    thread->start(QThread::InheritPriority);
    QTimer::singleShot(limits.bindTimeoutMs, this, [this, sessId] { close_if_unbound(sessId); });
}

void NQTcpServer::close_if_unbound(int sessId)
{
    SessionEntry entry;
    QHostAddress peer;
    {
        QMutexLocker locker(&m_tableLock);
        if (!m_table.has_session(sessId) || m_table.is_bound(sessId))
            return;
        peer = m_table.peer_of(sessId);
        QStringList noNames;
        entry = take_session_locked(sessId, &noNames);
    }
    m_warnings->warn("NQTcpServer::close_if_unbound", peer.toString(),
                     QStringLiteral("Session %1 from %2 did not bind by heartbeat or identify within %3 ms; closed")
                         .arg(sessId)
                         .arg(peer.toString())
                         .arg(m_param.network.bindTimeoutMs));
    close_session(entry);
}

void NQTcpServer::drop_over_budget(int victimId, qint64 heldBytes, qint64 totalBytes)
{
    QStringList offline;
    SessionEntry entry;
    QHostAddress peer;
    {
        QMutexLocker locker(&m_tableLock);
        if (!m_sessions.contains(victimId))
            return;   // gone meanwhile
        peer = m_table.peer_of(victimId);
        entry = take_session_locked(victimId, &offline);
    }
    m_warnings->warn("NQTcpServer::drop_over_budget", peer.toString(),
                     QStringLiteral("Clients do not read: %1 bytes unsent over all sessions, more than %2; dropping "
                                    "session %3 from %4, which holds %5")
                         .arg(totalBytes)
                         .arg(m_unsent->max_total_bytes())
                         .arg(victimId)
                         .arg(peer.toString())
                         .arg(heldBytes));
    close_session(entry);
    for (const QString &name : qAsConst(offline))
        emit signal_client_disconnected(name);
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
        if (it->backlog->release(nqSessionInput::message_bytes(*message)))
            QMetaObject::invokeMethod(it->session, &nqClientSession::on_ready_read, Qt::QueuedConnection);
        m_table.heard_from(sessId, m_clock.elapsed());
    }
    const QJsonObject &body = message->body;
    if (body.contains(QLatin1String(nq::kHeartbeatKey))) {
        handle_heartbeat(sessId, body);
        return;
    }
    if (body.contains(QLatin1String(nq::kIdentifyKey))) {
        if (!handle_identify(sessId, body))
            return;
    } else if (body.contains(kDataRequestKey)) {
        handle_data_request(sessId, body);
        return;
    }
    deliver(sessId, message);
}

void NQTcpServer::handle_heartbeat(int sessId, const QJsonObject &body)
{
    nqClientTable::HeartbeatOutcome outcome;
    QHostAddress peer;
    {
        QMutexLocker locker(&m_tableLock);
        outcome = m_table.heartbeat(sessId, body, QDateTime::currentDateTime(), m_clock.elapsed());
        peer = m_table.peer_of(sessId);
    }
    if (!outcome.warning.isEmpty())
        m_warnings->warn("NQTcpServer::on_msg_received", peer.toString(), outcome.warning);
    if (outcome.connected)
        emit signal_client_connected(outcome.name);
}

bool NQTcpServer::handle_identify(int sessId, const QJsonObject &body)
{
    const QString name = body.value(QLatin1String(nq::kIdentifyKey)).toString();
    QStringList offline;
    SessionEntry refused;
    {
        QMutexLocker locker(&m_tableLock);
        if (m_table.identify(sessId, name, QDateTime::currentDateTime()) == nqClientTable::IdentifyOutcome::Bound)
            return true;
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
        peer = m_table.peer_of(sessId);
        client = m_table.client_of(sessId);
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
        name = m_table.client_of(sessId);
    }
    // Emitted without the lock, so a receiver may answer at once.
    if (!name.isEmpty())
        emit signal_message_received(name, message);
}

NQTcpServer::SessionEntry NQTcpServer::take_session_locked(int sessId, QStringList *offline)
{
    *offline = m_table.remove_session(sessId);
    return m_sessions.take(sessId);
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
        targets = m_table.recipients(client);
    }
    if (targets.isEmpty())
        return;
    // Packed outside the lock: a large body must not hold up the table.
    const QSharedPointer<QByteArray> package = make_package(message);
    QMutexLocker locker(&m_tableLock);
    for (int sessId : qAsConst(targets)) {
        // Posted under the lock, so the session cannot be deleted before the post; it is
        // dropped with the session if that goes first.
        nqClientSession *session = m_sessions.value(sessId).session;
        if (!session)
            continue;
        QMetaObject::invokeMethod(
            session, [session, sessId, package] { session->on_sendPackage(sessId, package); }, Qt::QueuedConnection);
    }
}

void NQTcpServer::server_end()
{
    QList<SessionEntry> entries;
    {
        QMutexLocker locker(&m_tableLock);
        entries = m_sessions.values();
        m_sessions.clear();
        m_table.forget_sessions();
    }
    for (const SessionEntry &entry : qAsConst(entries))
        close_session(entry);
    stop_workers();
    close();
}

QMap<QString, ClientInfo> NQTcpServer::clients_snapshot() const
{
    QMutexLocker locker(&m_tableLock);
    return m_table.clients();
}

int NQTcpServer::session_count() const
{
    QMutexLocker locker(&m_tableLock);
    return m_sessions.size();
}

NQTcpServer::SessionStats NQTcpServer::session_stats(int sessId) const
{
    QMutexLocker locker(&m_tableLock);
    const SessionEntry entry = m_sessions.value(sessId);
    SessionStats stats;
    if (!entry.session)
        return stats;
    stats.undeliveredMessages = entry.backlog->messages();
    stats.undeliveredBytes = entry.backlog->bytes();
    stats.peakUndeliveredMessages = entry.backlog->peak_messages();
    stats.peakUndeliveredBytes = entry.backlog->peak_bytes();
    stats.peakHeldInputBytes = entry.session->peak_held_input_bytes();
    return stats;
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
        worker->set_deadline_rule(m_param.network.transferMinBytesPerSecond, m_param.network.transferMinDeadlineMs);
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
    const QString client = announcement->body.value(QLatin1String(nq::kClientNameKey)).toString();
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

void NQTcpServer::on_data_recv_completed(QString strClient, QSharedPointer<QByteArray> data,
                                         QSharedPointer<QJsonObject> json)
{
    auto message = QSharedPointer<NQ_PROTOCOL_MESSAGE>::create();
    if (json)
        message->body = *json;
    emit signal_data_recv_completed(strClient, message, data);
}

void NQTcpServer::on_data_recv_completed_client(QString uuid, QSharedPointer<QByteArray> data,
                                                QSharedPointer<QJsonObject> json)
{
    on_data_recv_completed(m_recvClients.value(uuid), data, json);
}

void NQTcpServer::on_data_recv_close(QString uuid)
{
    set_recv_busy(uuid, false);
    m_recvClients.remove(uuid);
}
