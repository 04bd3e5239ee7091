#include "detectdatadb.h"

#include "hxapppaths.h"
#include "hxcorelog.h"
#include "resultdbconstants.h"
#include "resultrecords.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <mutex>

namespace {

QString recognitionTable() { return QLatin1String(ResultDb::kRecognitionTable); }
QString timeTable() { return QLatin1String(ResultDb::kTimeTable); }
QString logTable() { return QLatin1String(ResultDb::kLogTable); }
QString positioningTable() { return QLatin1String(ResultDb::kPositioningTable); }
QString keyColumn() { return QLatin1String(ResultDb::kKeyColumn); }

// The positioning table is made by a fixed statement; its layout (backquoted names,
// tab-separated definitions) is what existing database files hold.
QString positioningTableSql()
{
    const QStringList definitions = {
        QStringLiteral("uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"),
        QStringLiteral("`create_time`  timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP"),
        QStringLiteral("`modeName` VARCHAR(256) NOT NULL"),
        QStringLiteral("`runState` TEXT"),
        QStringLiteral("`ImagePath` TEXT"),
        QStringLiteral("`center` VARCHAR(256) NOT NULL"),
        QStringLiteral("`centerPix` VARCHAR(256) NOT NULL"),
        QStringLiteral("`errorCode` TINYINT UNSIGNED NOT NULL"),
        QStringLiteral("`score` double DEFAULT '0'"),
        QStringLiteral("`angle` double DEFAULT '0'"),
        QStringLiteral("`runtime` double DEFAULT '0'"),
    };
    return QStringLiteral("CREATE TABLE IF NOT EXISTS `valueTable`( \t\t ")
           + definitions.join(QStringLiteral(", \t\t")) + QStringLiteral(" \t\t); ");
}

// Numbers of the positioning row: Qt's 'g' notation, six significant digits.
QString positioningNumber(double value)
{
    constexpr int kSignificantDigits = 6;
    return QString::number(value, 'g', kSignificantDigits);
}

QString pointText(const QPointF &point)
{
    return QStringLiteral("(%1,%2)").arg(positioningNumber(point.x()), positioningNumber(point.y()));
}

// What every connection runs once the file is in WAL mode, in this order.
const char *const kWalPragmas[] = {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0"};

// Per connection: in WAL mode a commit need not wait for the disk (durable once the log is
// synced at a checkpoint), and no writer stops to checkpoint: the checkpoint thread does.
// A file still in rollback-journal mode keeps the full synchronous commits.
bool setUpConnection(QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode")) || !query.next()) {
        *error = query.lastError().text();
        return false;
    }
    const bool writeAheadLog = query.value(0).toString() == QLatin1String("wal");
    query.finish();
    if (!writeAheadLog)
        return true;
    for (const char *text : kWalPragmas) {
        const QString pragma = QLatin1String(text);
        if (!query.exec(pragma)) {
            *error = QStringLiteral("%1: %2").arg(pragma, query.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace

DetectDataDB::DetectDataDB(const QString &databasePath, const QString &driverName)
    : DataBaseSql(databasePath, driverName)
    , m_checkpointer(std::make_unique<hxIntervalThread>(ResultDb::kCheckpointIntervalMs, [this] {
        SqlRows ignored;
        runQuery("checkpoint", BoundSql{QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), {}}, &ignored);
    }))
{
    setConnectionSetup(QLatin1String(ResultDb::kConnectOptions), setUpConnection);
}

DetectDataDB::~DetectDataDB()
{
    m_checkpointer->stop();
}

QString DetectDataDB::defaultPath()
{
    return hxAppPaths::path(QLatin1String(ResultDb::kFileName));
}

bool DetectDataDB::initDB()
{
    std::lock_guard<hxTicketLock> lock(*operationLock());
    if (!open())
        return false;
    const bool writeAheadLog = switchToWriteAheadLog();
    SqlRows rows;
    const BoundSql listTables{QStringLiteral("select name from sqlite_master where type='table' order by name;"), {}};
    if (!runStatement("initDB", listTables, &rows))
        return false;
    QStringList existing;
    for (const QSqlRecord &row : qAsConst(rows))
        existing << row.value(0).toString();

    // Each missing table is tried even when an earlier one failed.
    bool allMade = true;
    if (!existing.contains(recognitionTable()))
        allMade = createRecognitionTable() && allMade;
    if (!existing.contains(timeTable()))
        allMade = createTimeTable() && allMade;
    if (!existing.contains(logTable()))
        allMade = createLogTable() && allMade;
    if (!existing.contains(positioningTable()))
        allMade = createPositioningTable() && allMade;
    return allMade && writeAheadLog;
}

bool DetectDataDB::switchToWriteAheadLog()
{
    SqlRows mode;
    const bool ran = runStatement("initDB", BoundSql{QStringLiteral("PRAGMA journal_mode=WAL"), {}}, &mode);
    const QString answer = ran && !mode.isEmpty() ? mode.front().value(0).toString() : QString();
    if (answer != QLatin1String("wal")) {
        qCWarning(hxCoreLog, "initDB: %s stays in journal mode \"%s\" (another connection may hold a "
                             "transaction); readers will hold up writers until a later initDB switches it",
                  qUtf8Printable(databasePath()), qUtf8Printable(answer));
        return false;
    }
    // This connection was opened before the switch.
    SqlRows ignored;
    for (const char *pragma : kWalPragmas) {
        if (!runStatement("initDB", BoundSql{QLatin1String(pragma), {}}, &ignored))
            return false;
    }
    m_checkpointer->start();
    return true;
}

bool DetectDataDB::createRecognitionTable()
{
    const QVariantMap columns = {
        {QStringLiteral("channel"), QStringLiteral("INT(100)")},
        {QStringLiteral("correlate"), QStringLiteral("INT(100)")},
        {QStringLiteral("detecttime"), QStringLiteral("VARCHAR(32)")},
        {QStringLiteral("diameter"), QStringLiteral("INT(100)")},
        {QStringLiteral("hight"), QStringLiteral("INT(100)")},
        {QStringLiteral("model"), QStringLiteral("VARCHAR(32)")},
        {QStringLiteral("pic"), QStringLiteral("BLOB")},
        {QStringLiteral("time"), QStringLiteral("DATETIME(32)")},
    };
    const BoundSql index{QStringLiteral("CREATE INDEX idx_kztable ON kztable (time COLLATE BINARY ASC); "), {}};
    return createTable(recognitionTable(), keyColumn(), columns) && runStatement("initDB", index);
}

bool DetectDataDB::createTimeTable()
{
    const QVariantMap columns = {
        {QStringLiteral("EndType"), QStringLiteral("INT(100)")},
        {QStringLiteral("endtime"), QStringLiteral("VARCHAR(32)")},
        {QStringLiteral("startType"), QStringLiteral("INT(100)")},
        {QStringLiteral("starttime"), QStringLiteral("VARCHAR(32)")},
        {QStringLiteral("type"), QStringLiteral("VARCHAR(32)")},
    };
    return createTable(timeTable(), keyColumn(), columns);
}

bool DetectDataDB::createLogTable()
{
    const QVariantMap columns = {
        {QStringLiteral("class"), QStringLiteral("VARCHAR(32)")},
        {QStringLiteral("message"), QStringLiteral("VARCHAR(256)")},
        {QStringLiteral("time"), QStringLiteral("DATETIME(32)")},
    };
    const BoundSql index{QStringLiteral("CREATE INDEX idx_warningtable ON warningtable (time COLLATE BINARY ASC); "),
                         {}};
    return createTable(logTable(), keyColumn(), columns) && runStatement("initDB", index);
}

bool DetectDataDB::createPositioningTable()
{
    return runStatement("initDB", BoundSql{positioningTableSql(), {}});
}

bool DetectDataDB::insertDetectResult(const QVariantMap &values)
{
    if (values.isEmpty()) {
        qCWarning(hxCoreLog, "insertDetectResult: no values to store");
        return false;
    }
    const QStringList columns = values.keys();
    QStringList names;
    QVariantList bound;
    for (const QString &column : columns) {
        if (!isSqlIdentifier(column)) {
            qCWarning(hxCoreLog, "insertDetectResult: refused column name \"%s\"", qUtf8Printable(column));
            return false;
        }
        names << QLatin1Char(':') + column;
        bound << values.value(column);
    }
    const QString text = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                             .arg(recognitionTable(), columns.join(QLatin1Char(',')), names.join(QLatin1Char(',')));
    // The values keep their types: the picture must reach the table as a BLOB, byte for byte.
    return runInsert("insertDetectResult", BoundSql{text, bound});
}

bool DetectDataDB::insertWarning(WarningRecord record)
{
    const QVariantMap row = {
        {QStringLiteral("class"), record.logClass},
        {QStringLiteral("message"), record.message},
        {QStringLiteral("time"), record.time},
    };
    return insertRow(logTable(), row);
}

bool DetectDataDB::insertValue(const LocateResult &record)
{
    const BoundSql insert{
        QStringLiteral("INSERT INTO valueTable(modeName,runState,ImagePath,centerPix,center,errorCode,score,angle,"
                       "runtime) VALUES(?,?,?,?,?,?,?,?,?)"),
        {record.name, record.message, record.imagePath, pointText(record.centerPix), pointText(record.center),
         QString::number(record.errorCode), positioningNumber(record.score), positioningNumber(record.angle),
         positioningNumber(record.taskTime)}};
    return runInsert("insertValue", insert);
}

bool DetectDataDB::execSql(const QString &sql, SqlRows &out)
{
    out.clear();
    return runStatement("execSql", BoundSql{sql, {}}, &out);
}

bool DetectDataDB::selectData(const QVariantMap &conditions, SqlRows &out)
{
    out.clear();
    const int type = conditions.value(QStringLiteral("Type")).toInt();
    constexpr int kLastSelectableType = 3;
    if (type < 0 || type > kLastSelectableType) {
        qCWarning(hxCoreLog, "selectData: no selection of type %d", type);
        return false;
    }
    QVariantMap allColumns = conditions;
    allColumns.remove(QStringLiteral("Count"));
    allColumns.remove(QStringLiteral("CheckType"));
    return runQuery("selectData", buildQuery(allColumns), &out);
}

bool DetectDataDB::trimWarnings(unsigned int logClass, unsigned int keep)
{
    const QString classText = QString::number(logClass);
    const qlonglong keepRows = keep;
    const QString classCount = QStringLiteral("select count(uid) from warningtable where class = ?");
    const QString olderRows = QStringLiteral("uid in(select uid from warningtable where class = ? order by time desc "
                                             "limit(%1) offset ?)")
                                  .arg(classCount);
    const BoundSql trim{QStringLiteral("delete from warningtable where (%1)>? and %2").arg(classCount, olderRows),
                        {classText, keepRows, classText, classText, keepRows}};
    return runStatement("trimWarnings", trim);
}

bool DetectDataDB::deleteAll()
{
    std::lock_guard<hxTicketLock> lock(*operationLock());
    const QString frame = QStringLiteral("delete from %1 ");
    const bool recognitionsGone = runStatement("deleteAll", BoundSql{frame.arg(recognitionTable()), {}});
    const bool logGone = runStatement("deleteAll", BoundSql{frame.arg(logTable()), {}});
    return recognitionsGone && logGone;
}

bool DetectDataDB::deleteBefore(const QString &time)
{
    return runStatement("deleteBefore",
                        buildDeleteSql(recognitionTable(), BoundSql{QStringLiteral("time < ?"), {time}}));
}

bool DetectDataDB::loadTimeTable(QMap<QString, TimeStruct> &out)
{
    SqlRows rows;
    if (!runQuery("loadTimeTable", BoundSql{QStringLiteral("select * from ") + timeTable(), {}}, &rows))
        return false;
    for (const QSqlRecord &row : qAsConst(rows)) {
        TimeStruct entry;
        entry.uid = row.value(QStringLiteral("uid")).toInt();
        entry.type = row.value(QStringLiteral("type")).toString();
        entry.starttime = QTime::fromString(row.value(QStringLiteral("starttime")).toString(), Qt::ISODate);
        entry.startType = row.value(QStringLiteral("startType")).toInt();
        entry.endtime = QTime::fromString(row.value(QStringLiteral("endtime")).toString(), Qt::ISODate);
        entry.EndType = row.value(QStringLiteral("EndType")).toInt();
        out.insert(entry.type, entry);
    }
    return true;
}

bool DetectDataDB::deleteTimeTable(const TimeStruct &entry)
{
    return deleteRows(timeTable(), buildCondition(QStringLiteral("type"), entry.type));
}

bool DetectDataDB::insertTimeTable(const TimeStruct &entry)
{
    const QVariantMap row = {
        {QStringLiteral("EndType"), entry.EndType},
        {QStringLiteral("endtime"), entry.endtime},
        {QStringLiteral("startType"), entry.startType},
        {QStringLiteral("starttime"), entry.starttime},
        {QStringLiteral("type"), entry.type},
    };
    return insertRow(timeTable(), row);
}
