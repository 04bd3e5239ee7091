/*
 * Stores inspection results, log rows and time periods in one SQLite file and keeps result rows in
 * memory while the file refuses them. Recognition and positioning rows pass through
 * storeResultRow, which first empties the waiting queue and then inserts the new row; log and time
 * rows go straight to the base class and are never queued. The queue and the name of its backup
 * file are guarded by the base's writer lock, and two atomic counters mirror its state for other
 * threads. One background thread checkpoints the write-ahead log and another retries the queue.
 * Call initDB or prepare first, then restoreUnstoredRows before the first insert, and
 * saveUnstoredRows at shutdown.
 */
#include "detectdatadb.h"

#include "hxapppaths.h"
#include "hxcorelog.h"
#include "hxjsonfile.h"
#include "resultdbconstants.h"
#include "resultrecords.h"

#include <QFile>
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
    // insertValue leaves out uid and create_time, so the database fills both. CURRENT_TIMESTAMP is
    // UTC and is taken when the insert runs: a row that waited in the queue carries the time it
    // was stored, not the time it was measured.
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
    // join puts a comma between the definitions and none after the last one, which SQLite would
    // reject.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS `valueTable`( \t\t ")
           + definitions.join(QStringLiteral(", \t\t")) + QStringLiteral(" \t\t); ");
}

// Numbers of the positioning row: Qt's 'g' notation, six significant digits.
QString positioningNumber(double value)
{
    constexpr int kSignificantDigits = 6;
    // Large and small values lose digits here: 0.1234567 becomes "0.123457", and 1234567 becomes
    // "1.23457e+06".
    return QString::number(value, 'g', kSignificantDigits);
}

QString pointText(const QPointF &point)
{
    return QStringLiteral("(%1,%2)").arg(positioningNumber(point.x()), positioningNumber(point.y()));
}

// The insert of a result row, its values bound as they are: the picture must reach the table
// as a BLOB, byte for byte. False, with the reason, for a table that holds no results, no
// values or a bad column name: such a row can never be stored.
bool resultRowInsert(const UnstoredRow &row, BoundSql *insert, QString *error)
{
    // The table name is put into the statement as plain text because SQL cannot bind a name. Only
    // these two names pass, which matters for rows read back from a file.
    if (row.table != recognitionTable() && row.table != positioningTable()) {
        *error = QStringLiteral("\"%1\" holds no results").arg(row.table);
        return false;
    }
    if (row.values.isEmpty()) {
        *error = QStringLiteral("no values to store");
        return false;
    }
    // QVariantMap hands out its keys sorted, and the column list, the placeholders and the bound
    // values are all built in that one order. A map with "model" and "channel" gives
    // "(channel,model) VALUES(:channel,:model)" with the channel's value bound first.
    const QStringList columns = row.values.keys();
    QStringList names;
    QVariantList bound;
    for (const QString &column : columns) {
        // Column names also become statement text, both as the column and as the placeholder, so
        // each must be a plain identifier. One bad name refuses the whole row, and *insert is then
        // left unset.
        if (!isSqlIdentifier(column)) {
            *error = QStringLiteral("refused column name \"%1\"").arg(column);
            return false;
        }
        names << QLatin1Char(':') + column;
        bound << row.values.value(column);
    }
    *insert = BoundSql{QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                           .arg(row.table, columns.join(QLatin1Char(',')), names.join(QLatin1Char(','))),
                       bound};
    return true;
}

