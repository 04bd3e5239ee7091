/*
 * Runs ModelMgrDB against an SQLite file below the fixture's appDir and checks what it returns as
 * well as what ends up in modelTable, read back with separate SQL through a probe. Tests that need
 * rows call initTables first, insert, and then compare the table or the map of loaded models. The
 * later tests cover a file that is no database, a driver name Qt does not know, and a write from a
 * second thread.
 */
#include "modelmgrdb.h"

#include "wheelmodel.h"

#include "modellibfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <functional>
#include <memory>

namespace {

using namespace LibraryFiles;

// The single quote would end an SQL string literal, the semicolon would start a second statement
// and the dashes would comment out the rest, so this name survives only if it is kept apart from
// the statement text.
const QString kHostileName = QStringLiteral("O'Brien \"5\"; DROP TABLE modelTable; --");

// A row's values in the order rows() selects them.
QVariantList stored(const QVariantMap &values)
{
    // A key missing from the map still adds an invalid QVariant, so the list has five entries and
    // lines up with a selected row.
    QVariantList ordered;
    for (const char *column : {"model", "diameter", "hight", "picpath", "rotate"})
        ordered << values.value(QLatin1String(column));
    return ordered;
}

class ModelMgrDBTest : public AppDirTest
{
protected:
    // SQLite creates a missing database file but not the folder around it.
    void SetUp() override { appDir.makeDir(QStringLiteral("pattern")); }

    QString file() const { return tableFile(appDir); }
    SqliteProbe probe() const { return SqliteProbe(file()); }
    // name, diameter, hight, picpath, rotate of every row, in key order.
    QList<QVariantList> rows() const
    {
        // SQL promises no order without "order by"; the comparisons of whole lists and the uses of
        // first() depend on it.
        return probe().rows(QStringLiteral("select model, diameter, hight, picpath, rotate from modelTable order by uid"));
    }

    // Owns the models that loadAllModels puts into the map and frees them even when a failed
    // ASSERT leaves the test early. It must not be copied, or both copies would delete the same
    // models.
    struct LoadedModels
    {
        QMap<QString, WheelModel *> map;
        ~LoadedModels() { qDeleteAll(map); }
    };
};

TEST_F(ModelMgrDBTest, TheFirstStartCreatesTheTableAndLaterStartsKeepItsRows)
{
    {
        // The block closes this object before the second one opens the same file, as a restart
        // would.
        ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
        ASSERT_TRUE(table.initTables());
        ASSERT_TRUE(table.insertModel(row(QStringLiteral("A"), 1.5, 2.0, 5)));
    }
    // INT columns have integer affinity in SQLite, which converts a number only if nothing is
    // lost: 12.5 stays a real number, 8.0 becomes the integer 8. Fractional sizes therefore
    // survive in these columns.
    EXPECT_EQ(probe().columns(QStringLiteral("modelTable")),
              (QStringList{"uid INTEGER", "diameter INT(100)", "hight INT(100)", "model VARCHAR(32)",
                           "picpath VARCHAR(32)", "rotate INT(100)"}));
    EXPECT_TRUE(probe().schemaText(QStringLiteral("modelTable")).contains("PRIMARY KEY AUTOINCREMENT NOT NULL"));

    ModelMgrDB again(file(), QStringLiteral("QSQLITE"));
    ASSERT_TRUE(again.initTables());
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(ModelMgrDBTest, ANameWithQuotesAndSqlIsStoredUpdatedLoadedAndDeletedAsTyped)
{
    ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
    ASSERT_TRUE(table.initTables());
    ASSERT_TRUE(table.insertModel(row(kHostileName, 12.5, 7.25, 6)));
    // A bystander row: if the quotes in the other name broke open a where clause, the update or
    // the delete could hit B as well.
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("B"), 1, 1, 1)));

    QVariantMap changed = row(kHostileName, 13.75, 8.0, 7);
    EXPECT_TRUE(table.updateModel(kHostileName, changed));
    {
        LoadedModels loaded;
        ASSERT_TRUE(table.loadAllModels(loaded.map));
        ASSERT_TRUE(loaded.map.contains(kHostileName));
        const WheelModel *entry = loaded.map.value(kHostileName);
        EXPECT_EQ(entry->getName(), kHostileName);
        EXPECT_DOUBLE_EQ(entry->getDiameter(), 13.75);
        EXPECT_DOUBLE_EQ(entry->getHeight(), 8.0);
        EXPECT_EQ(entry->getPicPath(), changed.value("picpath").toString());
        EXPECT_DOUBLE_EQ(loaded.map.value("B")->getDiameter(), 1.0);
    }

    EXPECT_TRUE(table.deleteModel(kHostileName));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().first().toString(), QStringLiteral("B"));
}

