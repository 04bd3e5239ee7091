#pragma once

#include <QMetaType>
#include <QString>
#include <QTime>

// One log row of the result database, as the data controller hands it over.
struct WarningRecord
{
    QString message;   // the log text
    QString time;      // local time, "yyyy-MM-dd hh:mm:ss"
    QString logClass;  // log type as a decimal number (4 system event, 5 user action)
};

// One typed time period: a row of the result database's time table.
// Travels in queued signals and variants under the metatype name "TimeStruct".
struct TimeStruct
{
    int uid = 0;        // row key, set when read from the table
    QString type;       // the period's type; entries are looked up by it
    QTime starttime;    // start of the period
    int startType = 0;  // kind of the start
    QTime endtime;      // end of the period
    int EndType = 0;    // kind of the end
};

Q_DECLARE_METATYPE(TimeStruct)
