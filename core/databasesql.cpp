/*
 * Turns table operations and history conditions into SQL with bound values and runs them one at a
 * time on connections obtained from hxSqlConnections. Public calls build a BoundSql and hand it to
 * runStatement or runInsert, which take the writer lock and end in execute, where the statement is
 * prepared, bound, run and read. The inner helpers runQuery, connection, acquire and execute take
 * no lock themselves and rely on their caller for it. An object whose driver is unusable holds no
 * connections, and its operations then fail with a reason. Settings are to be made before the
 * first open.
 */
#include "databasesql.h"

#include "hxcorelog.h"
#include "hxsqlconnections.h"
#include "resultdbconstants.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <mutex>

namespace {

const QString kSqlite = QStringLiteral("QSQLITE");
const QString kMysql = QStringLiteral("QMYSQL");

// Settings apply to connections opened afterwards; without a usable driver there are none.
void changeSettings(hxSqlConnections *connections, const std::function<void(hxSqlConnections::Settings &)> &change)
{
    if (!connections)
        return;
    // The settings are copied, changed and put back as a whole, so fields a setter does not touch
    // survive: a new host leaves the database name as it was.
    hxSqlConnections::Settings settings = connections->settings();
    change(settings);
    connections->setSettings(settings);
}

} // namespace

// Neither failure path throws: the object exists but m_connections stays null, which acquire later
// reports as an error.
DataBaseSql::DataBaseSql(const QString &databasePath, const QString &driverName)
    : m_path(databasePath)
    , m_driver(driverName)
{
    if (driverName != kSqlite && driverName != kMysql) {
        qCWarning(hxCoreLog, "database %s: unknown driver %s; every operation will fail", qUtf8Printable(databasePath),
                  qUtf8Printable(driverName));
        return;
    }
    auto connections = std::make_unique<hxSqlConnections>(driverName, databasePath, this);
    if (!connections->driverAvailable()) {
        qCWarning(hxCoreLog, "database %s: driver %s is not installed; every operation will fail",
                  qUtf8Printable(databasePath), qUtf8Printable(driverName));
        return;
    }
    // A server driver gets its database name through setDatabaseName before opening.
    if (driverName == kSqlite) {
        hxSqlConnections::Settings settings;
        settings.databaseName = databasePath;
        connections->setSettings(settings);
    }
    // The member is set only here, so a non-null pointer means a known and installed driver.
    m_connections = std::move(connections);
}

DataBaseSql::~DataBaseSql()
{
    // Taking the lock waits for an operation still running on another thread, so the connections
    // are not dropped in the middle of a statement.
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    m_connections.reset();
}

// Makes no tables; that is left to createTable.
bool DataBaseSql::initDB()
{
    return open();
}

bool DataBaseSql::open(QString *error)
{
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    // The handle is discarded on return: the call only shows whether a connection can be had, and
    // each later statement acquires its own.
    QSqlDatabase database;
    return connection("open", &database, error);
}

void DataBaseSql::close()
{
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    // The pool object and its settings stay, so a later operation can ask it for a connection
    // again.
    if (m_connections)
        m_connections->removeAll();
}

// m_path is left alone: databasePath() and the error texts go on showing the name given to the
// constructor.
void DataBaseSql::setDatabaseName(const QString &name)
{
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    changeSettings(m_connections.get(), [&](hxSqlConnections::Settings &settings) { settings.databaseName = name; });
}

void DataBaseSql::setHostPort(const QString &host, int port)
{
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    changeSettings(m_connections.get(), [&](hxSqlConnections::Settings &settings) {
        settings.host = host;
        settings.port = port;
    });
}

void DataBaseSql::setUserPassword(const QString &user, const QString &password)
{
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    changeSettings(m_connections.get(), [&](hxSqlConnections::Settings &settings) {
        settings.user = user;
        settings.password = password;
    });
}

bool DataBaseSql::createTable(const QString &table, const QString &keyColumn, const QVariantMap &columns)
{
    if (m_driver != kSqlite) {
        qCWarning(hxCoreLog, "createTable %s: tables are made for SQLite only, not %s", qUtf8Printable(table),
                  qUtf8Printable(m_driver));
        return false;
    }
    const QString sql = buildCreateTableSql(table, keyColumn, QLatin1String(ResultDb::kKeyType), columns);
    return runStatement("createTable", BoundSql{sql, {}});
}

