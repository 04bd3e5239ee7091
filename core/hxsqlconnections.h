#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

// Gives every calling thread its own Qt SQL connection to one database, on behalf of
// one owner object: Qt lets a connection be used only by the thread that made it.
// A thread's connection is made and opened on its first use, named after the
// database, the owner and the thread, and removed when that thread finishes or when
// this object is destroyed. Each thread only ever touches its own connection; the
// owner still serialises whatever must not interleave (SQLite writers, for one).
// Reports failures through its results and logs nothing itself.
class hxSqlConnections
{
public:
    // What a connection is opened with; SQLite uses only databaseName (the file).
    struct Settings
    {
        QString databaseName;
        QString host;
        int port = -1;  // -1: the driver's default port
        QString user;
        QString password;
        // Driver options set before opening (QSqlDatabase::setConnectOptions), such as
        // "QSQLITE_BUSY_TIMEOUT=10000".
        QString connectOptions;
        // Run on the connection's own thread right after it opened, for per-connection
        // statements (an SQLite PRAGMA). False, with the reason in *error, fails that open.
        std::function<bool(QSqlDatabase &database, QString *error)> afterOpen;
    };

    // driver: a Qt SQL driver name such as "QSQLITE". databaseKey: what names the
    // database in the connection names (the file path). owner: the object these
    // connections belong to; its address keeps two owners on one file apart.
    hxSqlConnections(const QString &driver, const QString &databaseKey, const void *owner);
    // Removes every connection still registered (see removeAll()).
    ~hxSqlConnections();
    hxSqlConnections(const hxSqlConnections &) = delete;
    hxSqlConnections &operator=(const hxSqlConnections &) = delete;

    // Whether Qt can load the driver. Asked once at construction, without letting
    // Qt print its "driver not loaded" warning.
    bool driverAvailable() const;
    QString driver() const;

    // Settings for connections made after the call. Connections already made keep
    // theirs until they are removed.
    void setSettings(const Settings &settings);
    Settings settings() const;

    // Hands out the calling thread's connection, open. Makes it on the thread's first
    // use and reopens it when it was closed. Returns false with the reason in *error
    // (may be null) when the driver is missing or the database does not open.
    // The caller drops its copy (and every query on it) before the thread ends.
    bool acquire(QSqlDatabase *connection, QString *error);

    // Whether the calling thread has a connection that is open.
    bool isOpenInCurrentThread() const;

    // The name the calling thread's connection has or will get.
    QString connectionNameForCurrentThread() const;

    // Removes every connection of this object, whichever thread made it. The caller
    // makes sure that no thread is using one at that moment; a thread that calls
    // acquire() afterwards gets a fresh connection.
    void removeAll();

private:
    struct Registry;

    QString m_driver;
    QString m_databaseKey;
    const void *m_owner;
    bool m_driverAvailable;
    // Shared with the thread-finished handlers, which may run while this object goes away.
    std::shared_ptr<Registry> m_registry;
};
