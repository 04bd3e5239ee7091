/*
 * Checks the general table operations and the connection handling of the database object on a real
 * SQLite file. The fixture's db does the work and probe reads the file back, so a true or false
 * answer is compared with what is really stored. Tests on the fixture start with empty tables; the
 * two driver tests build their own objects, since they need an opening that fails. Connections are
 * counted by the file's path while objects and threads come and go.
 */
#include "resultdbfixture.h"
#include "resultrecords.h"

#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

const QString kLog = QStringLiteral("warningtable");

class DataBaseSqlTest : public ResultDbTest
{
protected:
    void addLogRows(const QStringList &classes)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        for (const QString &logClass : classes)
            ASSERT_TRUE(db->insertRow(kLog, {{"class", logClass}, {"message", "m"}, {"time", "2024-05-01 08:00:00"}}));
    }
};

TEST_F(DataBaseSqlTest, InsertRowRefusesWhatCannotBeARowAndStoresNothing)
{
    struct Case
    {
        const char *description;
        QString table;
        QVariantMap values;
    };
    const Case cases[] = {
        {"empty table name", "", {{"class", "4"}}},
        {"empty map", kLog, {}},
        {"table that does not exist", "notatable", {{"class", "4"}}},
        {"column that does not exist", kLog, {{"colour", "red"}}},
        {"table name carrying SQL", "warningtable(class) VALUES('x'); DROP TABLE kztable; --", {{"class", "4"}}},
        {"column name carrying SQL", kLog, {{"class) VALUES('x'); --", "4"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_FALSE(db->insertRow(c.table, c.values));
    }
    // Counted once after all six cases, so a row slipped in by any of them shows.
    EXPECT_EQ(probe.count(kLog), 0);
    EXPECT_EQ(probe.tables(), (QStringList{"kztable", "kztimetable_2", "valueTable", "warningtable"}));
}

TEST_F(DataBaseSqlTest, DeleteRowsNeedsAConditionAndDeletesOnlyWhatItSelects)
{
    addLogRows({"4", "5", "5"});
    EXPECT_FALSE(db->deleteRows(kLog, BoundSql()));
    EXPECT_FALSE(db->deleteRows(QString(), buildCondition("class", "5")));
    // Still three: neither the empty condition nor the empty table name may turn into deleting
    // everything.
    EXPECT_EQ(probe.count(kLog), 3);

    EXPECT_TRUE(db->deleteRows(kLog, buildCondition("class", "5")));
    EXPECT_EQ(probe.value("select group_concat(class) from warningtable").toString(), QStringLiteral("4"));
    EXPECT_FALSE(db->deleteRows("notatable", buildCondition("class", "5")));
}

TEST_F(DataBaseSqlTest, CreateTableKeepsAnExistingTableAndOrdersNewColumnsByKey)
{
    const QString before = probe.schemaText(kLog);
    EXPECT_TRUE(db->createTable(kLog, "uid", {{"other", "TEXT"}}));
    EXPECT_EQ(probe.schemaText(kLog), before);

    EXPECT_TRUE(db->createTable("extra", "uid", {{"zeta", "TEXT"}, {"Alpha", "INT(100)"}, {"beta", "BLOB"}}));
    // Given as zeta, Alpha, beta, the columns come back as Alpha, beta, zeta, behind the key
    // column.
    EXPECT_EQ(probe.columns("extra"), (QStringList{"uid INTEGER", "Alpha INT(100)", "beta BLOB", "zeta TEXT"}));
    EXPECT_FALSE(db->createTable("bad name", "uid", {}));
}

TEST_F(DataBaseSqlTest, UpdateRowReportsFailureAndChangesNothing)
{
    addLogRows({"4"});
    EXPECT_FALSE(db->updateRow(kLog, {{"class", "5"}}));
    EXPECT_EQ(probe.value("select class from warningtable").toString(), QStringLiteral("4"));
}

TEST_F(DataBaseSqlTest, OpeningMakesTheFileWhenItIsMissing)
{
    const QString fresh = appDir.filePath("fresh.db");
    // Without this check the file's presence below would not prove that open() made it.
    ASSERT_FALSE(QFileInfo::exists(fresh));
    DetectDataDB other(fresh, "QSQLITE");
    EXPECT_TRUE(other.open());
    EXPECT_TRUE(QFileInfo::exists(fresh));
}

// A second object on the same file used to collide with the first one's connection
// name, and a connection still registered at destruction made Qt warn.
TEST_F(DataBaseSqlTest, DestructionRemovesEveryConnectionSoTheNextObjectOnTheFileWorks)
{
    addLogRows({"4"});
    bool workerStored = false;
    std::thread worker([&] { workerStored = db->insertWarning({"from a worker", "2024-05-01 08:00:01", "5"}); });
    // The join also makes the plain bool readable on this thread without a lock.
    worker.join();
    EXPECT_TRUE(workerStored);
    {
        DetectDataDB second(path, "QSQLITE");
        ASSERT_TRUE(second.initDB());
        EXPECT_TRUE(second.insertWarning({"second object", "2024-05-01 08:00:02", "4"}));
        EXPECT_TRUE(db->insertWarning({"first object again", "2024-05-01 08:00:03", "4"}));
        // One connection for each of the two live objects; the finished worker's must no longer be
        // registered.
        EXPECT_EQ(connectionsOf(path).size(), 2);
    }
    db.reset();
    EXPECT_TRUE(connectionsOf(path).isEmpty());

    DetectDataDB third(path, "QSQLITE");
    ASSERT_TRUE(third.initDB());
    SqlRows rows;
    ASSERT_TRUE(third.execSql("select message from warningtable order by uid", rows));
    // One row from addLogRows, one from the worker, one from second and one more from db, so the
    // last has index 3.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].value("message").toString(), QStringLiteral("first object again"));
}

TEST(DataBaseSqlDriver, UnusableDriverFailsEveryOperationWithoutAQtWarning)
{
    QtMessageGuard guard({QStringLiteral("QSql")});
    TempAppDir dir;
    const QString path = dir.filePath("server.db");
    for (const QString &driver : {QStringLiteral("QMYSQL"), QStringLiteral("QNOSUCH")}) {
        // A driver that is installed could open, and then the failures expected below would not
        // hold.
        if (QSqlDatabase::isDriverAvailable(driver))
            continue;
        SCOPED_TRACE(driver.toStdString());
        DetectDataDB db(path, driver);
        db.setHostPort("localhost", 3306);
        db.setUserPassword("station", "secret");
        db.setDatabaseName("wheelhub");
        SqlRows rows;
        QMap<QString, TimeStruct> times;
        EXPECT_FALSE(db.initDB());
        EXPECT_FALSE(db.open());
        EXPECT_FALSE(db.insertWarning({"m", "2024-05-01 08:00:00", "4"}));
        EXPECT_FALSE(db.insertDetectResult({{"model", "A"}}));
        EXPECT_FALSE(db.insertValue(LocateResult()));
        EXPECT_FALSE(db.selectData({{"Type", 0}}, rows));
        EXPECT_FALSE(db.execSql("select 1", rows));
        EXPECT_FALSE(db.loadTimeTable(times));
        EXPECT_FALSE(db.createTable("t", "uid", {}));
        EXPECT_FALSE(db.deleteAll());
        db.close();
        // A file here would mean that SQLite had been used in place of the requested driver.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_TRUE(QSqlDatabase::connectionNames().filter(path).isEmpty());
    EXPECT_TRUE(guard.messages().filter("QSql").isEmpty()) << guard.messages().join("\n").toStdString();
}

TEST(DataBaseSqlDriver, UnopenableFileFailsInitDbAndLaterWrites)
{
    QtMessageGuard guard({QStringLiteral("QSql")});
    TempAppDir dir;
    // SQLite makes a missing file but not a missing folder, so this opening cannot succeed.
    DetectDataDB db(dir.filePath("no-such-folder/wheelhubkz.db"), "QSQLITE");
    EXPECT_FALSE(db.initDB());
    EXPECT_FALSE(db.insertWarning({"m", "2024-05-01 08:00:00", "4"}));
}

} // namespace