TEST_F(ModelMgrDBTest, UpdateAndDeleteOfANameWithoutARowSucceedAndChangeNothing)
{
    ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
    ASSERT_TRUE(table.initTables());
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("A"), 1, 2, 3)));
    const QList<QVariantList> before = rows();

    // True means that the statement ran, not that a row matched.
    EXPECT_TRUE(table.updateModel(QStringLiteral("none"), row(QStringLiteral("none"), 9, 9, 9)));
    EXPECT_TRUE(table.deleteModel(QStringLiteral("none")));
    EXPECT_EQ(rows(), before);
}

TEST_F(ModelMgrDBTest, EmptyRowsAndNamesAreRefusedWithoutRunningAnything)
{
    ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
    ASSERT_TRUE(table.initTables());
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("A"))));
    EXPECT_FALSE(table.insertModel(QVariantMap()));
    EXPECT_FALSE(table.insertInto(QString(), row(QStringLiteral("B"))));
    EXPECT_FALSE(table.updateModel(QString(), row(QStringLiteral("B"))));
    EXPECT_FALSE(table.updateModel(QStringLiteral("A"), QVariantMap()));
    EXPECT_FALSE(table.renameModel(QStringLiteral("A"), QVariantMap()));
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().first().toString(), QStringLiteral("A"));
}

TEST_F(ModelMgrDBTest, TheOperationsOfOtherDatabasesDoNothingAndSucceed)
{
    ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
    ASSERT_TRUE(table.initTables());
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("A"))));
    const QStringList before = treeSnapshot(appDir.path());
    SqlRows out;
    // The arguments are chosen to leave a trace if a call did run: the delete statement would
    // empty modelTable. Each call must return true and leave both the rows and the file tree as
    // they were.
    const std::pair<const char *, std::function<bool()>> stubs[] = {
        {"execSql", [&] { return table.execSql(QStringLiteral("delete from modelTable"), out); }},
        {"selectData", [&] { return table.selectData({{"Type", 0}}, out); }},
        {"insertWarning", [&] { return table.insertWarning(WarningRecord{"m", "2024-01-01 00:00:00", "4"}); }},
        {"trimWarnings", [&] { return table.trimWarnings(4, 0); }},
        {"deleteAll", [&] { return table.deleteAll(); }},
        {"deleteBefore", [&] { return table.deleteBefore(QStringLiteral("2999-01-01 00:00:00")); }},
    };
    for (const auto &[name, call] : stubs) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(call());
        // All calls share this one list, so it must still be empty after each of them.
        EXPECT_TRUE(out.isEmpty());
    }
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(treeSnapshot(appDir.path()), before);
}

TEST_F(ModelMgrDBTest, RowsOfOneNameLoadAsOneEntryFromTheLaterRow)
{
    ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
    ASSERT_TRUE(table.initTables());
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("A"), 1, 1, 4)));
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("B"), 3, 3, 3)));
    // The second A has a higher uid than B and the first A, so its values, 2.0 and 2.0, are the
    // ones that must remain.
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("A"), 2, 2, 5)));

    LoadedModels loaded;
    // An entry without a row shows that loading replaces the map's contents instead of adding to
    // them.
    loaded.map.insert(QStringLiteral("stale"), new WheelModel);
    ASSERT_TRUE(table.loadAllModels(loaded.map));
    EXPECT_EQ(loaded.map.keys(), (QStringList{"A", "B"}));
    EXPECT_DOUBLE_EQ(loaded.map.value("A")->getDiameter(), 2.0);
    EXPECT_DOUBLE_EQ(loaded.map.value("A")->getHeight(), 2.0);
}

