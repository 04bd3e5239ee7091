#pragma once

#include "dbrecords.h"
#include "hxsqltext.h"
#include "hxticketlock.h"

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>

class hxSqlConnections;
class QSqlDatabase;
struct LocateResult;

// Rows of a finished query, copied out: one record (column names and values) per row.
using SqlRows = QVector<QSqlRecord>;

// Base of the result database: one database file reached through one Qt SQL
// connection per calling thread, table creation and row writes from column maps,
// and the operations a concrete result database implements.
//
// Safe to use from several threads at once: every operation runs on the calling thread's
// own connection and finishes its query before it returns (an open SELECT would hold
// SQLite's read lock). Operations that write take the object's writer lock for their whole
// run, which serves waiting writers in arrival order and which the holder may take again;
// reads (runQuery) take no lock, so a long selection never holds up a writer.
// Every failure returns false (or empty) and is logged once in the "hx.core" category.
// The object must outlive every thread that is inside one of its operations.
class DataBaseSql : public QObject
{
    Q_OBJECT

public:
    // databasePath: the SQLite file for "QSQLITE" (made on first open when missing).
    // driverName: "QSQLITE" or "QMYSQL" (the server's settings then come through the
    // setters). Another name, or a driver Qt does not have, leaves the object without
    // connections: it logs why once, and every operation fails. Opens nothing.
    DataBaseSql(const QString &databasePath, const QString &driverName);
    // Removes every connection the object made, in any thread.
    ~DataBaseSql() override;

    // Opens the calling thread's connection; false when it does not open.
    virtual bool initDB();
    // Inserts one row; values maps column name to value, bound as its text.
    // False for an empty table name or map (nothing is run) and when the database refuses.
    virtual bool insertRow(const QString &table, const QVariantMap &values);
    // No database of the station updates rows this way: always false, changes nothing.
    virtual bool updateRow(const QString &table, const QVariantMap &values);
    // Deletes the rows the condition selects. False for an empty table name or an
    // empty condition (a whole-table delete is never done by accident) and on failure.
    virtual bool deleteRows(const QString &table, const BoundSql &condition);
    // Runs the caller's own statement text (no values); rows of a SELECT go to out. It may
    // write, so it runs as a writer.
    virtual bool execSql(const QString &sql, SqlRows &out) = 0;
    // Runs the selection the conditions describe (see buildQuery); rows go to out.
    virtual bool selectData(const QVariantMap &conditions, SqlRows &out) = 0;
    // Stores one log row; false when it was not stored.
    virtual bool insertWarning(WarningRecord record) = 0;
    // Keeps the `keep` newest log rows of one log class and deletes the rest of that class.
    virtual bool trimWarnings(unsigned int logClass, unsigned int keep) = 0;
    // Empties the recognition and log tables.
    virtual bool deleteAll() = 0;
    // Deletes the recognition rows whose time text is earlier than `time`.
    virtual bool deleteBefore(const QString &time) = 0;
    // The selection statement for the conditions map, values bound:
    // "Type" 0 recognitions at exactly "time1"; 1 recognitions strictly between
    // "time1" and "time2" of model "name"; 2 and 4 recognitions strictly between
    // the times ("CheckType" "Count" selects the model column only); 3 log rows of
    // class "logType" strictly between the times, newest first. "Count" 1 counts
    // the rows instead. Empty for any other type. Times are "yyyy-MM-dd hh:mm:ss".
    virtual BoundSql buildQuery(const QVariantMap &conditions);
    // Stores one positioning row; false when it was not stored.
    virtual bool insertValue(const LocateResult &record) = 0;

    // Opens the calling thread's connection; false, with the reason in *error when given,
    // when it does not open.
    bool open(QString *error = nullptr);
    // Removes the connections of every thread; the next operation of a thread opens
    // its own again. Call only while no other thread is inside an operation.
    void close();
    // Server settings for connections opened afterwards (unused by SQLite).
    void setDatabaseName(const QString &name);
    void setHostPort(const QString &host, int port);
    void setUserPassword(const QString &user, const QString &password);

    // Creates the table when it does not exist, with the key column first as an
    // auto-increment integer key and then columns (name to SQL type text) in key order.
    // SQLite only; false for another driver, a bad name or a refused statement.
    bool createTable(const QString &table, const QString &keyColumn, const QVariantMap &columns);

    QString databasePath() const;
    QString driverName() const;

protected:
    // Runs one statement with its bound values on the calling thread's connection,
    // under the writer lock; rows of a SELECT are copied to *rows when given. Empty text is
    // refused. False, logged with `operation` and the database's error text (also put in
    // *error when given), on failure.
    bool runStatement(const char *operation, const BoundSql &statement, SqlRows *rows = nullptr,
                      QString *error = nullptr);
    // As runStatement, for an insert: a failed one is tried once more before it is reported.
    bool runInsert(const char *operation, const BoundSql &statement);
    // What an insert came to: stored; refused, because the database cannot compile the
    // statement (a table or column it does not have), so no later try can store it; or failed
    // while it ran (a full disk, a locked or damaged file, a refusing trigger).
    enum class InsertOutcome { Stored, Refused, Failed };
    // An insert and, unless it was stored or refused, one more try, under the writer lock;
    // nothing is logged. The database's error text of a failure goes to *error.
    InsertOutcome tryInsert(const BoundSql &statement, QString *error);
    // As runStatement but without the writer lock, for statements that write no rows
    // (selections, checkpoints): they run beside the writers.
    bool runQuery(const char *operation, const BoundSql &statement, SqlRows *rows = nullptr,
                  QString *error = nullptr);
    // The writer lock; held by operations that run several statements as one.
    hxTicketLock *operationLock() const;
    // Driver options and a set-up step for every connection opened afterwards (see
    // hxSqlConnections::Settings).
    void setConnectionSetup(const QString &connectOptions,
                            const std::function<bool(QSqlDatabase &, QString *)> &afterOpen);

private:
    // The calling thread's connection, open; false, logged with `operation` (and the reason
    // put in *error when given), when it is not.
    bool connection(const char *operation, QSqlDatabase *database, QString *error = nullptr);
    bool acquire(QSqlDatabase *database, QString *error);
    // Runs the statement on the calling thread's connection; false with the reason in *error,
    // and *refused (when given) set when the database could not compile the statement.
    bool execute(const BoundSql &statement, SqlRows *rows, QString *error, bool *refused = nullptr);

    QString m_path;
    QString m_driver;
    std::unique_ptr<hxSqlConnections> m_connections;  // null: no usable driver
    mutable hxTicketLock m_writerLock;
};
