/*
 * Exercises hxSqlConnections against real SQLite files: one connection per thread, opened by
 * acquire() and removed when its thread or its owner ends. The tests watch this from outside
 * through Qt's process-wide list of connection names, filtered by the database key. Where two
 * threads must be alive together, a mutex, a condition variable and flags fix the order of steps.
 * A QtMessageGuard for "QSql" is created before the connections under test, so it is still there
 * while they are torn down.
 */
#include "hxsqlconnections.h"

#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

const QString kSqlite = QStringLiteral("QSQLITE");

QStringList connectionsOf(const QString &databaseKey)
{
    QStringList names;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // The separator is part of the match, so key "a.db" does not also pick up names that begin
        // with "a.db2|".
        if (name.startsWith(databaseKey + QLatin1Char('|')))
            names << name;
    }
    return names;
}

hxSqlConnections::Settings settingsFor(const QString &file)
{
    hxSqlConnections::Settings settings;
    settings.databaseName = file;
    return settings;
}

// Runs `work` on a thread of the given kind and waits until that thread has ended.
void runOnThreadAndJoin(bool qtThread, const std::function<void()> &work)
{
    if (qtThread) {
        std::unique_ptr<QThread> thread(QThread::create(work));
        thread->start();
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(thread->wait(60000));
    } else {
        std::thread thread(work);
        thread.join();
    }
}

class SqlConnectionsTest : public AppDirTest
{
protected:
    SqlConnectionsTest()
        : path(appDir.filePath("connections.db"))
    {
        // The settings go in before any test body runs, so they are in place for the first
        // acquire().
        connections.setSettings(settingsFor(path));
    }