// Builds the insert only to see whether it can be built. restoreUnstoredRows passes this as the
// filter for rows read from a file, so they meet the same conditions as new rows and
// storeWaitingRows can rely on that.
bool isStorableRow(const UnstoredRow &row)
{
    BoundSql insert;
    QString error;
    return resultRowInsert(row, &insert, &error);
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

// Neither thread runs yet: switchToWriteAheadLog starts the checkpointer, and a row that has to
// wait starts the retries. Both callbacks capture this object, so they must have stopped before
// any part of it is destroyed.
DetectDataDB::DetectDataDB(const QString &databasePath, const QString &driverName)
    : DataBaseSql(databasePath, driverName)
    , m_checkpointer(std::make_unique<hxIntervalThread>(ResultDb::kCheckpointIntervalMs, [this] {
        SqlRows ignored;
        // Goes through runQuery, so it does not take the writer lock. A PASSIVE checkpoint copies
        // what it can without waiting for readers or writers, and what is left over is picked up
        // by a later run.
        runQuery("checkpoint", BoundSql{QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), {}}, &ignored);
    }))
    , m_unstoredRetry(std::make_unique<hxIntervalThread>(ResultDb::kUnstoredRetryMs, [this] {
        // The atomic count is read without the lock, so that an idle tick never queues up behind
        // the writers. The count may be out of date by the time the lock is held, but
        // storeWaitingRows checks the queue itself again.
        if (m_unstoredCount.load() == 0)
            return;
        std::lock_guard<hxTicketLock> lock(*operationLock());
        storeWaitingRows();
    }))
{
    // Applies only to connections opened afterwards, so it has to be in place before the first
    // open.
    setConnectionSetup(QLatin1String(ResultDb::kConnectOptions), setUpConnection);
}

DetectDataDB::~DetectDataDB()
{
    // With the retry thread stopped first, the count read below can no longer be changed by it.
    // After a successful saveUnstoredRows the count is zero and nothing is reported as lost.
    m_unstoredRetry->stop();
    m_checkpointer->stop();
    if (const int lost = m_unstoredCount.load())
        qCCritical(hxCoreLog, "%d result rows for %s were never stored", lost, qUtf8Printable(databasePath()));
}

QString DetectDataDB::defaultPath()
{
    return hxAppPaths::path(QLatin1String(ResultDb::kFileName));
}

bool DetectDataDB::initDB()
{
    // A file left in rollback-journal mode also gives false here, although its tables are there
    // and usable. Callers that need to tell the two apart use prepare.
    return prepare(nullptr) == Readiness::Ready;
}

DetectDataDB::Readiness DetectDataDB::prepare(QString *reason)
{
    // Held over the whole preparation, so that no other writer of this object gets in between
    // listing the tables and creating the missing ones. The statements below take the lock again,
    // which it allows its holder.
    std::lock_guard<hxTicketLock> lock(*operationLock());
    QString error;
    // Passes the finding through and fills in the reason on the way; reason may be null, as initDB
    // passes it.
    const auto finding = [reason](Readiness readiness, const QString &why) {
        if (reason)
            *reason = why;
        return readiness;
    };
    if (!open(&error))
        return finding(Readiness::Unusable, error);
    // The result is only kept for the end: a refused switch must not stop the tables from being
    // created.
    const bool writeAheadLog = switchToWriteAheadLog();
    SqlRows rows;
    const BoundSql listTables{QStringLiteral("select name from sqlite_master where type='table' order by name;"), {}};
    if (!runStatement("initDB", listTables, &rows, &error))
        return finding(Readiness::Unusable, error);
    // The check against this list is needed even beside "if not exists": the recognition and log
    // tables also get an index by a plain CREATE INDEX, which would fail if the index were already
    // there.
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
    if (!allMade)
        return finding(Readiness::Unusable, QStringLiteral("a table or its index could not be made (the log names it)"));
    if (!writeAheadLog)
        return finding(Readiness::JournalModeKept, QStringLiteral("the file stays in its rollback-journal mode"));
    return Readiness::Ready;
}

void DetectDataDB::setUnstoredRowLimit(int limit)
{
    std::lock_guard<hxTicketLock> lock(*operationLock());
    m_unstored.setLimit(limit);
}

int DetectDataDB::unstoredRowCount() const
{
    // Reads the published copy, not the queue, so a window can ask at any time without waiting for
    // a writer that is busy with the file.
    return m_unstoredCount.load();
}

int DetectDataDB::droppedRowCount() const
{
    return m_droppedCount.load();
}