bool DataBaseSql::insertRow(const QString &table, const QVariantMap &values)
{
    if (table.isEmpty() || values.isEmpty()) {
        qCWarning(hxCoreLog, "insertRow: nothing to insert (table \"%s\", %d values)", qUtf8Printable(table),
                  int(values.size()));
        return false;
    }
    return runInsert("insertRow", buildInsertSql(table, values));
}

bool DataBaseSql::updateRow(const QString &table, const QVariantMap &values)
{
    Q_UNUSED(values)
    qCWarning(hxCoreLog, "updateRow %s: row update is not offered; nothing changed", qUtf8Printable(table));
    return false;
}

// An empty condition is refused because a delete without one would empty the table. True means the
// statement ran, even when no row matched.
bool DataBaseSql::deleteRows(const QString &table, const BoundSql &condition)
{
    if (table.isEmpty() || condition.isEmpty()) {
        qCWarning(hxCoreLog, "deleteRows: refused without a table and a condition (table \"%s\")",
                  qUtf8Printable(table));
        return false;
    }
    return runStatement("deleteRows", buildDeleteSql(table, condition));
}

// Only builds the statement and touches no connection. A map without "Type" reads as 0 and so
// becomes the exact-time lookup, whereas an unknown number such as 9 gives an empty statement,
// which execute refuses.
BoundSql DataBaseSql::buildQuery(const QVariantMap &conditions)
{
    const int type = conditions.value(QStringLiteral("Type")).toInt();
    const bool count = conditions.value(QStringLiteral("Count")).toInt() == 1;
    const QString time1 = conditions.value(QStringLiteral("time1")).toString();
    const QString time2 = conditions.value(QStringLiteral("time2")).toString();
    const QString select = count ? QStringLiteral("select count(*) from ") : QStringLiteral("select * from ");
    const QString recognitions = QLatin1String(ResultDb::kRecognitionTable);

    switch (type) {
    case 0:
        return BoundSql{select + recognitions + QStringLiteral(" where time = ?"), {time1}};
    // Both bounds are exclusive: a row stamped exactly time1 or time2 is left out. Times written
    // year first with fixed width sort as text in time order.
    case 1:
        return BoundSql{select + recognitions + QStringLiteral(" where time > ? and time < ? and model = ?"),
                        {time1, time2, conditions.value(QStringLiteral("name")).toString()}};
    case 2:
    case 4: {
        // Count = 1 wins over CheckType. {Type 2, CheckType "Count"} selects just the model
        // column, one row per recognition; adding Count = 1 turns it into a single count(*) row.
        const bool modelsOnly = !count && conditions.value(QStringLiteral("CheckType")).toString()
                                              == QLatin1String("Count");
        const QString head = modelsOnly ? QStringLiteral("select model from ") : select;
        return BoundSql{head + recognitions + QStringLiteral(" where time > ? and time < ?"), {time1, time2}};
    }
    // The class is bound as text, but passes through an integer first: "5" stays "5", while text
    // that is no number becomes "0".
    case 3:
        return BoundSql{select + QLatin1String(ResultDb::kLogTable)
                            + QStringLiteral(" where time > ? and time < ? and class = ? order by time desc"),
                        {time1, time2,
                         QString::number(conditions.value(QStringLiteral("logType")).toInt())}};
    default:
        return BoundSql();
    }
}

QString DataBaseSql::databasePath() const
{
    return m_path;
}

QString DataBaseSql::driverName() const
{
    return m_driver;
}

// This is the lock the operations here take, so holding it keeps those of other threads out. The
// pointer is valid only as long as this object lives.
hxTicketLock *DataBaseSql::operationLock() const
{
    return &m_writerLock;
}

// The callback is kept in the settings, so whatever it captures by reference must live as long as
// they do.
void DataBaseSql::setConnectionSetup(const QString &connectOptions,
                                     const std::function<bool(QSqlDatabase &, QString *)> &afterOpen)
{
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    changeSettings(m_connections.get(), [&](hxSqlConnections::Settings &settings) {
        settings.connectOptions = connectOptions;
        settings.afterOpen = afterOpen;
    });
}

// Adds logging and an optional error to acquire, which writes through its pointer unchecked and
// therefore gets the local string.
bool DataBaseSql::connection(const char *operation, QSqlDatabase *database, QString *error)
{
    QString reason;
    if (acquire(database, &reason))
        return true;
    qCWarning(hxCoreLog, "%s: %s", operation, qUtf8Printable(reason));
    if (error)
        *error = reason;
    return false;
}