    // Opens the calling thread's connection and writes one row through it.
    bool writeRow(const QString &text)
    {
        // Both the handle and the query are locals, so they are gone when this returns. Qt warns
        // if a connection is removed while a copy of its handle is still in use, and here removal
        // can follow as soon as the thread ends.
        QSqlDatabase database;
        QString error;
        if (!connections.acquire(&database, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        QSqlQuery query(database);
        query.exec("CREATE TABLE IF NOT EXISTS r (t TEXT)");
        query.prepare("INSERT INTO r VALUES (?)");
        query.addBindValue(text);
        return query.exec();
    }

    QtMessageGuard guard{{QStringLiteral("QSql")}};
    // Declaration order matters: the initialiser of connections reads path and takes the address
    // of owner, so both must come first. Destruction runs in reverse, so connections goes while
    // owner and guard still exist.
    const int owner = 0;
    QString path;
    hxSqlConnections connections{kSqlite, path, &owner};
};

TEST_F(SqlConnectionsTest, EachThreadGetsItsOwnConnectionNamedAfterDatabaseOwnerAndThread)
{
    ASSERT_TRUE(connections.driverAvailable());
    ASSERT_TRUE(writeRow("main"));
    const QString mainName = connections.connectionNameForCurrentThread();
    QString workerName;
    bool workerWrote = false;
    bool workerSawOwnOpen = false;
    std::mutex gate;
    std::condition_variable turn;
    // Both flags are read and written under gate, and each wait tests its flag, so a notification
    // sent before the other side waits is not lost.
    bool mainMayGo = false;
    bool workerMayEnd = false;
    QStringList whileBothLive;

    std::thread worker([&] {
        workerWrote = writeRow("worker");
        workerName = connections.connectionNameForCurrentThread();
        workerSawOwnOpen = connections.isOpenInCurrentThread();
        std::unique_lock<std::mutex> lock(gate);
        mainMayGo = true;
        turn.notify_all();
        // The wait releases gate but keeps this thread alive, and with it the connection that the
        // main thread is about to list.
        turn.wait(lock, [&] { return workerMayEnd; });
    });
    {
        std::unique_lock<std::mutex> lock(gate);
        turn.wait(lock, [&] { return mainMayGo; });
        whileBothLive = connectionsOf(path);
        workerMayEnd = true;
        turn.notify_all();
    }
    worker.join();

    EXPECT_TRUE(workerWrote);
    EXPECT_TRUE(workerSawOwnOpen);
    EXPECT_NE(mainName, workerName);
    EXPECT_TRUE(mainName.startsWith(path));
    // The owner's address, in hexadecimal, is part of the name; it keeps two owners of one file
    // apart.
    EXPECT_TRUE(mainName.contains(QString::number(reinterpret_cast<quintptr>(&owner), 16)));
    // The order in which Qt lists connections is not part of the check, so both lists are sorted
    // first.
    whileBothLive.sort();
    QStringList expected{mainName, workerName};
    expected.sort();
    EXPECT_EQ(whileBothLive, expected);
    // The worker's connection went with its thread; the main thread keeps its own.
    EXPECT_EQ(connectionsOf(path), QStringList{mainName});
}

TEST_F(SqlConnectionsTest, ConnectionIsRemovedWhenItsThreadEnds)
{
    for (const bool qtThread : {true, false}) {
        SCOPED_TRACE(qtThread ? "QThread" : "std::thread");
        bool wrote = false;
        runOnThreadAndJoin(qtThread, [&] { wrote = writeRow("row"); });
        EXPECT_TRUE(wrote);
        EXPECT_TRUE(connectionsOf(path).isEmpty()) << connectionsOf(path).join(", ").toStdString();
    }
}

TEST_F(SqlConnectionsTest, QThreadStartedAgainGetsAFreshConnection)
{
    // A thread object that runs its work each time it is started.
    struct Restartable : QThread
    {
        std::function<void()> work;
        void run() override { work(); }
    };
    int written = 0;
    Restartable thread;
    thread.work = [&] { written += writeRow("again") ? 1 : 0; };
    // One QThread object runs twice. The list must be empty after each run, so run two cannot
    // reuse the connection of run one; written goes 0, 1, 2.
    for (int run = 0; run < 2; ++run) {
        thread.start();
        ASSERT_TRUE(thread.wait(60000));
        EXPECT_TRUE(connectionsOf(path).isEmpty());
    }
    EXPECT_EQ(written, 2);
}

TEST(SqlConnections, DestructionRemovesConnectionsOfLiveThreadsWithoutWarnings)
{
    QtMessageGuard guard({QStringLiteral("QSql")});
    TempAppDir dir;
    const QString path = dir.filePath("owned.db");
    std::mutex gate;
    std::condition_variable turn;
    bool opened = false;
    bool ownerGone = false;
    std::thread worker;
    {
        const int owner = 0;
        hxSqlConnections connections(kSqlite, path, &owner);
        connections.setSettings(settingsFor(path));
        // Both output pointers may be null when only the opening matters. This is the main
        // thread's connection; the worker adds the second of the two counted below.
        ASSERT_TRUE(connections.acquire(nullptr, nullptr));
        worker = std::thread([&] {
            const bool ok = connections.acquire(nullptr, nullptr);
            std::unique_lock<std::mutex> lock(gate);
            opened = ok;
            turn.notify_all();
            turn.wait(lock, [&] { return ownerGone; });
        });
        // Declared after connections, this lock is released first at the closing brace. The
        // destructor then runs while the worker still waits for ownerGone, so it has to remove the
        // connection of a live thread.
        std::unique_lock<std::mutex> lock(gate);
        turn.wait(lock, [&] { return opened; });
        EXPECT_EQ(connectionsOf(path).size(), 2);
    }
    EXPECT_TRUE(connectionsOf(path).isEmpty());
    {
        std::lock_guard<std::mutex> lock(gate);
        ownerGone = true;
    }
    turn.notify_all();
    // The worker ends after its owner: its end handler must find nothing left to do.
    worker.join();
    EXPECT_TRUE(guard.messages().isEmpty()) << guard.messages().join("\n").toStdString();
}

TEST(SqlConnections, TwoOwnersOnOneFileKeepApartAndRemoveOnlyTheirOwn)
{
    QtMessageGuard guard({QStringLiteral("QSql")});
    TempAppDir dir;
    const QString path = dir.filePath("shared.db");
    const int ownerA = 0;
    const int ownerB = 0;
    // Held by pointer so that it can be destroyed in mid-test while b lives on.
    auto a = std::make_unique<hxSqlConnections>(kSqlite, path, &ownerA);
    hxSqlConnections b(kSqlite, path, &ownerB);
    for (hxSqlConnections *c : {a.get(), &b}) {
        c->setSettings(settingsFor(path));
        ASSERT_TRUE(c->acquire(nullptr, nullptr));
    }
    EXPECT_EQ(connectionsOf(path).size(), 2);
    a.reset();
    // Thread and file are the same for both, so only the owner part tells the names apart.
    // Removing by file alone would take b's connection too.
    EXPECT_EQ(connectionsOf(path), QStringList{b.connectionNameForCurrentThread()});
    EXPECT_TRUE(b.isOpenInCurrentThread());
}

TEST(SqlConnections, MissingDriverFailsWithItsNameAndNoQtWarning)
{
    QtMessageGuard guard({QStringLiteral("QSql")});
    const int owner = 0;
    for (const QString &driver : {QStringLiteral("QMYSQL"), QStringLiteral("NOSUCHDRIVER")}) {
        // An installed driver would not take the failure path, so it is skipped; the made-up name
        // keeps the loop from being empty of cases.
        if (QSqlDatabase::isDriverAvailable(driver))
            continue;
        SCOPED_TRACE(driver.toStdString());
        hxSqlConnections connections(driver, QStringLiteral("server"), &owner);
        EXPECT_FALSE(connections.driverAvailable());
        QString error;
        QSqlDatabase database;
        EXPECT_FALSE(connections.acquire(&database, &error));
        EXPECT_TRUE(error.contains(driver)) << error.toStdString();
        EXPECT_FALSE(database.isValid());
        EXPECT_TRUE(connectionsOf(QStringLiteral("server")).isEmpty());
    }
    EXPECT_TRUE(guard.messages().isEmpty()) << guard.messages().join("\n").toStdString();
}

TEST_F(SqlConnectionsTest, EveryConnectionGetsTheOptionsAndTheSetUpStepOnItsOwnThread)
{
    hxSqlConnections::Settings settings = settingsFor(path);
    settings.connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=4321");
    int failuresLeft = 1;
    settings.afterOpen = [&](QSqlDatabase &database, QString *error) {
        if (failuresLeft-- > 0) {
            *error = QStringLiteral("set-up refused");
            return false;
        }
        QSqlQuery query(database);
        return query.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    };
    connections.setSettings(settings);
    const auto pragma = [&](const QString &name) {
        QSqlDatabase database;
        EXPECT_TRUE(connections.acquire(&database, nullptr));
        QSqlQuery query(database);
        // The -1 for a failed query matches neither expected value, so a failure cannot pass as a
        // setting.
        return query.exec(QStringLiteral("PRAGMA ") + name) && query.next() ? query.value(0).toInt() : -1;
    };

    QString error;
    EXPECT_FALSE(connections.acquire(nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("set-up refused"));
    EXPECT_FALSE(connections.isOpenInCurrentThread());
    EXPECT_EQ(pragma("busy_timeout"), 4321);
    // SQLite reports synchronous=OFF as 0. The setting belongs to a connection, not to the file,
    // so the worker thread below has to get it from its own set-up run.
    EXPECT_EQ(pragma("synchronous"), 0);
    runOnThreadAndJoin(true, [&] {
        EXPECT_EQ(pragma("busy_timeout"), 4321);
        EXPECT_EQ(pragma("synchronous"), 0);
    });
}

TEST_F(SqlConnectionsTest, FailedOpenReportsTheReasonAndIsRetriedOnTheNextUse)
{
    // SQLite creates a missing file but not a missing folder, so this open fails until the folder
    // is made.
    const QString inMissingFolder = appDir.filePath("not-yet/late.db");
    const int lateOwner = 0;
    hxSqlConnections late(kSqlite, inMissingFolder, &lateOwner);
    late.setSettings(settingsFor(inMissingFolder));
    QString error;
    EXPECT_FALSE(late.acquire(nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(late.isOpenInCurrentThread());

    appDir.makeDir("not-yet");
    // Cleared so that text printed on failure comes from the second attempt.
    error.clear();
    EXPECT_TRUE(late.acquire(nullptr, &error)) << error.toStdString();
    EXPECT_TRUE(late.isOpenInCurrentThread());
}

} // namespace