// Must follow every change of the queue while the lock is still held. The two counters are written
// one after the other, so a reader may briefly see the new value of one beside the old value of
// the other.
void DetectDataDB::publishUnstoredCounts()
{
    m_unstoredCount = m_unstored.size();
    m_droppedCount = m_unstored.dropped();
}

bool DetectDataDB::restoreUnstoredRows(const QString &file)
{
    std::lock_guard<hxTicketLock> lock(*operationLock());
    // Remembered before the check for the file, because saveUnstoredRows needs the name even when
    // the last run left nothing behind.
    m_unstoredFile = file;
    if (!QFile::exists(file))
        return true;
    int unreadable = 0;
    QString error;
    if (!m_unstored.load(file, isStorableRow, &unreadable, &error)) {
        qCWarning(hxCoreLog, "the result rows of the last run are not stored: %s", qUtf8Printable(error));
        return false;
    }
    publishUnstoredCounts();
    if (unreadable > 0) {
        // What cannot be stored stays for a look by hand; the file's other rows are taken.
        const QString aside = damagedFileAsideName(file);
        const bool kept = QFile::rename(file, aside);
        qCWarning(hxCoreLog, "%d lines of %s are no result rows; the file %s", unreadable, qUtf8Printable(file),
                  kept ? qUtf8Printable(QStringLiteral("is kept as ") + aside) : "could not be renamed");
    }
    qCInfo(hxCoreLog, "%d result rows of the last run wait in %s: they are stored first", m_unstored.size(),
           qUtf8Printable(file));
    if (!storeWaitingRows(&error)) {
        qCWarning(hxCoreLog, "%d result rows of the last run cannot be stored in %s yet: %s; they are tried again "
                             "every %d s",
                  m_unstored.size(), qUtf8Printable(databasePath()), qUtf8Printable(error),
                  ResultDb::kUnstoredRetryMs / 1000);
        // These rows did not come through queueUnstoredRow, which otherwise starts the thread.
        // Without this they would be tried again only when the next result row arrives.
        m_unstoredRetry->start();
    }
    return true;
}

bool DetectDataDB::saveUnstoredRows()
{
    // Done before the lock is taken, because the retry callback takes the same lock: stopping it
    // while holding the lock could leave the two waiting for each other.
    m_unstoredRetry->stop();
    std::lock_guard<hxTicketLock> lock(*operationLock());
    if (storeWaitingRows())
        return true;
    const int waiting = m_unstored.size();
    // This text is logged only if no file name was set, since save is then not called and cannot
    // replace it.
    QString error = QStringLiteral("no file was given to keep them");
    if (!m_unstoredFile.isEmpty() && m_unstored.save(m_unstoredFile, &error)) {
        qCWarning(hxCoreLog, "%d result rows could not be stored in %s; they are kept in %s and stored first at the "
                             "next start",
                  waiting, qUtf8Printable(databasePath()), qUtf8Printable(m_unstoredFile));
        // The rows are now the file's. Left in the queue, they would be counted as lost by the
        // destructor.
        m_unstored.clear();
        publishUnstoredCounts();
        return true;
    }
    qCCritical(hxCoreLog, "%d result rows are lost: %s", waiting, qUtf8Printable(error));
    return false;
}

bool DetectDataDB::storeResultRow(UnstoredRow row)
{
    BoundSql insert;
    QString error;
    // Checked before the lock and the queue: a row that can never be stored must not wait, since
    // it would take up a place in the queue for nothing.
    if (!resultRowInsert(row, &insert, &error)) {
        qCWarning(hxCoreLog, "result row refused: %s", qUtf8Printable(error));
        return false;
    }
    std::lock_guard<hxTicketLock> lock(*operationLock());
    // A row stored before the ones that wait would change their order.
    if (!storeWaitingRows(&error)) {
        queueUnstoredRow(std::move(row), error);
        // False covers both a refused row and one that now waits, so a caller must not insert the
        // row again on false: a waiting row would then be stored twice.
        return false;
    }
    switch (tryInsert(insert, &error)) {
    case InsertOutcome::Stored:
        return true;
    case InsertOutcome::Refused:
        qCWarning(hxCoreLog, "result row refused: %s", qUtf8Printable(error));
        return false;
    case InsertOutcome::Failed:
        break;
    }
    // Only a failure while running leads here, such as a full disk or a locked file, because a
    // later try may succeed. The insert text was built from the row earlier, so the row can be
    // moved away now.
    queueUnstoredRow(std::move(row), error);
    return false;
}