bool DataBaseSql::acquire(QSqlDatabase *database, QString *error)
{
    if (!m_connections) {
        *error = QStringLiteral("no connection to %1 (driver %2 unusable)").arg(m_path, m_driver);
        return false;
    }
    QString openError;
    if (!m_connections->acquire(database, &openError)) {
        *error = QStringLiteral("cannot open %1: %2").arg(m_path, openError);
        return false;
    }
    return true;
}

// Makes one attempt only, unlike runInsert. rows and error may be null.
bool DataBaseSql::runStatement(const char *operation, const BoundSql &statement, SqlRows *rows, QString *error)
{
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    return runQuery(operation, statement, rows, error);
}

bool DataBaseSql::runInsert(const char *operation, const BoundSql &statement)
{
    QString error;
    if (tryInsert(statement, &error) == InsertOutcome::Stored)
        return true;
    qCWarning(hxCoreLog, "%s: row not stored, also on a second try: %s", operation, qUtf8Printable(error));
    return false;
}

// The lock is held over both tries, so no other operation comes between them. error must not be
// null, and it keeps the first failure's text even if the second try succeeds: callers must go by
// the outcome.
DataBaseSql::InsertOutcome DataBaseSql::tryInsert(const BoundSql &statement, QString *error)
{
    std::lock_guard<hxTicketLock> lock(m_writerLock);
    bool refused = false;
    if (execute(statement, nullptr, error, &refused))
        return InsertOutcome::Stored;
    // A statement that does not fit the file would fail the same way again, so it gets no second
    // try.
    if (refused)
        return InsertOutcome::Refused;
    // A locked or busy file, or a passing I/O fault, is often gone a moment later: one more
    // try before the row counts as not stored.
    qCDebug(hxCoreLog, "insert: %s; trying once more", qUtf8Printable(*error));
    // No refused flag is passed here, so whatever goes wrong this time counts as Failed.
    return execute(statement, nullptr, error) ? InsertOutcome::Stored : InsertOutcome::Failed;
}

bool DataBaseSql::runQuery(const char *operation, const BoundSql &statement, SqlRows *rows, QString *error)
{
    QString reason;
    if (execute(statement, rows, &reason))
        return true;
    qCWarning(hxCoreLog, "%s: %s", operation, qUtf8Printable(reason));
    if (error)
        *error = reason;
    return false;
}

// error must point to a string; rows and refused may be null. refused is written only when prepare
// fails, so the caller has to initialise it.
bool DataBaseSql::execute(const BoundSql &statement, SqlRows *rows, QString *error, bool *refused)
{
    if (statement.isEmpty()) {
        *error = QStringLiteral("empty statement refused");
        return false;
    }
    QSqlDatabase database;
    if (!acquire(&database, error))
        return false;
    QSqlQuery query(database);
    // Must be set before the query runs; it lets Qt read row by row without caching the result a
    // second time.
    query.setForwardOnly(true);
    if (!query.prepare(statement.text)) {
        *error = QStringLiteral("statement refused: %1 [%2]").arg(query.lastError().text(), statement.text);
        // SQLite's plain SQL error: the statement itself does not fit the file (a busy or
        // damaged file has codes of its own).
        constexpr char kSqlError[] = "1";
        // A missing table gives code 1 and counts as refused. A busy file gives 5 and leaves the
        // flag false, so tryInsert goes on to its second try.
        if (refused)
            *refused = query.lastError().nativeErrorCode() == QLatin1String(kSqlError);
        return false;
    }
    // Values are bound by position and must stand in the order of the placeholders in the text.
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec() || query.lastError().isValid()) {
        *error = QStringLiteral("failed: %1 [%2]").arg(query.lastError().text(), statement.text);
        return false;
    }
    // Rows are appended, so earlier contents of the list remain.
    if (rows) {
        while (query.next())
            rows->append(query.record());
        // next() returns false at the end of the result as well as on a read error; only lastError
        // tells them apart. Rows read before the error stay in the list.
        if (query.lastError().isValid()) {
            *error = QStringLiteral("reading rows failed: %1").arg(query.lastError().text());
            return false;
        }
    }
    return true;
}
