#pragma once

#include "databasesql.h"
#include "dbrecords.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

// The station's result database (the SQLite file "wheelhubkz.db"): the recognition,
// log, positioning and time tables, their creation, the writes the running station
// makes, and the selections and clean-ups offered beside them.
// Thread-safe as DataBaseSql describes; every write reports whether it was stored.
class DetectDataDB : public DataBaseSql
{
    Q_OBJECT

public:
    // databasePath: the database file; driverName: "QSQLITE". Opens nothing.
    DetectDataDB(const QString &databasePath, const QString &driverName);

    // The result database file in the application directory.
    static QString defaultPath();

    // Opens the database and creates each of the four tables (and the time index of
    // the recognition and log tables) that the file lacks; tables already there are
    // left as they are. False when it does not open or a creation failed.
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
    bool createRecognitionTable();
    bool createTimeTable();
    bool createLogTable();
    bool createPositioningTable();
};
