#pragma once

#include "databasesql.h"
#include "dbrecords.h"
#include "hxintervalthread.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <memory>

// The station's result database (the SQLite file "wheelhubkz.db"): the recognition,
// log, positioning and time tables, their creation, the writes the running station
// makes, and the selections and clean-ups offered beside them.
// Thread-safe as DataBaseSql describes; every write reports whether it was stored, and an
// insert that fails is tried once more first.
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
    // Stops the checkpoint thread before the connections go.
    ~DetectDataDB() override;

    // The result database file in the application directory.
    static QString defaultPath();

    // Opens the database, switches the file to write-ahead-log mode and creates each of
    // the four tables (and the time index of the recognition and log tables) that the file
    // lacks; tables already there are left as they are. False when it does not open, a
    // creation failed or the file could not be switched (another connection holding a
    // transaction refuses the switch; the file then stays in its rollback-journal mode and
    // a later initDB tries again).
    bool initDB() override;

    // Stores one recognition row: each key names a column of the recognition table and
    // its value is bound as it is (numbers stay numbers, a QByteArray picture becomes a
    // BLOB). False for an empty map, a bad column name or a refused insert.
    bool insertDetectResult(const QVariantMap &values);
    // Stores one log row (class, message, time). False when it was not stored.
    bool insertWarning(WarningRecord record) override;
    // Stores one positioning row: centres as "(x,y)", numbers in six significant digits.
    // False when it was not stored.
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
    bool createRecognitionTable();
    bool createTimeTable();
    bool createLogTable();
    bool createPositioningTable();

    std::unique_ptr<hxIntervalThread> m_checkpointer;
};
