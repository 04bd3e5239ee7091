#include "databasesql.h"

#include "hxcorelog.h"
#include "hxsqlconnections.h"
#include "resultdbconstants.h"

#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace {

const QString kSqlite = QStringLiteral("QSQLITE");
const QString kMysql = QStringLiteral("QMYSQL");

// Settings apply to connections opened afterwards; without a usable driver there are none.
void changeSettings(hxSqlConnections *connections, const std::function<void(hxSqlConnections::Settings &)> &change)
{
    if (!connections)
        return;
    hxSqlConnections::Settings settings = connections->settings();
    change(settings);
    connections->setSettings(settings);
}

} // namespace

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
    m_connections = std::move(connections);
}

DataBaseSql::~DataBaseSql()
{
    QMutexLocker lock(&m_mutex);
    m_connections.reset();
}

bool DataBaseSql::initDB()
{
    return open();
}

bool DataBaseSql::open()
{
    QMutexLocker lock(&m_mutex);
    QSqlDatabase database;
    return connection("open", &database);
}

void DataBaseSql::close()
{
    QMutexLocker lock(&m_mutex);
    if (m_connections)
        m_connections->removeAll();
}

void DataBaseSql::setDatabaseName(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    changeSettings(m_connections.get(), [&](hxSqlConnections::Settings &settings) { settings.databaseName = name; });
}

void DataBaseSql::setHostPort(const QString &host, int port)
{
    QMutexLocker lock(&m_mutex);
    changeSettings(m_connections.get(), [&](hxSqlConnections::Settings &settings) {
        settings.host = host;
        settings.port = port;
    });
}

void DataBaseSql::setUserPassword(const QString &user, const QString &password)
{
    QMutexLocker lock(&m_mutex);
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
    return runStatement("insertRow", buildInsertSql(table, values));
}

bool DataBaseSql::updateRow(const QString &table, const QVariantMap &values)
{
    Q_UNUSED(values)
    qCWarning(hxCoreLog, "updateRow %s: row update is not offered; nothing changed", qUtf8Printable(table));
    return false;
}

bool DataBaseSql::deleteRows(const QString &table, const BoundSql &condition)
{
    if (table.isEmpty() || condition.isEmpty()) {
        qCWarning(hxCoreLog, "deleteRows: refused without a table and a condition (table \"%s\")",
                  qUtf8Printable(table));
        return false;
    }
    return runStatement("deleteRows", buildDeleteSql(table, condition));
}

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
    case 1:
        return BoundSql{select + recognitions + QStringLiteral(" where time > ? and time < ? and model = ?"),
                        {time1, time2, conditions.value(QStringLiteral("name")).toString()}};
    case 2:
    case 4: {
        const bool modelsOnly = !count && conditions.value(QStringLiteral("CheckType")).toString()
                                              == QLatin1String("Count");
        const QString head = modelsOnly ? QStringLiteral("select model from ") : select;
        return BoundSql{head + recognitions + QStringLiteral(" where time > ? and time < ?"), {time1, time2}};
    }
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

QRecursiveMutex *DataBaseSql::operationLock() const
{
    return &m_mutex;
}

bool DataBaseSql::connection(const char *operation, QSqlDatabase *database)
{
    if (!m_connections) {
        qCWarning(hxCoreLog, "%s: no connection to %s (driver %s unusable)", operation, qUtf8Printable(m_path),
                  qUtf8Printable(m_driver));
        return false;
    }
    QString error;
    if (!m_connections->acquire(database, &error)) {
        qCWarning(hxCoreLog, "%s: cannot open %s: %s", operation, qUtf8Printable(m_path), qUtf8Printable(error));
        return false;
    }
    return true;
}

bool DataBaseSql::runStatement(const char *operation, const BoundSql &statement, SqlRows *rows)
{
    QMutexLocker lock(&m_mutex);
    if (statement.isEmpty()) {
        qCWarning(hxCoreLog, "%s: empty statement refused", operation);
        return false;
    }
    QSqlDatabase database;
    if (!connection(operation, &database))
        return false;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(statement.text)) {
        qCWarning(hxCoreLog, "%s: statement refused: %s [%s]", operation, qUtf8Printable(query.lastError().text()),
                  qUtf8Printable(statement.text));
        return false;
    }
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec() || query.lastError().isValid()) {
        qCWarning(hxCoreLog, "%s: failed: %s [%s]", operation, qUtf8Printable(query.lastError().text()),
                  qUtf8Printable(statement.text));
        return false;
    }
    if (rows) {
        while (query.next())
            rows->append(query.record());
        if (query.lastError().isValid()) {
            qCWarning(hxCoreLog, "%s: reading rows failed: %s", operation, qUtf8Printable(query.lastError().text()));
            return false;
        }
    }
    return true;
}