bool DetectDataDB::storeWaitingRows(QString *reason)
{
    if (m_unstored.isEmpty())
        return true;
    // Both numbers are for the closing log line and are read before the loop, because emptying the
    // queue changes its size and begins a new count of dropped rows.
    const int waiting = m_unstored.size();
    const int dropped = m_unstored.dropped();
    while (!m_unstored.isEmpty()) {
        BoundSql insert;
        QString error;
        // Every queued row passed resultRowInsert on its way in.
        resultRowInsert(m_unstored.front(), &insert, &error);
        const InsertOutcome outcome = tryInsert(insert, &error);
        // The failed row stays at the front and the loop ends, which keeps the order. With A, B
        // and C waiting and B failing, A is gone, B and C remain, and the next call begins with B.
        if (outcome == InsertOutcome::Failed) {
            publishUnstoredCounts();
            if (reason)
                *reason = error;
            return false;
        }
        // A row the file's tables cannot take (a file changed meanwhile) would hold up the others for good.
        if (outcome == InsertOutcome::Refused)
            qCWarning(hxCoreLog, "a waiting result row is refused and dropped: %s", qUtf8Printable(error));
        // Reached for stored and refused rows alike, and only after the outcome is known, so a row
        // leaves memory no earlier than the database has answered for it.
        m_unstored.popFront();
    }
    publishUnstoredCounts();
    // The rows the file kept from the last run are in the table now.
    if (!m_unstoredFile.isEmpty() && QFile::exists(m_unstoredFile) && !QFile::remove(m_unstoredFile))
        qCWarning(hxCoreLog, "cannot remove %s: its rows are stored, and would be stored again at the next start",
                  qUtf8Printable(m_unstoredFile));
    qCInfo(hxCoreLog, "the %d result rows that waited are stored in %s (%d were dropped meanwhile)", waiting,
           qUtf8Printable(databasePath()), dropped);
    return true;
}

// The warning is tied to an empty queue and therefore comes before the append: only the first row
// of a run logs it, and the rows that join later stay silent.
void DetectDataDB::queueUnstoredRow(UnstoredRow row, const QString &reason)
{
    if (m_unstored.isEmpty())
        qCWarning(hxCoreLog, "result rows are not stored in %s: %s; they wait (at most %d) and are tried again "
                             "every %d s and before every new result row",
                  qUtf8Printable(databasePath()), qUtf8Printable(reason), m_unstored.limit(),
                  ResultDb::kUnstoredRetryMs / 1000);
    m_unstored.append(std::move(row));
    publishUnstoredCounts();
    m_unstoredRetry->start();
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
    // Started only in WAL mode. Automatic checkpoints are turned off on these connections, so this
    // thread is what copies the log back into the file.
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
    // The index statement spells out the table name while the table takes it from the constant, so
    // the two must stay equal. Zero-padded time text sorts by time under BINARY ("09:59:59" before
    // "10:00:00"), so range conditions on time can use the index.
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
    return storeResultRow({recognitionTable(), values});
}

bool DetectDataDB::insertWarning(WarningRecord record)
{
    const QVariantMap row = {
        {QStringLiteral("class"), record.logClass},
        {QStringLiteral("message"), record.message},
        {QStringLiteral("time"), record.time},
    };
    // Goes through insertRow, not storeResultRow: a log row that fails is reported by the return
    // value and does not wait for a later try.
    return insertRow(logTable(), row);
}

