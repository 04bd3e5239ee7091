#pragma once

#include "databasesql.h"
#include "dbrecords.h"
#include "hxintervalthread.h"
#include "resultdbconstants.h"
#include "unstoredrows.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>

// The station's result database (the SQLite file "wheelhubkz.db"): the recognition,
// log, positioning and time tables, their creation, the writes the running station
// makes, and the selections and clean-ups offered beside them.
// Thread-safe as DataBaseSql describes; every write reports whether it was stored, and an
// insert that fails is tried once more first.
//
// A result row (recognition or positioning) that is not stored even so waits in a bounded
// queue of unstored rows, oldest first, and is tried again before every later result row and
// every few seconds on a thread of this object's own, so that the rows reach the file in their
// order, each once, as soon as it takes them again. The start of such a run is logged once (a
// warning with the reason) and its end once; unstoredRowCount() tells the operator's window.
// At shutdown saveUnstoredRows() keeps the rows still waiting in a file, which
// restoreUnstoredRows() stores first at the next start.
//
// The file is kept in write-ahead-log mode: readers (this program's selections as well as
// another program's) never hold up a writer. Every connection waits up to 10 s for a lock
// and commits without waiting for the disk in WAL mode (synchronous NORMAL: a power loss can
// lose the last commits, a killed process cannot); the log is copied back into the file by a
// thread of this object's own. A copy of the database needs its "-wal" file beside it.
class DetectDataDB : public DataBaseSql
{
    Q_OBJECT

public:
    // databasePath: the database file; driverName: "QSQLITE". Opens nothing.
    DetectDataDB(const QString &databasePath, const QString &driverName);
    // Stops the checkpoint and retry threads before the connections go; rows still waiting
    // then are lost (logged).
    ~DetectDataDB() override;

    // What initDB finds: the file ready; ready but left in its rollback-journal mode (another
    // connection refused the switch: readers then hold up writers); or not usable (it does not
    // open, is no database, or a table could not be made).
    enum class Readiness { Ready, JournalModeKept, Unusable };

    // The result database file in the application directory.
    static QString defaultPath();

    // Opens the database, switches the file to write-ahead-log mode and creates each of
    // the four tables (and the time index of the recognition and log tables) that the file
    // lacks; tables already there are left as they are. False when it does not open, a
    // creation failed or the file could not be switched (another connection holding a
    // transaction refuses the switch; the file then stays in its rollback-journal mode and
    // a later initDB tries again).
    bool initDB() override;
    // initDB telling what it found; the reason of any other finding than Ready goes to *reason.
    Readiness prepare(QString *reason);

    // How many unstored rows wait at most (at least 1; CheckDB/unstoredRowsMax).
    void setUnstoredRowLimit(int limit);
    // The result rows waiting to be stored. Any thread.
    int unstoredRowCount() const;
    // The rows the full queue dropped, oldest first, since it was last empty: results lost for
    // good. Any thread.
    int droppedRowCount() const;
    // Keeps the waiting rows in `file` at shutdown from now on, and stores first the rows the
    // file holds from the last run, in their order, before any other row (call it before the
    // first insert). The file goes once its rows are stored; one with lines that are no result
    // row is kept aside as "<file>.bad-yyyyMMddhhmmss" after its rows were taken (logged).
    // False when the file cannot be read.
    bool restoreUnstoredRows(const QString &file);
    // Stops the retries, tries the waiting rows once more and writes those still waiting to
    // the file of restoreUnstoredRows, all or nothing, replacing it. False, with a critical
    // line counting the rows lost, when they could not be kept.
    bool saveUnstoredRows();

    // Stores one recognition row: each key names a column of the recognition table and
    // its value is bound as it is (numbers stay numbers, a QByteArray picture becomes a
    // BLOB). False for an empty map or a bad column name, and for a row that was not stored
    // now: it then waits in the queue of unstored rows.
    bool insertDetectResult(const QVariantMap &values);
    // Stores one log row (class, message, time). False when it was not stored.
    bool insertWarning(WarningRecord record) override;
    // Stores one positioning row: centres as "(x,y)", numbers in six significant digits.
    // False when it was not stored now: it then waits in the queue of unstored rows.
    bool insertValue(const LocateResult &record) override;

    // Runs the caller's own statement text; rows of a SELECT go to out (cleared first).
    bool execSql(const QString &sql, SqlRows &out) override;
    // Runs the all-rows form of buildQuery for "Type" 0 to 3 ("Count" and "CheckType"
    // are ignored); rows go to out (cleared first). False for another type or a failure.
    bool selectData(const QVariantMap &conditions, SqlRows &out) override;
    // Deletes all but the `keep` newest log rows (by time) of log class `logClass`;
    // other classes are untouched. False when the delete failed.
    bool trimWarnings(unsigned int logClass, unsigned int keep) override;
    // Empties the recognition and log tables; the time and positioning tables keep
    // their rows. False when either delete failed.
    bool deleteAll() override;
    // Deletes the recognition rows whose time text is before `time` ("yyyy-MM-dd hh:mm:ss").
    bool deleteBefore(const QString &time) override;

    // Adds every row of the time table to out under its type (a later row of one type
    // replaces an earlier one; other entries of out stay). False when it cannot be read.
    bool loadTimeTable(QMap<QString, TimeStruct> &out);
    // Deletes every time-table row of the entry's type; true also when there was none.
    bool deleteTimeTable(const TimeStruct &entry);
    // Stores the entry as a new time-table row (times as ISO 8601 text).
    bool insertTimeTable(const TimeStruct &entry);

private:
    // False, logged, when the file is not in write-ahead-log mode afterwards.
    bool switchToWriteAheadLog();
    // Stores the result row after the rows that wait, or queues it behind them.
    bool storeResultRow(UnstoredRow row);
    // Stores the waiting rows in their order until one is refused (its reason to *reason);
    // true when none waits afterwards. The writer lock is held.
    bool storeWaitingRows(QString *reason = nullptr);
    // Queues a row the database refused for `reason`. The writer lock is held.
    void queueUnstoredRow(UnstoredRow row, const QString &reason);
    bool createRecognitionTable();
    bool createTimeTable();
    bool createLogTable();
    bool createPositioningTable();

    // Tells other threads how many rows wait and how many were dropped; under the writer lock.
    void publishUnstoredCounts();

    std::unique_ptr<hxIntervalThread> m_checkpointer;
    // Guarded by the writer lock.
    UnstoredRows m_unstored{ResultDb::kUnstoredRowsMax};
    QString m_unstoredFile;
    std::atomic<int> m_unstoredCount{0};
    std::atomic<int> m_droppedCount{0};
    std::unique_ptr<hxIntervalThread> m_unstoredRetry;
};
