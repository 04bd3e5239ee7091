/*
 * Keeps a table from thread to connection name in a registry, while Qt's own connection list holds
 * the databases themselves. acquire() enters the calling thread on its first use, then looks its
 * connection up by name, opens it when closed and runs the afterOpen set-up. An entry leaves the
 * table through the finished handler of its thread or through removeAll(), which the destructor
 * calls too. The registry's mutex covers the table and the settings; databases are opened and
 * removed outside it.
 */
#include "hxsqlconnections.h"

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QThread>


// The finished handlers hold the registry weakly: one that fires after the owning object is gone
// does nothing, and one already running keeps the registry alive until it is done.
struct hxSqlConnections::Registry
{
    struct Entry
    {
        QString name;
        // Kept so that the handler goes together with its entry. Otherwise a thread that calls
        // acquire() again after removeAll() would collect a second handler.
        QMetaObject::Connection onThreadFinished;
    };

    mutable QMutex mutex;
    Settings settings;
    // Keyed by the thread's address. An entry has to go when its thread finishes, since a later
    // QThread may get the same address and would be taken for the old one.
    QHash<QThread *, Entry> entries;

    // Takes the thread's entry out under the lock; the connection itself is removed
    // outside it, since removal closes the database.
    void removeThread(QThread *thread)
    {
        Entry entry;
        {
            QMutexLocker lock(&mutex);
            const auto it = entries.find(thread);
            // removeEverything() may have taken the entry first; then the connection is its to
            // remove.
            if (it == entries.end())
                return;
            entry = it.value();
            entries.erase(it);
        }
        QObject::disconnect(entry.onThreadFinished);
        QSqlDatabase::removeDatabase(entry.name);
    }

    void removeEverything()
    {
        QHash<QThread *, Entry> taken;
        {
            QMutexLocker lock(&mutex);
            // The swap empties the table in one step, so an entry is taken either here or in
            // removeThread(), not by both.
            taken.swap(entries);
        }
        for (const Entry &entry : qAsConst(taken)) {
            QObject::disconnect(entry.onThreadFinished);
            QSqlDatabase::removeDatabase(entry.name);
        }
    }
};

hxSqlConnections::hxSqlConnections(const QString &driver, const QString &databaseKey, const void *owner)
    : m_driver(driver)
    , m_databaseKey(databaseKey)
    , m_owner(owner)
    , m_driverAvailable(QSqlDatabase::isDriverAvailable(driver))
    , m_registry(std::make_shared<Registry>())
{
}

hxSqlConnections::~hxSqlConnections()
{
    removeAll();
}

bool hxSqlConnections::driverAvailable() const
{
    return m_driverAvailable;
}

QString hxSqlConnections::driver() const
{
    return m_driver;
}

void hxSqlConnections::setSettings(const Settings &settings)
{
    QMutexLocker lock(&m_registry->mutex);
    m_registry->settings = settings;
}

hxSqlConnections::Settings hxSqlConnections::settings() const
{
    QMutexLocker lock(&m_registry->mutex);
    return m_registry->settings;
}

QString hxSqlConnections::connectionNameForCurrentThread() const
{
    // Both addresses are written in base 16: key a.db, owner at 0x1f40 and thread at 0x2a00 give
    // "a.db|owner-1f40|thread-2a00".
    return QStringLiteral("%1|owner-%2|thread-%3")
        .arg(m_databaseKey)
        .arg(reinterpret_cast<quintptr>(m_owner), 0, 16)
        .arg(reinterpret_cast<quintptr>(QThread::currentThread()), 0, 16);
}

bool hxSqlConnections::acquire(QSqlDatabase *connection, QString *error)
{
    if (!m_driverAvailable) {
        if (error)
            *error = QStringLiteral("the SQL driver %1 is not installed").arg(m_driver);
        return false;
    }
    QThread *thread = QThread::currentThread();
    const QString name = connectionNameForCurrentThread();
    {
        QMutexLocker lock(&m_registry->mutex);
        if (!m_registry->entries.contains(thread)) {
            QSqlDatabase made = QSqlDatabase::addDatabase(m_driver, name);
            const Settings &settings = m_registry->settings;
            // Empty texts are left out, so the driver keeps its own defaults for them.
            if (!settings.databaseName.isEmpty())
                made.setDatabaseName(settings.databaseName);
            if (!settings.host.isEmpty())
                made.setHostName(settings.host);
            made.setPort(settings.port);
            if (!settings.user.isEmpty())
                made.setUserName(settings.user);
            if (!settings.password.isEmpty())
                made.setPassword(settings.password);
            if (!settings.connectOptions.isEmpty())
                made.setConnectOptions(settings.connectOptions);
            // Runs on the finishing thread itself (QThread or adopted native thread), the
            // only thread allowed to close this connection while it lives.
            const std::weak_ptr<Registry> registry = m_registry;
            const QMetaObject::Connection onFinished
                = QObject::connect(thread, &QThread::finished, [registry, thread]() {
                      if (const std::shared_ptr<Registry> alive = registry.lock())
                          alive->removeThread(thread);
                  });
            m_registry->entries.insert(thread, Registry::Entry{name, onFinished});
        }
    }
    // The false stops Qt from opening the connection by itself here; the open() below does it,
    // where a failure can be reported.
    QSqlDatabase database = QSqlDatabase::database(name, false);
    if (!database.isOpen()) {
        if (!database.open()) {
            if (error)
                *error = database.lastError().text();
            return false;
        }
        // settings() copies under the lock and lets go of it, so afterOpen runs without the mutex
        // and a slow set-up does not hold up other threads.
        const std::function<bool(QSqlDatabase &, QString *)> afterOpen = settings().afterOpen;
        if (afterOpen && !afterOpen(database, error)) {
            // Closed again, so the next use opens and runs the set-up once more.
            database.close();
            return false;
        }
    }
    if (connection)
        *connection = database;
    return true;
}

bool hxSqlConnections::isOpenInCurrentThread() const
{
    {
        // The lock ends with this block; the lookup below needs only the thread's own name and
        // opens nothing.
        QMutexLocker lock(&m_registry->mutex);
        if (!m_registry->entries.contains(QThread::currentThread()))
            return false;
    }
    return QSqlDatabase::database(connectionNameForCurrentThread(), false).isOpen();
}

void hxSqlConnections::removeAll()
{
    m_registry->removeEverything();
}