bool DetectDataDB::insertValue(const LocateResult &record)
{
    // Every value as text: the numeric column types turn the number texts into numbers.
    return storeResultRow({positioningTable(),
                           {{QStringLiteral("modeName"), record.name},
                            {QStringLiteral("runState"), record.message},
                            {QStringLiteral("ImagePath"), record.imagePath},
                            {QStringLiteral("centerPix"), pointText(record.centerPix)},
                            {QStringLiteral("center"), pointText(record.center)},
                            {QStringLiteral("errorCode"), QString::number(record.errorCode)},
                            {QStringLiteral("score"), positioningNumber(record.score)},
                            {QStringLiteral("angle"), positioningNumber(record.angle)},
                            {QStringLiteral("runtime"), positioningNumber(record.taskTime)}}});
}

bool DetectDataDB::execSql(const QString &sql, SqlRows &out)
{
    // Cleared before the statement runs, so a failure cannot leave the caller with rows of an
    // earlier call.
    out.clear();
    return runStatement("execSql", BoundSql{sql, {}}, &out);
}

bool DetectDataDB::selectData(const QVariantMap &conditions, SqlRows &out)
{
    out.clear();
    // A missing or non-numeric "Type" converts to 0 and is therefore run as a type 0 selection,
    // not refused.
    const int type = conditions.value(QStringLiteral("Type")).toInt();
    constexpr int kLastSelectableType = 3;
    if (type < 0 || type > kLastSelectableType) {
        qCWarning(hxCoreLog, "selectData: no selection of type %d", type);
        return false;
    }
    // Works on a copy without these two keys, because buildQuery would otherwise count rows or
    // pick the model column instead of returning whole rows.
    QVariantMap allColumns = conditions;
    allColumns.remove(QStringLiteral("Count"));
    allColumns.remove(QStringLiteral("CheckType"));
    return runQuery("selectData", buildQuery(allColumns), &out);
}

bool DetectDataDB::trimWarnings(unsigned int logClass, unsigned int keep)
{
    const QString classText = QString::number(logClass);
    // Widened to 64 bits, so that the largest unsigned value stays positive as a bound number.
    const qlonglong keepRows = keep;
    const QString classCount = QStringLiteral("select count(uid) from warningtable where class = ?");
    const QString olderRows = QStringLiteral("uid in(select uid from warningtable where class = ? order by time desc "
                                             "limit(%1) offset ?)")
                                  .arg(classCount);
    // The values follow the question marks from left to right: class and keep for the count test,
    // then class, class and keep for the inner selection. With 130 rows and keep 100, 130 > 100
    // holds and the selection skips the 100 newest and deletes 30. With keep 0 every row of the
    // class goes.
    const BoundSql trim{QStringLiteral("delete from warningtable where (%1)>? and %2").arg(classCount, olderRows),
                        {classText, keepRows, classText, classText, keepRows}};
    return runStatement("trimWarnings", trim);
}

bool DetectDataDB::deleteAll()
{
    std::lock_guard<hxTicketLock> lock(*operationLock());
    const QString frame = QStringLiteral("delete from %1 ");
    // Each result is stored before the two are combined, so the log table is emptied even when the
    // first delete fails. The lock keeps this object's other writers out, but there is no
    // transaction: a delete that succeeded stays done if the other fails.
    const bool recognitionsGone = runStatement("deleteAll", BoundSql{frame.arg(recognitionTable()), {}});
    const bool logGone = runStatement("deleteAll", BoundSql{frame.arg(logTable()), {}});
    return recognitionsGone && logGone;
}

bool DetectDataDB::deleteBefore(const QString &time)
{
    // A text comparison, so it follows time only while both sides have the same zero-padded form.
    // A row with exactly the given time stays.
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
        // Reads back the ISO text that insertTimeTable stores. Text that does not parse gives an
        // invalid QTime, and the entry is still added, so users of the map should check isValid.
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

// Always adds a row and ignores entry.uid, as the key is assigned by the table. To replace the
// period of a type, call deleteTimeTable first; otherwise both rows stay, and loadTimeTable keeps
// just one of them.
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