TEST_F(ModelMgrDBTest, RenameChangesTheRowInPlaceOrInsertsOneWhereThereWasNone)
{
    ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
    ASSERT_TRUE(table.initTables());
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("A"), 1, 2, 3)));
    // The key tells an update from a delete followed by an insert, because AUTOINCREMENT never
    // hands out a used key again.
    const QVariant uid = probe().value(QStringLiteral("select uid from modelTable where model = 'A'"));

    EXPECT_TRUE(table.renameModel(QStringLiteral("A"), row(QStringLiteral("B"), 1, 2, 3)));
    EXPECT_EQ(rows(), (QList<QVariantList>{stored(row(QStringLiteral("B"), 1, 2, 3))}));
    EXPECT_EQ(probe().value(QStringLiteral("select uid from modelTable where model = 'B'")), uid);

    // No row is called NG, so the rename inserts C and the count goes from 1 to 2.
    EXPECT_TRUE(table.renameModel(QStringLiteral("NG"), row(QStringLiteral("C"))));
    EXPECT_EQ(probe().count(QStringLiteral("modelTable")), 2);
}

TEST_F(ModelMgrDBTest, ATableThatIsNoDatabaseFailsToOpenAndStaysAsItWas)
{
    // These bytes lack the header of an SQLite file. SQLite notices this only when it first reads
    // the file, so the failure may come from a statement and not from opening.
    appDir.writeFile(QStringLiteral("pattern/modelTemplate.db"), QByteArray(4096, 'x'));
    ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
    EXPECT_FALSE(table.initTables());
    LoadedModels loaded;
    EXPECT_FALSE(table.loadAllModels(loaded.map));
    EXPECT_FALSE(table.insertModel(row(QStringLiteral("A"))));
    EXPECT_EQ(appDir.readFile(QStringLiteral("pattern/modelTemplate.db")), QByteArray(4096, 'x'));
}

TEST_F(ModelMgrDBTest, AnUnknownDriverLeavesEveryOperationFailing)
{
    ModelMgrDB table(file(), QStringLiteral("QODBC-none"));
    LoadedModels loaded;
    EXPECT_FALSE(table.open());
    EXPECT_FALSE(table.initTables());
    EXPECT_FALSE(table.insertModel(row(QStringLiteral("A"))));
    EXPECT_FALSE(table.updateModel(QStringLiteral("A"), row(QStringLiteral("A"))));
    EXPECT_FALSE(table.deleteModel(QStringLiteral("A")));
    EXPECT_FALSE(table.loadAllModels(loaded.map));
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(ModelMgrDBTest, AnotherThreadWritesThroughItsOwnConnection)
{
    ModelMgrDB table(file(), QStringLiteral("QSQLITE"));
    ASSERT_TRUE(table.initTables());
    ASSERT_TRUE(table.insertModel(row(QStringLiteral("A"), 1, 1, 1)));

    // A plain bool is enough: it is read only after wait() has seen the thread finish. Qt allows a
    // database connection to be used only in the thread that created it, so the worker cannot
    // borrow the one opened here.
    bool updated = false;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { updated = table.updateModel(QStringLiteral("A"), row(QStringLiteral("A"), 8, 8, 8)); }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_TRUE(updated);
    EXPECT_EQ(rows(), (QList<QVariantList>{stored(row(QStringLiteral("A"), 8, 8, 8))}));
    // The calling thread's connection still works after the worker's went away.
    EXPECT_TRUE(table.updateModel(QStringLiteral("A"), row(QStringLiteral("A"), 9, 9, 9)));
}

} // namespace
