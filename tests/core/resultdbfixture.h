#pragma once

#include "detectdatadb.h"
#include "qtmessageguard.h"
#include "sqliteprobe.h"
#include "tempappdir.h"

#include <QSqlDatabase>
#include <QStringList>

#include <memory>

// Every test gets its own application directory with an initialised result
// database, read back through an independent probe connection; any Qt SQL
// warning (a connection used from the wrong thread or still in use when removed,
// a missing driver, ...) fails the test.
class ResultDbTest : public AppDirTest
{
protected:
    void SetUp() override { ASSERT_TRUE(db->initDB()); }

    // Connections registered for `file` by any owner.
    static QStringList connectionsOf(const QString &file)
    {
        QStringList names;
        for (const QString &name : QSqlDatabase::connectionNames()) {
            if (name.startsWith(file + QLatin1Char('|')))
                names << name;
        }
        return names;
    }

    QtMessageGuard guard{{QStringLiteral("QSql")}};
    const QString path = DetectDataDB::defaultPath();
    std::unique_ptr<DetectDataDB> db = std::make_unique<DetectDataDB>(path, QStringLiteral("QSQLITE"));
    const SqliteProbe probe{path};
};
