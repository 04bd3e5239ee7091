#pragma once

#include "detectdatadb.h"
#include "sqliteprobe.h"
#include "tempappdir.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

// A result database in a temporary application directory, filled the way the station
// fills it (through DetectDataDB), plus rows with chosen times written through a probe.
// The program's own clock is pinned to China time (UTC+8) for the whole binary, so a
// time that is read in the wrong zone shows.
class ReportSeed : public AppDirTest
{
protected:
    void SetUp() override;

    // One recognition row at the local time `time` ("yyyy-MM-dd hh:mm:ss").
    void addRecognition(const QString &model, double diameter, const QString &time, const QByteArray &pic = {});
    // One positioning row whose stored time (UTC, as SQLite's CURRENT_TIMESTAMP) is the local time given.
    void addPositioning(const QString &model, const QString &localTime);
    void addLog(const QString &message, const QString &time, int logClass = 4);

    // A small JPEG picture.
    static QByteArray jpegPicture();
    static QDateTime at(const QString &localTime);

    const QString path = DetectDataDB::defaultPath();
    std::unique_ptr<DetectDataDB> db = std::make_unique<DetectDataDB>(path, QStringLiteral("QSQLITE"));
    const SqliteProbe probe{path};
};
