/*
 * Drives the result database through schema creation, writes from many threads, refused rows,
 * selections and clean-up on real SQLite files, and reads each outcome back with a separate probe.
 * Faults are made in the database itself, by triggers that raise, dropped tables, a taken index
 * name or another connection's open transaction, so the object under test runs its normal paths. A
 * result row goes from an insert call into its table; if the table refuses it, it waits in a
 * queue, from which a later insert, a background retry or a file read at the next start brings it
 * in. The tables must exist before such a file is read back, so initDB comes before
 * restoreUnstoredRows.
 */
#include "resultdbfixture.h"
#include "resultrecords.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

namespace {

// Comparisons with probe.tables() depend on order, so the names stand here sorted; a new table has
// to go in at its sorted place.
const QStringList kAllTables = {"kztable", "kztimetable_2", "valueTable", "warningtable"};

// The recognition row as the result-saving thread hands it over.
QVariantMap recognitionRow(const QString &model, const QString &time, const QByteArray &pic = QByteArray("jpg"))
{
    // The keys are the column names of kztable. The numbers are exact in binary (0.875 is 7/8,
    // 0.25 is 1/4), so the tests can compare doubles with plain equality. The channel column is
    // left out on purpose of no value, and is read back as NULL.
    return {{"model", model},   {"diameter", 512.0},    {"hight", 210.5}, {"correlate", 0.875},
            {"detecttime", 0.25}, {"time", time}, {"pic", pic}};
}

// ---------------------------------------------------------------- schema

TEST_F(ResultDbTest, NewFileGetsFourTablesWithTheirColumnsAndTwoTimeIndexes)
{
    EXPECT_EQ(probe.tables(), kAllTables);
    EXPECT_EQ(probe.indexes(), (QStringList{"idx_kztable", "idx_warningtable"}));
    EXPECT_EQ(probe.columns("kztable"),
              (QStringList{"uid INTEGER", "channel INT(100)", "correlate INT(100)", "detecttime VARCHAR(32)",
                           "diameter INT(100)", "hight INT(100)", "model VARCHAR(32)", "pic BLOB",
                           "time DATETIME(32)"}));
    // After uid the columns come in key order, where an upper-case letter sorts before a
    // lower-case one: EndType before endtime, startType before starttime. The columns of
    // valueTable keep an order of their own.
    EXPECT_EQ(probe.columns("kztimetable_2"),
              (QStringList{"uid INTEGER", "EndType INT(100)", "endtime VARCHAR(32)", "startType INT(100)",
                           "starttime VARCHAR(32)", "type VARCHAR(32)"}));
    EXPECT_EQ(probe.columns("warningtable"),
              (QStringList{"uid INTEGER", "class VARCHAR(32)", "message VARCHAR(256)", "time DATETIME(32)"}));
    EXPECT_EQ(probe.columns("valueTable"),
              (QStringList{"uid INTEGER", "create_time timestamp", "modeName VARCHAR(256)", "runState TEXT",
                           "ImagePath TEXT", "center VARCHAR(256)", "centerPix VARCHAR(256)",
                           "errorCode TINYINT UNSIGNED", "score double", "angle double", "runtime double"}));
    // Texts of the form 2024-05-01 08:00:00 have a fixed width, so binary order is also time
    // order. Range conditions and sorting by time rely on that.
    EXPECT_TRUE(probe.schemaText("idx_warningtable").contains("time COLLATE BINARY ASC"));
}

struct PartialFileCase
{
    const char *description;
    QStringList present;  // tables made beforehand, in a layout of their own
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it the parameter would be printed as raw bytes.
void PrintTo(const PartialFileCase &c, std::ostream *out)
{
    *out << c.description;
}

// Built on AppDirTest and not on ResultDbTest, because the old tables must be in the file before
// initDB runs on it for the first time.
class InitDbOnExistingFile : public AppDirTest, public ::testing::WithParamInterface<PartialFileCase>
{
};

TEST_P(InitDbOnExistingFile, CreatesOnlyTheMissingTablesAndLeavesTheOthersAlone)
{
    QtMessageGuard guard({QStringLiteral("QSql")});
    const PartialFileCase &c = GetParam();
    const QString path = DetectDataDB::defaultPath();
    const SqliteProbe probe(path);
    // The old layout has just uid and legacy. It lacks the time column, so an attempt to add the
    // usual time index to such a table would fail and show up in initDB's answer.
    for (const QString &table : c.present) {
        probe.exec(QStringLiteral("CREATE TABLE %1 (uid INTEGER PRIMARY KEY, legacy TEXT)").arg(table));
        probe.exec(QStringLiteral("INSERT INTO %1 (legacy) VALUES ('kept')").arg(table));
    }
    QMap<QString, QString> before;
    for (const QString &table : c.present)
        before.insert(table, probe.schemaText(table));

    DetectDataDB db(path, "QSQLITE");
    EXPECT_TRUE(db.initDB());

    EXPECT_EQ(probe.tables(), kAllTables);
    for (const QString &table : c.present) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(probe.schemaText(table), before.value(table));
        EXPECT_EQ(probe.value(QStringLiteral("select legacy from %1").arg(table)).toString(), QStringLiteral("kept"));
    }
    // An index comes only with a table initDB made itself.
    QStringList expectedIndexes;
    // With only kztable present the expected list is idx_warningtable alone; with all four tables
    // present it stays empty.
    for (const QString &table : {QStringLiteral("kztable"), QStringLiteral("warningtable")}) {
        if (!c.present.contains(table))
            expectedIndexes << "idx_" + table;
    }
    EXPECT_EQ(probe.indexes(), expectedIndexes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, InitDbOnExistingFile,
    ::testing::Values(PartialFileCase{"all four present", kAllTables},
                      PartialFileCase{"only the log table missing", {"kztable", "kztimetable_2", "valueTable"}},
                      PartialFileCase{"only the recognition table present", {"kztable"}}));

TEST_F(ResultDbTest, InitDbAgainKeepsRowsAndSchema)
{
    ASSERT_TRUE(db->insertWarning({"before", "2024-05-01 08:00:00", "4"}));
    // Joins the statements of all tables and indexes into one text, so a single comparison shows
    // an object that was added or altered.
    const QString schema = probe.value("select group_concat(sql, ';') from sqlite_master").toString();
    DetectDataDB again(path, "QSQLITE");
    EXPECT_TRUE(again.initDB());
    EXPECT_EQ(probe.value("select group_concat(sql, ';') from sqlite_master").toString(), schema);
    EXPECT_EQ(probe.count("warningtable"), 1);
}

// initDB used to answer true whatever the creations gave.
TEST(InitDbFailure, FailedCreationIsReportedAndTheOtherTablesAreStillMade)
{
    QtMessageGuard guard({QStringLiteral("QSql")});
    TempAppDir dir;
    const QString path = DetectDataDB::defaultPath();
    const SqliteProbe probe(path);
    // An index of that name already exists, so the recognition table's index cannot be made.
    probe.exec("CREATE TABLE other (x TEXT)");
    probe.exec("CREATE INDEX idx_kztable ON other (x)");

    DetectDataDB db(path, "QSQLITE");
    EXPECT_FALSE(db.initDB());
    // kztable is listed too: a failed index neither takes its table away nor stops the tables that
    // follow.
    EXPECT_EQ(probe.tables(), (QStringList{"kztable", "kztimetable_2", "other", "valueTable", "warningtable"}));
    EXPECT_TRUE(probe.indexes().contains("idx_warningtable"));
}

// ---------------------------------------------------------------- writes

TEST_F(ResultDbTest, RecognitionRowKeepsPictureBytesAndNumbers)
{
    // As 37 is odd, i * 37 % 256 runs through all 256 byte values before it repeats, so the
    // picture has zeros and bytes above 127 throughout. Byte 10 would be 370 % 256 = 114 and is
    // made one more zero near the start. A picture cut at a zero or converted as text would not
    // compare equal.
    QByteArray picture;
    for (int i = 0; i < 4096; ++i)
        picture.append(char(i * 37 % 256));
    picture[10] = '\0';
    ASSERT_TRUE(db->insertDetectResult(recognitionRow("A-17", "2024-05-01 08:00:00", picture)));
    ASSERT_TRUE(db->insertDetectResult(recognitionRow(QString(""), "2024-05-01 08:00:01")));

    const QList<QVariantList> rows = probe.rows(
        "select model, typeof(pic), pic, diameter, typeof(hight), hight, correlate, detecttime, time, "
        "channel is null from kztable order by uid");
    ASSERT_EQ(rows.size(), 2);
    const QVariantList &first = rows[0];
    EXPECT_EQ(first[0].toString(), QStringLiteral("A-17"));
    EXPECT_EQ(first[1].toString(), QStringLiteral("blob"));
    EXPECT_EQ(first[2].toByteArray(), picture);
    EXPECT_EQ(first[3].toDouble(), 512.0);
    // The column is declared INT(100), but SQLite keeps a number with a fraction as real: 210.5 is
    // not rounded. A whole number such as 512.0 may be held as an integer, so diameter is compared
    // by value only.
    EXPECT_EQ(first[4].toString(), QStringLiteral("real"));
    EXPECT_EQ(first[5].toDouble(), 210.5);
    EXPECT_EQ(first[6].toDouble(), 0.875);
    EXPECT_EQ(first[7].toDouble(), 0.25);
    EXPECT_EQ(first[8].toString(), QStringLiteral("2024-05-01 08:00:00"));
    // No value was handed over for channel; it has to read as NULL, not as 0.
    EXPECT_TRUE(first[9].toBool());
    // No model recognised: an empty text, not NULL.
    EXPECT_EQ(probe.value("select count(*) from kztable where model = ''").toInt(), 1);
}

// The recognition insert used to answer true even when nothing was stored.
TEST_F(ResultDbTest, RecognitionInsertThatStoresNothingReportsIt)
{
    struct Case
    {
        const char *description;
        QVariantMap values;
    };
    // One unknown name among otherwise good columns must refuse the whole row, not just leave out
    // that value.
    QVariantMap unknownColumn = recognitionRow("A", "2024-05-01 08:00:00");
    unknownColumn.insert("colour", "red");
    QVariantMap hostileColumn = recognitionRow("A", "2024-05-01 08:00:00");
    hostileColumn.insert("model) VALUES('x'); DROP TABLE kztable; --", 1);
    const Case cases[] = {
        {"empty map", {}},
        {"column the table lacks", unknownColumn},
        {"column name carrying SQL", hostileColumn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_FALSE(db->insertDetectResult(c.values));
    }
    EXPECT_EQ(probe.tables(), kAllTables);
    EXPECT_EQ(probe.count("kztable"), 0);
    EXPECT_EQ(db->unstoredRowCount(), 0) << "a row the table can never take does not wait";
}

TEST_F(ResultDbTest, LogRowsStoreHostileAndLongTextsVerbatimAndEveryTableSurvives)
{
    // Each text would suffer from a different shortcut. Quotes and comment signs would break SQL
    // put together from text, %1 and %2 would be replaced by a later QString::arg, 300 letters
    // exceed the declared VARCHAR(256), which SQLite does not enforce, and the last one needs its
    // characters carried beyond Latin-1.
    const QStringList messages = {
        "it's done",
        "%1 and %2",
        "; -- comment",
        "x'); DROP TABLE kztable; --",
        "', class = '9",
        QString(300, QLatin1Char('L')),
        QString::fromUtf8("管理员:修改了模型"),
    };
    for (const QString &message : messages)
        ASSERT_TRUE(db->insertWarning({message, "2024-05-01 08:00:00", "5"})) << message.toStdString();

    QStringList stored;
    for (const QVariantList &row : probe.rows("select class, message, time from warningtable order by uid")) {
        EXPECT_EQ(row[0].toString(), QStringLiteral("5"));
        EXPECT_EQ(row[2].toString(), QStringLiteral("2024-05-01 08:00:00"));
        stored << row[1].toString();
    }
    EXPECT_EQ(stored, messages);
    EXPECT_EQ(probe.tables(), kAllTables);
}

TEST_F(ResultDbTest, PositioningRowWritesCentresAndNumbersInSixSignificantDigits)
{
    LocateResult result;
    result.name = "A'17";
    result.message = "run Alg success";
    result.imagePath = "/archive/Good/ValueImg/A'17/1.jpg";
    result.centerPix = QPointF(320.5, 240);
    result.center = QPointF(12, -3.25);
    result.errorCode = 16;
    // Six significant digits make 97.1235 of 97.123456 and 0.0123457 of 0.0123456789, where
    // leading zeros do not count. The angle of 361 is more than a full turn and must be stored as
    // it is.
    result.score = 97.123456;
    result.angle = 361.0;
    result.taskTime = 0.0123456789;
    // The stored time has whole seconds only: a row made at 08:00:00.9 reads 08:00:00, which is
    // before the moment the test started. The two seconds on either side absorb that.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_TRUE(db->insertValue(result));
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(2);

    const QList<QVariantList> rows = probe.rows(
        "select modeName, runState, ImagePath, centerPix, center, errorCode, typeof(errorCode), score, "
        "typeof(score), angle, runtime, create_time from valueTable");
    ASSERT_EQ(rows.size(), 1);
    const QVariantList &row = rows[0];
    EXPECT_EQ(row[0].toString(), result.name);
    EXPECT_EQ(row[1].toString(), result.message);
    EXPECT_EQ(row[2].toString(), result.imagePath);
    EXPECT_EQ(row[3].toString(), QStringLiteral("(320.5,240)"));
    EXPECT_EQ(row[4].toString(), QStringLiteral("(12,-3.25)"));
    EXPECT_EQ(row[5].toInt(), 16);
    EXPECT_EQ(row[6].toString(), QStringLiteral("integer"));
    EXPECT_EQ(row[7].toDouble(), 97.1235);
    EXPECT_EQ(row[8].toString(), QStringLiteral("real"));
    EXPECT_EQ(row[9].toDouble(), 361.0);
    EXPECT_EQ(row[10].toDouble(), 0.0123457);
    // create_time is the database's own clock, in UTC.
    QDateTime created = QDateTime::fromString(row[11].toString(), "yyyy-MM-dd hh:mm:ss");
    // fromString yields a local time. setTimeSpec keeps the clock reading and only declares it
    // UTC; without it the comparison would be off by the time zone of the machine.
    created.setTimeSpec(Qt::UTC);
    EXPECT_TRUE(created >= before && created <= after) << row[11].toString().toStdString();
}

// ---------------------------------------------------------------- threads

// Every thread that writes gets a connection of its own; with one shared
// connection, rows went missing and Qt warned about connections used across threads.
TEST_F(ResultDbTest, WritersOnManyThreadsStoreEveryRowWithoutAQtWarning)
{
    constexpr int kRowsPerKind = 15;
    constexpr int kQtThreads = 3;
    constexpr int kNativeThreads = 3;
    // Seven writers: numbers 0 to 2 are Qt threads, 3 to 5 native ones and 6 is the GUI thread.
    // With 15 rows of each kind, every table must end up with 105 rows.
    constexpr int kWriters = kQtThreads + kNativeThreads + 1;
    // Records carry a QPixmap, which only the GUI thread may make; writers only read them.
    std::vector<LocateResult> located(kWriters);
    for (int writer = 0; writer < kWriters; ++writer)
        located[writer].name = QStringLiteral("W%1").arg(writer);
    // All writers add to this counter, so it is atomic; it is read only after they have finished.
    std::atomic<int> failures{0};
    const auto writeAll = [&](int writer) {
        for (int i = 0; i < kRowsPerKind; ++i) {
            // The writer gives the minute and the row gives the second, so no two rows of a kind
            // share a time: writer 6, row 14 is stamped 08:06:14.
            const QString time = QStringLiteral("2024-05-01 08:%1:%2")
                                     .arg(writer, 2, 10, QLatin1Char('0'))
                                     .arg(i, 2, 10, QLatin1Char('0'));
            failures += db->insertWarning({QStringLiteral("writer %1 row %2").arg(writer).arg(i), time, "5"}) ? 0 : 1;
            failures += db->insertDetectResult(recognitionRow(located[writer].name, time)) ? 0 : 1;
            failures += db->insertValue(located[writer]) ? 0 : 1;
        }
    };
    std::vector<std::unique_ptr<QThread>> qtThreads;
    for (int t = 0; t < kQtThreads; ++t)
        qtThreads.emplace_back(QThread::create(writeAll, t));
    std::vector<std::thread> nativeThreads;
    // Both thread lists run writeAll, which refers to local variables of this test, so all threads
    // have to end before the test returns.
    for (std::unique_ptr<QThread> &thread : qtThreads)
        thread->start();
    for (int t = 0; t < kNativeThreads; ++t)
        nativeThreads.emplace_back(writeAll, kQtThreads + t);
    writeAll(kQtThreads + kNativeThreads);  // the GUI thread writes too
    for (std::unique_ptr<QThread> &thread : qtThreads)
        ASSERT_TRUE(thread->wait(120000));
    for (std::thread &thread : nativeThreads)
        thread.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(probe.count("warningtable"), kWriters * kRowsPerKind);
    EXPECT_EQ(probe.count("kztable"), kWriters * kRowsPerKind);
    EXPECT_EQ(probe.count("valueTable"), kWriters * kRowsPerKind);
    // Each writer uses a record named after it, W0 to W6. Seven distinct names show that no
    // writer's values ended up in another writer's row.
    EXPECT_EQ(probe.value("select count(distinct modeName) from valueTable").toInt(), kWriters);
    // Only the GUI thread's connection (and the checkpoint thread's) outlive their threads.
    EXPECT_LE(connectionsOf(path).size(), 2);
}

// ---------------------------------------------------------------- concurrency with readers

// Another program's connection on the same file, holding a read transaction open until released.
class ExternalReader
{
public:
    // The constructor leaves a transaction open and a query half read; the destructor lets go of
    // both. The EXPECT checks make a failed set-up visible, since a constructor cannot return a
    // result.
    explicit ExternalReader(const QString &path)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        database.setDatabaseName(path);
        EXPECT_TRUE(database.open());
        EXPECT_TRUE(database.transaction());
        m_query = std::make_unique<QSqlQuery>(database);
        // SQLite starts a transaction without taking any lock; only the first read takes one.
        // next() steps onto a row, and the unfinished query is kept in m_query so that the read
        // stays open.
        EXPECT_TRUE(m_query->exec(QStringLiteral("select * from sqlite_master")) && m_query->next());
    }
    ~ExternalReader()
    {
        // The order matters: an active query would hinder the rollback, and removeDatabase warns
        // while a query or a QSqlDatabase copy still uses the connection. For that reason the
        // connection is looked up afresh in each statement and not held in a member. The false
        // keeps the look-up from opening it.
        m_query.reset();
        QSqlDatabase::database(kName, false).rollback();
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }

private:
    // With one fixed name only one reader can exist at a time; adding a second under the same name
    // would replace the first one's connection.
    static inline const QString kName = QStringLiteral("external-reader");
    std::unique_ptr<QSqlQuery> m_query;
};

TEST_F(ResultDbTest, FileIsInWriteAheadLogModeAndConnectionsCommitWithoutWaitingForTheDisk)
{
    EXPECT_EQ(probe.value("PRAGMA journal_mode").toString(), "wal");
    SqlRows rows;
    // The journal mode is stored in the file, so the probe can ask for it. The synchronous setting
    // belongs to a single connection and has to be asked through db itself.
    ASSERT_TRUE(db->execSql("PRAGMA synchronous", rows));
    EXPECT_EQ(rows.value(0).value(0).toInt(), 1);   // NORMAL
    // A new thread gets a new connection, which must receive the same settings as the first. The
    // time-out is in milliseconds: 10000 means ten seconds of waiting for a lock.
    std::unique_ptr<QThread> writer(QThread::create([&] {
        SqlRows own;
        EXPECT_TRUE(db->execSql("PRAGMA synchronous", own));
        EXPECT_EQ(own.value(0).value(0).toInt(), 1);
        EXPECT_TRUE(db->execSql("PRAGMA busy_timeout", own));
        EXPECT_EQ(own.value(0).value(0).toInt(), 10000);
    }));
    writer->start();
    ASSERT_TRUE(writer->wait(60000));
}

TEST(ResultDbJournal, SwitchRefusedWhileAnotherConnectionReadsIsReportedAndTriedAgain)
{
    TempAppDir appDir;
    const QString path = DetectDataDB::defaultPath();
    {
        // The inner block closes this object's connections before the journal mode is changed
        // below, because SQLite leaves write-ahead mode only when no other connection has the file
        // open.
        DetectDataDB earlier(path, "QSQLITE");
        ASSERT_TRUE(earlier.initDB());
    }
    // A file of an older station, in rollback-journal mode, read by another program at start-up:
    // the switch waits out the busy time, then gives up.
    SqliteProbe(path).exec("PRAGMA journal_mode=DELETE");
    {
        QtMessageGuard guard({"never watched"});
        // Created before db, so it holds its read lock during the whole of initDB and is released
        // only after db has gone.
        ExternalReader reader(path);
        DetectDataDB db(path, "QSQLITE");
        EXPECT_FALSE(db.initDB());
        EXPECT_FALSE(guard.messages().filter("journal mode").isEmpty()) << guard.messages().join('\n').toStdString();
        EXPECT_EQ(SqliteProbe(path).value("PRAGMA journal_mode").toString(), "delete");
    }
    // With the reader gone, a fresh object on the same file makes the switch: the earlier refusal
    // leaves nothing behind that prevents it.
    DetectDataDB again(path, "QSQLITE");
    EXPECT_TRUE(again.initDB());
    EXPECT_EQ(SqliteProbe(path).value("PRAGMA journal_mode").toString(), "wal");
}

// An external reader holding a transaction for longer than any busy time-out made every
// writer fail: the rows were lost.
TEST_F(ResultDbTest, WritersBesideALongReadTransactionOfAnotherProgramStoreEveryRow)
{
    constexpr int kRowsPerWriter = 20;
    // Declared before the writers and so destroyed after them: the read transaction spans every
    // insert. In write-ahead mode writers append to a separate log, so a reader does not hold them
    // up.
    ExternalReader reader(path);
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<QThread>> writers;
    for (int w = 0; w < 3; ++w) {
        // The number w is copied, because the loop changes it while the thread is already running;
        // the rest is captured by reference. Writer 0 fills kztable with 20 rows, writers 1 and 2
        // together put 40 into warningtable.
        writers.emplace_back(QThread::create([&, w] {
            for (int i = 0; i < kRowsPerWriter; ++i) {
                const QString time = QStringLiteral("2024-05-01 09:00:%1").arg(i, 2, 10, QLatin1Char('0'));
                const bool stored = w == 0 ? db->insertDetectResult(recognitionRow("A", time))
                                           : db->insertWarning({QStringLiteral("w%1 %2").arg(w).arg(i), time, "5"});
                failures += stored ? 0 : 1;
            }
        }));
        writers.back()->start();
    }
    for (auto &writer : writers)
        ASSERT_TRUE(writer->wait(120000));
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(probe.count("kztable"), kRowsPerWriter);
    EXPECT_EQ(probe.count("warningtable"), 2 * kRowsPerWriter);
}

// Changes no behaviour; the using lines make the constructors and the lock of the base available
// to the test, which can then play the part of a writer that is busy for long.
class WriterLockHolder : public DetectDataDB
{
public:
    using DetectDataDB::DetectDataDB;
    using DataBaseSql::operationLock;
};

TEST(ResultDbReads, SelectionsRunWhileAWriterHoldsTheLock)
{
    TempAppDir appDir;
    WriterLockHolder db(DetectDataDB::defaultPath(), "QSQLITE");
    ASSERT_TRUE(db.initDB());
    ASSERT_TRUE(db.insertWarning({"row", "2024-05-01 09:00:00", "5"}));
    // Two signals between the threads: held tells the test that the lock is really taken, release
    // tells the writer to let it go. Without the first, the selections could run before the lock
    // is held and would prove nothing.
    std::promise<void> held;
    std::promise<void> release;
    std::thread writer([&] {
        std::lock_guard<hxTicketLock> lock(*db.operationLock());
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    SqlRows rows;
    // A selection that needed the writers' lock would wait at this point, since release is set
    // only after both reads.
    EXPECT_TRUE(db.selectData({{"Type", 3}, {"time1", "2024-01-01 00:00:00"}, {"time2", "2025-01-01 00:00:00"},
                               {"logType", 5}},
                              rows));
    EXPECT_EQ(rows.size(), 1);
    QMap<QString, TimeStruct> periods;
    EXPECT_TRUE(db.loadTimeTable(periods));
    // Has to come before the join, as the writer ends only after this signal.
    release.set_value();
    writer.join();
}

// An insert that fails once (a trigger stands in for a passing fault) is stored by the
// second try; one that fails twice is reported, not dropped silently.
TEST_F(ResultDbTest, FailedInsertIsTriedOnceMoreThenReported)
{
    // Each row of this table stands for one failure still to come. While there is one, the trigger
    // removes it and refuses the insert. It raises with fail because that keeps the removal made
    // so far; abort would undo it, and the inserts would fail for ever.
    probe.exec("create table failures (n)");
    probe.exec("create trigger flaky before insert on warningtable when (select count(*) from failures) > 0 "
               "begin delete from failures where rowid = (select min(rowid) from failures); "
               "select raise(fail, 'passing fault'); end");
    probe.exec("insert into failures values (1)");
    EXPECT_TRUE(db->insertWarning({"stored on the second try", "2024-05-01 09:00:00", "5"}));
    EXPECT_EQ(probe.count("warningtable"), 1);

    // Two rows use up both tries, so the insert is given up. The single expected message shows
    // that it is reported once per row and not once per try.
    probe.exec("insert into failures values (1), (2)");
    QtMessageGuard reported({"never watched"});
    EXPECT_FALSE(db->insertWarning({"lost", "2024-05-01 09:00:01", "5"}));
    EXPECT_EQ(probe.count("warningtable"), 1);
    EXPECT_EQ(reported.messages().filter("second try").size(), 1) << reported.messages().join('\n').toStdString();
}

// ---------------------------------------------------------------- rows the database does not take

// The recognition and positioning tables refuse every insert while this lives, as a full disk
// does; the file takes rows again once it is gone.
class RefusingResultTables
{
public:
    // With a single argument, arg() replaces every %1, so each trigger is named after its table:
    // refuse_kztable and refuse_valueTable. The destructor drops them by these names. Log rows are
    // still accepted, as warningtable gets no trigger.
    explicit RefusingResultTables(const SqliteProbe &probe)
        : m_probe(probe)
    {
        for (const char *table : {"kztable", "valueTable"})
            m_probe.exec(QStringLiteral("create trigger refuse_%1 before insert on %1 "
                                        "begin select raise(abort, 'database or disk is full'); end")
                             .arg(QLatin1String(table)));
    }
    ~RefusingResultTables()
    {
        for (const char *table : {"kztable", "valueTable"})
            m_probe.exec(QStringLiteral("drop trigger refuse_%1").arg(QLatin1String(table)));
    }
    // A copy would drop the same triggers a second time on destruction, and that statement would
    // fail.
    RefusingResultTables(const RefusingResultTables &) = delete;
    RefusingResultTables &operator=(const RefusingResultTables &) = delete;

private:
    // Only a reference: the probe has to outlive this object, whose destructor still runs
    // statements on it.
    const SqliteProbe &m_probe;
};

LocateResult positioning(const QString &name)
{
    LocateResult result;
    result.name = name;
    result.centerPix = QPointF(320.5, 240);
    return result;
}

// Sorting by uid shows the order in which the rows reached the table, whatever time they carry.
QList<QVariantList> models(const SqliteProbe &probe)
{
    return probe.rows("select model from kztable order by uid");
}

// A full disk or a file of random bytes dropped every result after two tries: the line got
// "algRlt" while no row was stored.
TEST_F(ResultDbTest, RowsThatAreNotStoredWaitAndReachTheTablesInOrderOnceTheyTakeThemAgain)
{
    QtMessageGuard reported({"never watched"});
    {
        const RefusingResultTables full(probe);
        // False means not stored so far, not lost: the row is counted by unstoredRowCount and
        // keeps its place.
        EXPECT_FALSE(db->insertDetectResult(recognitionRow("R1", "2024-05-01 08:00:01")));
        EXPECT_FALSE(db->insertValue(positioning("P1")));
        EXPECT_FALSE(db->insertDetectResult(recognitionRow("R2", "2024-05-01 08:00:02")));
        // Rows of both tables are counted together: R1, P1 and R2.
        EXPECT_EQ(db->unstoredRowCount(), 3);
        EXPECT_EQ(probe.count("kztable"), 0);
        EXPECT_EQ(reported.messages().filter("are not stored").size(), 1)
            << "one warning for the run: " << reported.messages().join('\n').toStdString();
        EXPECT_TRUE(reported.messages().filter("second try").isEmpty()) << "no warning per row";
    }
    // R3 must not overtake the rows that wait. Whether this insert or a retry in the background
    // brings R1 and R2 in, both need a lower uid than R3.
    EXPECT_TRUE(db->insertDetectResult(recognitionRow("R3", "2024-05-01 08:00:03")));
    EXPECT_EQ(db->unstoredRowCount(), 0);
    EXPECT_EQ(models(probe), (QList<QVariantList>{{"R1"}, {"R2"}, {"R3"}}));
    EXPECT_EQ(probe.rows("select modeName, centerPix from valueTable"), (QList<QVariantList>{{"P1", "(320.5,240)"}}));
}

TEST_F(ResultDbTest, WaitingRowsAreStoredByTheRetriesAloneAndEachOnce)
{
    QtMessageGuard reported({"never watched"});
    {
        const RefusingResultTables full(probe);
        EXPECT_FALSE(db->insertDetectResult(recognitionRow("R1", "2024-05-01 08:00:01")));
        EXPECT_FALSE(db->insertDetectResult(recognitionRow("R2", "2024-05-01 08:00:02")));
    }
    // No insert is made here, so only the object's own retries can empty the queue. The macro
    // checks again and again for up to a minute while the event loop runs.
    QTRY_COMPARE_WITH_TIMEOUT(db->unstoredRowCount(), 0, 60000);
    // One more row after the retries: a row still waiting or stored twice would show in the list
    // of models.
    EXPECT_TRUE(db->insertDetectResult(recognitionRow("R3", "2024-05-01 08:00:03")));
    EXPECT_EQ(models(probe), (QList<QVariantList>{{"R1"}, {"R2"}, {"R3"}}));
}

TEST_F(ResultDbTest, AFullQueueDropsItsOldestRowsWithALineCountingThem)
{
    // With room for two rows, R3 pushes out R1 and R4 pushes out R2. That leaves R3 and R4
    // waiting, two rows dropped, and two lines of which the second counts both.
    db->setUnstoredRowLimit(2);
    QtMessageGuard reported({"never watched"});
    {
        const RefusingResultTables full(probe);
        for (const char *model : {"R1", "R2", "R3", "R4"})
            EXPECT_FALSE(db->insertDetectResult(recognitionRow(model, "2024-05-01 08:00:00")));
        EXPECT_EQ(db->unstoredRowCount(), 2);
        EXPECT_EQ(db->droppedRowCount(), 2);
    }
    const QStringList drops = reported.messages().filter("the oldest was dropped");
    ASSERT_EQ(drops.size(), 2) << reported.messages().join('\n').toStdString();
    EXPECT_TRUE(drops.at(1).contains("2 dropped")) << drops.at(1).toStdString();
    // The table takes rows again, so the two that stayed go in ahead of R5, and the count of
    // dropped rows returns to 0.
    EXPECT_TRUE(db->insertDetectResult(recognitionRow("R5", "2024-05-01 08:00:00")));
    EXPECT_EQ(models(probe), (QList<QVariantList>{{"R3"}, {"R4"}, {"R5"}}));
    EXPECT_EQ(db->droppedRowCount(), 0) << "a new run of failures counts from 0";
}

TEST(UnstoredResultFile, RowsWaitingAtShutdownAreStoredFirstAtTheNextStartThenTheFileGoes)
{
    TempAppDir appDir;
    const QString path = DetectDataDB::defaultPath();
    const QString file = appDir.filePath("user/unstored-results.jsonl");
    appDir.makeDir("user");
    const SqliteProbe probe(path);
    // The length is given because a zero byte stands inside the text, where the array would
    // otherwise end after 8 bytes. The 16 are the 15 bytes written here and the closing zero.
    QByteArray picture("\xff\xd8 jpeg \0 bytes", 16);
    {
        QtMessageGuard reported({"never watched"});
        DetectDataDB db(path, "QSQLITE");
        ASSERT_TRUE(db.initDB());
        // No file exists yet, and that counts as success. The call also tells the object where to
        // write: saveUnstoredRows below takes no path.
        ASSERT_TRUE(db.restoreUnstoredRows(file));
        const RefusingResultTables full(probe);
        EXPECT_FALSE(db.insertDetectResult(recognitionRow("R1", "2024-05-01 08:00:01", picture)));
        EXPECT_FALSE(db.insertValue(positioning("P1")));
        ASSERT_TRUE(db.saveUnstoredRows());
        // The rows now belong to the file, so the queue is empty and the object can go without
        // reporting them as lost.
        EXPECT_EQ(db.unstoredRowCount(), 0);
        EXPECT_TRUE(reported.messages().filter("never stored").isEmpty());
    }
    // One object per row, the values as they were bound.
    const QList<QByteArray> lines = appDir.readFile("user/unstored-results.jsonl").split('\n');
    // Each row ends with a line break, so splitting two rows gives three parts, the last one
    // empty.
    ASSERT_EQ(lines.size(), 3) << "two lines and the end";
    const QJsonObject first = QJsonDocument::fromJson(lines.at(0)).object();
    EXPECT_EQ(first.value("table").toString(), "kztable");
    const QJsonObject values = first.value("values").toObject();
    EXPECT_EQ(values.value("model").toString(), "R1");
    EXPECT_EQ(values.value("diameter").toDouble(), 512.0);
    // JSON text cannot carry raw bytes. The picture is therefore an object with a single base64
    // entry, which also tells it apart from an ordinary text value.
    EXPECT_EQ(QByteArray::fromBase64(values.value("pic").toObject().value("base64").toString().toLatin1()), picture);
    EXPECT_EQ(QJsonDocument::fromJson(lines.at(1)).object().value("table").toString(), "valueTable");

    DetectDataDB next(path, "QSQLITE");
    ASSERT_TRUE(next.initDB());
    // Runs after initDB, since the rows need their tables. The refusing triggers are gone by now,
    // so the rows can go straight in.
    ASSERT_TRUE(next.restoreUnstoredRows(file));
    EXPECT_EQ(next.unstoredRowCount(), 0);
    // A file left in place would bring the same rows in again at the following start.
    EXPECT_FALSE(QFile::exists(file));
    // The type must be blob as well: picture bytes put back as base64 text would be text and would
    // not compare equal.
    EXPECT_EQ(probe.rows("select model, pic, typeof(pic) from kztable"),
              (QList<QVariantList>{{"R1", picture, "blob"}}));
    EXPECT_EQ(probe.rows("select modeName from valueTable"), (QList<QVariantList>{{"P1"}}));
}

struct UnstoredFileCase
{
    const char *description;
    QByteArray strayLine;  // between two good rows; empty: none
    // True if the file holds a line that is no result row; the file is then renamed, not removed.
    bool keptAside;
};

void PrintTo(const UnstoredFileCase &c, std::ostream *out)
{
    *out << c.description;
}

class UnstoredFileKinds : public AppDirTest, public ::testing::WithParamInterface<UnstoredFileCase>
{
};

TEST_P(UnstoredFileKinds, TheRowsItHoldsAreStoredAndWhatIsNoRowIsKeptForALook)
{
    const UnstoredFileCase &c = GetParam();
    // toJsonLine gives the bare line, and the line break is added here. The stray line goes
    // between R1 and R2, so storing R2 proves that reading goes on behind it.
    QByteArray text = UnstoredRows::toJsonLine({"kztable", recognitionRow("R1", "2024-05-01 08:00:01")}) + '\n';
    if (!c.strayLine.isEmpty())
        text += c.strayLine + '\n';
    text += UnstoredRows::toJsonLine({"kztable", recognitionRow("R2", "2024-05-01 08:00:02")}) + '\n';
    appDir.writeFile("user/unstored-results.jsonl", text);
    const SqliteProbe probe(DetectDataDB::defaultPath());
    QtMessageGuard reported({"never watched"});

    DetectDataDB db(DetectDataDB::defaultPath(), "QSQLITE");
    ASSERT_TRUE(db.initDB());
    ASSERT_TRUE(db.restoreUnstoredRows(appDir.filePath("user/unstored-results.jsonl")));
    EXPECT_EQ(models(probe), (QList<QVariantList>{{"R1"}, {"R2"}}));
    EXPECT_EQ(probe.tables(), kAllTables);
    EXPECT_FALSE(QFile::exists(appDir.filePath("user/unstored-results.jsonl")));
    // The ending after bad- differs from run to run, hence the pattern and not a fixed name.
    const QStringList aside = QDir(appDir.filePath("user")).entryList({"unstored-results.jsonl.bad-*"});
    EXPECT_EQ(aside.size(), c.keptAside ? 1 : 0);
    if (c.keptAside) {
        // The whole file is put aside, good rows included, though those have been stored as well.
        // What is kept is a copy to look at and not a list of rows still to store.
        EXPECT_EQ(appDir.readFile("user/" + aside.value(0)), text);
        EXPECT_EQ(reported.messages().filter("are no result rows").size(), 1);
    }
}

// The stray lines fail at different stages: the first breaks off in the middle and is not JSON,
// the second names a table the queue does not serve, and the third is well formed but has a key
// that cannot be a column.
INSTANTIATE_TEST_SUITE_P(
    Files, UnstoredFileKinds,
    ::testing::Values(
        UnstoredFileCase{"rows alone", {}, false},
        UnstoredFileCase{"a line that is no JSON", "{\"table\": \"kztable\", \"val", true},
        UnstoredFileCase{"a row of a table that holds no results",
                         R"({"table": "warningtable", "values": {"message": "x"}})", true},
        UnstoredFileCase{"a column name carrying SQL",
                         R"({"table": "kztable", "values": {"model) VALUES('x'); DROP TABLE kztable; --": 1}})", true}));

struct DatabaseFileCase
{
    const char *description;
    const char *content;  // nullptr: no file
    DetectDataDB::Readiness readiness;
};

void PrintTo(const DatabaseFileCase &c, std::ostream *out)
{
    *out << c.description;
}

class DatabaseFileKinds : public AppDirTest, public ::testing::WithParamInterface<DatabaseFileCase>
{
};

TEST_P(DatabaseFileKinds, PrepareTellsAFileItMakesFromOneItCannotUse)
{
    const DatabaseFileCase &c = GetParam();
    // nullptr and an empty string are different cases: the first leaves the folder without a file,
    // the second makes a file of zero bytes, which SQLite takes for a new database.
    if (c.content)
        appDir.writeFile("wheelhubkz.db", c.content);
    QtMessageGuard reported({"never watched"});
    DetectDataDB db(DetectDataDB::defaultPath(), "QSQLITE");
    QString reason;
    EXPECT_EQ(db.prepare(&reason), c.readiness);
    if (c.readiness == DetectDataDB::Readiness::Ready) {
        // Ready promises more than a file that opens: all four tables have to be there.
        EXPECT_EQ(SqliteProbe(DetectDataDB::defaultPath()).tables(), kAllTables);
        return;
    }
    EXPECT_TRUE(reason.contains("not a database")) << reason.toStdString();
    EXPECT_EQ(appDir.readFile("wheelhubkz.db"), QByteArray(c.content)) << "the file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DatabaseFileKinds,
    ::testing::Values(DatabaseFileCase{"no file", nullptr, DetectDataDB::Readiness::Ready},
                      DatabaseFileCase{"an empty file", "", DetectDataDB::Readiness::Ready},
                      DatabaseFileCase{"random bytes", "\x8f\x13\xa7 random bytes \x01\x02 that are no database "
                                                       "at all, and longer than a header of one hundred bytes would be "
                                                       "for a real file",
                                       DetectDataDB::Readiness::Unusable}));

// ---------------------------------------------------------------- queries

class SeededResultDbTest : public ResultDbTest
{
protected:
    void SetUp() override
    {
        ResultDbTest::SetUp();
        // Chosen around the day from 2024-05-01 to 2024-05-02: one row a second before it, one
        // exactly on each bound, two with the same time at noon, and a model name with a quote. Of
        // these seven rows four lie strictly inside the day.
        const std::pair<const char *, const char *> recognitions[] = {
            {"A", "2024-04-30 23:59:59"}, {"A", "2024-05-01 00:00:00"}, {"A", "2024-05-01 12:00:00"},
            {"A", "2024-05-01 12:00:00"}, {"B", "2024-05-01 13:00:00"}, {"O'Brien", "2024-05-01 14:00:00"},
            {"A", "2024-05-02 00:00:00"},
        };
        for (const auto &[model, time] : recognitions)
            ASSERT_TRUE(db->insertDetectResult(recognitionRow(model, time)));
        // Three logs lie inside the day and one after it. They are inserted oldest first, so a
        // selection with the newest first cannot be right just by insertion order.
        const std::pair<const char *, const char *> logs[] = {
            {"5", "2024-05-01 09:00:00"}, {"4", "2024-05-01 10:00:00"},
            {"5", "2024-05-01 11:00:00"}, {"5", "2024-05-03 00:00:00"},
        };
        for (const auto &[logClass, time] : logs)
            ASSERT_TRUE(db->insertWarning({QStringLiteral("at ") + time, time, logClass}));
    }

    static QVariantMap conditions(int type, const QString &time1, const QString &time2 = QString(),
                                  const QVariantMap &more = {})
    {
        // The type and both times are inserted last and so win over the same keys in more.
        QVariantMap map = more;
        map.insert("Type", type);
        map.insert("time1", time1);
        map.insert("time2", time2);
        return map;
    }

    QStringList selectedColumn(const QVariantMap &where, const QString &column)
    {
        SqlRows rows;
        // Only an EXPECT, as a function that returns a value cannot use ASSERT. If the selection
        // fails, the failure is recorded and the list built from whatever rows holds.
        EXPECT_TRUE(db->selectData(where, rows));
        QStringList values;
        for (const QSqlRecord &row : qAsConst(rows))
            values << row.value(column).toString();
        return values;
    }

    // Runs a statement of buildQuery on the probe, as a caller of it would.
    QList<QVariantList> runBuilt(const QVariantMap &where)
    {
        // The values are bound by position, so their number and order must match the question
        // marks in the text.
        const BoundSql sql = db->buildQuery(where);
        return probe.rows(sql.text, sql.values);
    }
};

const QString kDay = QStringLiteral("2024-05-01 00:00:00");
const QString kNextDay = QStringLiteral("2024-05-02 00:00:00");

TEST_F(SeededResultDbTest, BuildQueryGivesEachTypeItsStatementWithBoundValues)
{
    struct Case
    {
        const char *description;
        QVariantMap where;
        QString text;
        QVariantList values;
    };
    // Type 0 matches time1 exactly, while types 1 to 4 take the open interval between time1 and
    // time2. Count wins over CheckType when both are given. An unknown type gives an empty text
    // and no values, which a caller has to take as nothing to run.
    const Case cases[] = {
        {"0 exact time", conditions(0, kDay), "select * from kztable where time = ?", {kDay}},
        {"0 counted", conditions(0, kDay, {}, {{"Count", 1}}), "select count(*) from kztable where time = ?", {kDay}},
        {"1 model in a period", conditions(1, kDay, kNextDay, {{"name", "A"}}),
         "select * from kztable where time > ? and time < ? and model = ?", {kDay, kNextDay, "A"}},
        {"2 models only", conditions(2, kDay, kNextDay, {{"CheckType", "Count"}}),
         "select model from kztable where time > ? and time < ?", {kDay, kNextDay}},
        {"2 counted whatever CheckType says", conditions(2, kDay, kNextDay, {{"Count", 1}, {"CheckType", "Count"}}),
         "select count(*) from kztable where time > ? and time < ?", {kDay, kNextDay}},
        {"3 log class newest first", conditions(3, kDay, kNextDay, {{"logType", 5}}),
         "select * from warningtable where time > ? and time < ? and class = ? order by time desc",
         {kDay, kNextDay, "5"}},
        {"4 as 2", conditions(4, kDay, kNextDay), "select * from kztable where time > ? and time < ?",
         {kDay, kNextDay}},
        {"7 unknown", conditions(7, kDay), "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        const BoundSql sql = db->buildQuery(c.where);
        EXPECT_EQ(sql.text.toStdString(), c.text.toStdString());
        EXPECT_EQ(sql.values, c.values);
    }
}

TEST_F(SeededResultDbTest, SelectionsReturnExactlyTheRowsTheirConditionsName)
{
    // Two recognitions carry this very time, and both must come back.
    EXPECT_EQ(selectedColumn(conditions(0, "2024-05-01 12:00:00"), "model"), (QStringList{"A", "A"}));
    // Rows stamped exactly at either bound stay out.
    EXPECT_EQ(selectedColumn(conditions(1, kDay, kNextDay, {{"name", "A"}}), "time"),
              (QStringList{"2024-05-01 12:00:00", "2024-05-01 12:00:00"}));
    // The all-columns form, even when CheckType asks for models only.
    SqlRows rows;
    ASSERT_TRUE(db->selectData(conditions(2, kDay, kNextDay, {{"CheckType", "Count"}, {"Count", 1}}), rows));
    // The two A rows at noon, B and O'Brien. selectData passes over Count and CheckType, which
    // buildQuery on its own does follow, as the two runBuilt calls below show.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].contains("pic"));
    EXPECT_EQ(selectedColumn(conditions(3, kDay, kNextDay, {{"logType", 5}}), "time"),
              (QStringList{"2024-05-01 11:00:00", "2024-05-01 09:00:00"}));

    EXPECT_EQ(runBuilt(conditions(0, "2024-05-01 12:00:00", {}, {{"Count", 1}})).value(0).value(0).toInt(), 2);
    const QList<QVariantList> models = runBuilt(conditions(2, kDay, kNextDay, {{"CheckType", "Count"}}));
    ASSERT_EQ(models.size(), 4);
    EXPECT_EQ(models[0].size(), 1);
}

TEST_F(SeededResultDbTest, ModelNamesWithQuotesSelectOnlyTheirOwnRows)
{
    EXPECT_EQ(selectedColumn(conditions(1, kDay, kNextDay, {{"name", "O'Brien"}}), "model"),
              QStringList{"O'Brien"});
    // Put into the statement as text, this name would make the condition true for every row. As a
    // bound value it is just a model that nobody has.
    EXPECT_TRUE(selectedColumn(conditions(1, kDay, kNextDay, {{"name", "x' or '1'='1"}}), "model").isEmpty());
}

// selectData used to answer true with a query that was never run.
TEST_F(SeededResultDbTest, SelectDataRefusesTypesItDoesNotRun)
{
    // buildQuery does have a statement for type 4, but selectData still refuses to run it, just
    // like the types that are unknown.
    for (const int type : {4, 7, -1}) {
        SCOPED_TRACE(type);
        // Starts with one record, so the emptiness below shows that a refused call clears what the
        // caller passed in.
        SqlRows rows{QSqlRecord()};
        EXPECT_FALSE(db->selectData(conditions(type, kDay, kNextDay), rows));
        EXPECT_TRUE(rows.isEmpty());
    }
}

TEST_F(SeededResultDbTest, ExecSqlHandsBackRowsAndReportsFailure)
{
    SqlRows rows;
    ASSERT_TRUE(db->execSql("select count(*) as n from kztable", rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("n").toInt(), 7);
    // The list still holds the row of the count above; a failed statement must not leave it there
    // to be taken for a result.
    EXPECT_FALSE(db->execSql("select * from notatable", rows));
    EXPECT_TRUE(rows.isEmpty());
}

// ---------------------------------------------------------------- maintenance

struct TrimCase
{
    const char *description;
    int rowsOfClass5;
    unsigned int keep;
    int expectedLeft;
};

void PrintTo(const TrimCase &c, std::ostream *out)
{
    *out << c.description;
}

class TrimWarnings : public ResultDbTest, public ::testing::WithParamInterface<TrimCase>
{
protected:
    // Rows i = 1..count of one class, one second apart, the newest last.
    void seedLogs(const QString &logClass, int count, int hourOffset)
    {
        // One statement makes all rows, the values being bound in the order count, class, hour.
        // Row i is stamped i seconds after the given hour: row 150 with hour 0 gets 00:02:30. The
        // first row is made before the limit is looked at, so count must be at least 1.
        probe.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO warningtable (class, message, time) "
                   "SELECT ?, 'row ' || i, printf('2024-05-01 %02d:%02d:%02d', ? + i / 3600, (i / 60) % 60, i % 60) "
                   "FROM n",
                   {count, logClass, hourOffset});
    }
};

TEST_P(TrimWarnings, KeepsTheNewestRowsOfItsClassAndNoneOfAnotherIsTouched)
{
    const TrimCase &c = GetParam();
    seedLogs("5", c.rowsOfClass5, 0);
    // These 30 rows are newer than every row of class 5. A trim to 100 that ignored the class
    // would keep all 30 of them and just 70 rows of class 5.
    seedLogs("4", 30, 6);
    ASSERT_EQ(probe.count("warningtable"), c.rowsOfClass5 + 30);

    EXPECT_TRUE(db->trimWarnings(5, c.keep));
    const QList<QVariantList> left = probe.rows("select message from warningtable where class = '5' order by time");
    ASSERT_EQ(left.size(), c.expectedLeft);
    if (!left.isEmpty()) {
        // Of 150 rows with 100 kept, rows 1 to 50 go and the oldest left is 150 - 100 + 1 = row
        // 51. If nothing is removed this comes to row 1.
        EXPECT_EQ(left.first()[0].toString(), QStringLiteral("row %1").arg(c.rowsOfClass5 - c.expectedLeft + 1));
    }
    EXPECT_EQ(probe.value("select count(*) from warningtable where class = '4'").toInt(), 30);
}

INSTANTIATE_TEST_SUITE_P(Counts, TrimWarnings,
                         ::testing::Values(TrimCase{"more rows than kept", 150, 100, 100},
                                           TrimCase{"fewer rows than kept", 80, 100, 80},
                                           TrimCase{"exactly as many as kept", 100, 100, 100},
                                           TrimCase{"keep none", 20, 0, 0}));

TEST_F(SeededResultDbTest, DeleteBeforeRemovesOnlyStrictlyEarlierRecognitions)
{
    // The rows of 23:59:59 and of midnight go. The two stamped exactly 12:00:00 stay, so 5 of the
    // 7 are left, and the four logs are not touched.
    EXPECT_TRUE(db->deleteBefore("2024-05-01 12:00:00"));
    const QList<QVariantList> left = probe.rows("select min(time), count(*) from kztable");
    EXPECT_EQ(left[0][0].toString(), QStringLiteral("2024-05-01 12:00:00"));
    EXPECT_EQ(left[0][1].toInt(), 5);
    EXPECT_EQ(probe.count("warningtable"), 4);
}

TEST_F(SeededResultDbTest, DeleteAllEmptiesRecognitionsAndLogsOnly)
{
    // Both tables that must survive get a row first, otherwise finding them unchanged would prove
    // nothing.
    ASSERT_TRUE(db->insertValue(LocateResult()));
    ASSERT_TRUE(db->insertTimeTable(TimeStruct{0, "shift", QTime(8, 0), 1, QTime(20, 0), 2}));
    EXPECT_TRUE(db->deleteAll());
    EXPECT_EQ(probe.count("kztable"), 0);
    EXPECT_EQ(probe.count("warningtable"), 0);
    EXPECT_EQ(probe.count("valueTable"), 1);
    EXPECT_EQ(probe.count("kztimetable_2"), 1);
}

// These operations used to answer true whatever the database did.
TEST_F(SeededResultDbTest, OperationsTheDatabaseRefusesReportFailure)
{
    // The tables are dropped through the probe while db is already open, so each call fails at its
    // own statement and not at opening.
    for (const char *table : {"kztable", "warningtable", "valueTable"})
        probe.exec(QStringLiteral("DROP TABLE %1").arg(table));
    SqlRows rows;
    EXPECT_FALSE(db->insertDetectResult(recognitionRow("A", kDay)));
    EXPECT_FALSE(db->insertWarning({"m", kDay, "5"}));
    EXPECT_FALSE(db->insertValue(LocateResult()));
    EXPECT_FALSE(db->selectData(conditions(0, kDay), rows));
    EXPECT_FALSE(db->trimWarnings(5, 10));
    EXPECT_FALSE(db->deleteBefore(kDay));
    EXPECT_FALSE(db->deleteAll());
}

TEST_F(ResultDbTest, TimeTableRoundTripKeepsTheLatestEntryPerType)
{
    const TimeStruct firstShift{0, "shift", QTime(8, 0, 0), 1, QTime(20, 0, 0), 2};
    const TimeStruct pause{0, "it's a break", QTime(12, 30, 15), 0, QTime(13, 0, 0), 3};
    // Its times are earlier than those of firstShift, so this tells the entry inserted last from
    // the one with the latest clock time.
    const TimeStruct laterShift{0, "shift", QTime(7, 0, 0), 4, QTime(19, 0, 0), 5};
    for (const TimeStruct &entry : {firstShift, pause, laterShift})
        ASSERT_TRUE(db->insertTimeTable(entry));

    QMap<QString, TimeStruct> loaded;
    // Loading adds to the map the caller passes in. A type the table does not have must keep its
    // entry, uid 99 included.
    loaded.insert("other", TimeStruct{99, "other", QTime(1, 0), 0, QTime(2, 0), 0});
    ASSERT_TRUE(db->loadTimeTable(loaded));
    EXPECT_EQ(loaded.keys(), (QStringList{"it's a break", "other", "shift"}));
    const TimeStruct shift = loaded.value("shift");
    // The entries were handed in with uid 0. The table numbers its rows itself, and the later
    // shift was the third insert.
    EXPECT_EQ(shift.uid, 3);
    EXPECT_EQ(shift.starttime, laterShift.starttime);
    EXPECT_EQ(shift.endtime, laterShift.endtime);
    EXPECT_EQ(shift.startType, 4);
    EXPECT_EQ(shift.EndType, 5);
    EXPECT_EQ(loaded.value("it's a break").starttime, QTime(12, 30, 15));
    EXPECT_EQ(loaded.value("other").uid, 99);

    // Rows are deleted by type: both shift rows go, although the entry passed in has the times of
    // only one of them and a uid of 0.
    EXPECT_TRUE(db->deleteTimeTable(laterShift));
    EXPECT_EQ(probe.value("select group_concat(type) from kztimetable_2").toString(), QStringLiteral("it's a break"));
    EXPECT_TRUE(db->deleteTimeTable(laterShift));  // nothing of that type is left: still true
}

TEST_F(ResultDbTest, LoadTimeTableOnAnEmptyTableAddsNothingAndFailsWithoutTheTable)
{
    QMap<QString, TimeStruct> loaded;
    // An empty table is a success with nothing to add, while a missing table below is a failure;
    // only the answer tells the two apart, since the map stays empty in both.
    EXPECT_TRUE(db->loadTimeTable(loaded));
    EXPECT_TRUE(loaded.isEmpty());
    probe.exec("DROP TABLE kztimetable_2");
    EXPECT_FALSE(db->loadTimeTable(loaded));
}

TEST(ResultRecordsOfTheDatabase, DefaultsAndTheTimeStructMetatype)
{
    const WarningRecord record;
    EXPECT_TRUE(record.message.isEmpty() && record.time.isEmpty() && record.logClass.isEmpty());
    const TimeStruct empty;
    EXPECT_TRUE(empty.type.isEmpty());
    // A null QTime means that no time is set. It differs from midnight, QTime(0, 0), which is a
    // valid time.
    EXPECT_TRUE(empty.starttime.isNull() && empty.endtime.isNull());
    EXPECT_EQ(empty.startType, 0);
    EXPECT_EQ(empty.EndType, 0);

    // Registering under this exact name lets Qt find the type by its text, which queued signal
    // connections need to copy such an argument between threads.
    const int id = qRegisterMetaType<TimeStruct>("TimeStruct");
    EXPECT_EQ(QMetaType::type("TimeStruct"), id);
    const QVariant carried = QVariant::fromValue(TimeStruct{7, "shift", QTime(8, 0), 1, QTime(9, 0), 2});
    EXPECT_EQ(carried.value<TimeStruct>().uid, 7);
    EXPECT_EQ(carried.value<TimeStruct>().endtime, QTime(9, 0));
}

} // namespace
