/*
 * Runs the disk cleaning thread on a temporary picture archive and checks which folders disappear.
 * The clock, the pause between cycles and the free-space answer are injected, so neither the real
 * date nor the real disk decides the outcome. Each cycle asks for the free space first and then
 * cleans if space is, or once was, too low; the tests use the count of those queries to know how
 * far the thread has come. The folder rules are tested apart from the thread, through setPath
 * alone.
 */
#include "qdiskcleanthread.h"

#include "hxapppaths.h"
#include "hxglobalconfig.h"
#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Cycles are waited for with a margin for loaded machines.
constexpr int kCycleWaitMs = 20000;
// Short enough that many cycles pass within one wait.
constexpr unsigned long kTestIntervalMs = 5;
constexpr qint64 kMB = qint64(1) << 20;
// A pause no test waits out.
constexpr unsigned long kLongPauseMs = 3600000;

// A fixed date makes the ages of the folders independent of the day and hour at which the tests
// run; makeWorker gives the same date to the worker as its clock.
const QDate kToday(2024, 6, 15);

// The folder name for a day before kToday: dateName(10) is "2024-06-05".
QString dateName(int daysAgo)
{
    return kToday.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd"));
}

// A picture archive "<root>/Data" in a folder of its own, configured as the save folder, with
// an outside folder beside it that nothing may touch.
class DiskCleanThreadTest : public ::testing::Test
{
protected:
    // The configured save folder has to be set before any setPath call, since a path is accepted
    // only if it is the Data folder below it. The configuration is one object for the whole
    // process, so TearDown clears the value for the next test.
    void SetUp() override
    {
        ASSERT_TRUE(archiveRoot.isValid() && outside.isValid());
        hxsingleton<hxGlobalConfig>::instance()->SaveImgPath = archiveRoot.path();
        ASSERT_TRUE(QDir(archiveRoot.path()).mkpath(QStringLiteral("Data")));
        writeFile(QDir(outside.path()).filePath(QStringLiteral("keep.png")));
    }
    void TearDown() override { hxsingleton<hxGlobalConfig>::instance()->SaveImgPath.clear(); }

    QString data() const { return QDir(archiveRoot.path()).filePath(QStringLiteral("Data")); }
    QString inData(const QString &relative) const { return QDir(data()).filePath(relative); }
    static void writeFile(const QString &path)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    // A date folder of the archive with a picture in its Good/Source branch.
    void addDateFolder(const QString &name) const { writeFile(inData(name + QStringLiteral("/Good/Source/A01/1.jpg"))); }
    bool exists(const QString &relative) const { return QFileInfo::exists(inData(relative)); }

    // A worker on the archive whose free-space query answers `bytesFree(call)`, counting the
    // calls from 0.
    std::unique_ptr<QDiskCleanThread> makeWorker(std::function<std::optional<qint64>(int)> bytesFree)
    {
        // The counter starts again for each worker, so an earlier worker must be destroyed before
        // the next one is made. The query runs on the worker's thread, which is why the counter is
        // atomic; it uses the fixture, so the worker must not outlive the test body.
        queries = 0;
        auto worker = std::make_unique<QDiskCleanThread>();
        EXPECT_TRUE(worker->setPath(data()));
        worker->setClock([] { return kToday; });
        worker->setIntervalMs(kTestIntervalMs);
        worker->setFreeSpaceQuery([this, bytesFree](const QString &folder) {
            EXPECT_EQ(folder, QFileInfo(data()).canonicalFilePath());
            return bytesFree(queries.fetch_add(1));
        });
        return worker;
    }
    // Waits until `cycles` more cycles have been completed since now.
    bool waitCycles(int cycles)
    {
        // A cycle is complete once the query of the next one has been made.
        const int target = queries.load() + cycles + 1;
        // The extra one covers the cycle that may be under way now. With 3 queries made and one
        // cycle asked for, the target is 5: the fourth query began a cycle after this call, and
        // the fifth proves that this cycle ended. Before the first query the target is 2, so the
        // first cycle is complete.
        return QTest::qWaitFor([&] { return queries.load() >= target; }, kCycleWaitMs);
    }

    QtMessageGuard guard{{QStringLiteral("QDiskCleanThread: not removed")}};
    TempAppDir appDir;
    QTemporaryDir archiveRoot;
    QTemporaryDir outside;
    std::atomic<int> queries{0};
};

TEST_F(DiskCleanThreadTest, OnlyTheArchiveDataFolderIsAccepted)
{
    // The link lies outside the archive but leads to it; what counts is the resolved folder, which
    // is also what path() returns.
    ASSERT_TRUE(QFile::link(data(), appDir.filePath(QStringLiteral("data-link"))));
    QDiskCleanThread worker;
    struct Case
    {
        const char *description;
        QString path;
        bool accepted;
    };
    const Case cases[] = {
        {"the archive", data(), true},
        {"the archive, not canonical", archiveRoot.path() + QStringLiteral("/./Data/"), true},
        {"a link to the archive, cleaned at its target", appDir.filePath(QStringLiteral("data-link")), true},
        {"empty", QString(), false},
        {"root", QStringLiteral("/"), false},
        {"home", QDir::homePath(), false},
        {"the application directory", appDir.path(), false},
        {"an ancestor of the application directory", QFileInfo(appDir.path()).absolutePath(), false},
        {"the archive root", archiveRoot.path(), false},
        {"inside the archive", inData(QStringLiteral("2024-01-01")), false},
        {"outside", outside.path(), false},
        {"missing", archiveRoot.path() + QStringLiteral("/Missing"), false},
    };
    // The folder must exist, so that it is refused for its place inside the archive and not for
    // being missing.
    QDir(data()).mkdir(QStringLiteral("2024-01-01"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        // One worker goes through all the cases, so the first refusal after an accepted path also
        // shows that a refused path clears the earlier one instead of leaving the worker on it.
        EXPECT_EQ(worker.setPath(c.path), c.accepted);
        EXPECT_EQ(worker.path(), c.accepted ? QFileInfo(data()).canonicalFilePath() : QString());
    }
}

TEST_F(DiskCleanThreadTest, AnArchiveFolderThatIsALinkElsewhereIsRefused)
{
    // The reverse of a link that leads to the archive: the name is the right one, but it resolves
    // to the outside folder, so cleaning would happen there.
    ASSERT_TRUE(QDir(data()).removeRecursively());
    ASSERT_TRUE(QFile::link(outside.path(), data()));
    QDiskCleanThread worker;
    EXPECT_FALSE(worker.setPath(data()));
}

TEST_F(DiskCleanThreadTest, LowSpaceRemovesOnlyOldDateFoldersOfTheArchive)
{
    // With kToday at 2024-06-15, ten and four days ago are 2024-06-05 and 2024-06-11, which must
    // go; three days ago, 2024-06-12, is the youngest age at the limit and stays.
    for (const int daysAgo : {10, 4, 3, 0})
        addDateFolder(dateName(daysAgo));
    addDateFolder(QStringLiteral("notes"));
    addDateFolder(QStringLiteral("2024-1-5"));
    addDateFolder(QStringLiteral("2001-01-01-copy"));
    writeFile(inData(QStringLiteral("2001-01-02")));  // a file with a date name
    addDateFolder(dateName(9));
    writeFile(inData(dateName(9) + QStringLiteral("/.hidden")));
    // The link has a valid and very old date name, so only its being a link can save it. The
    // picture in the outside folder shows whether anything was deleted through it.
    ASSERT_TRUE(QFile::link(outside.path(), inData(QStringLiteral("2000-01-01"))));

    std::unique_ptr<QDiskCleanThread> worker = makeWorker([](int) { return 100 * kMB; });
    worker->start();
    ASSERT_TRUE(waitCycles(1));
    // The thread has ended once the worker is destroyed, so nothing can change the archive while
    // it is being checked.
    worker.reset();

    EXPECT_FALSE(exists(dateName(10)));
    EXPECT_FALSE(exists(dateName(4))) << "four days old";
    EXPECT_TRUE(exists(dateName(3))) << "three days old is kept";
    EXPECT_TRUE(exists(dateName(0)));
    for (const char *kept : {"notes", "2024-1-5", "2001-01-01-copy", "2001-01-02"})
        EXPECT_TRUE(exists(QLatin1String(kept))) << kept;
    EXPECT_TRUE(exists(dateName(9) + QStringLiteral("/.hidden")));
    EXPECT_FALSE(exists(dateName(9) + QStringLiteral("/Good"))) << "a hidden file keeps only its folder";
    EXPECT_TRUE(QFileInfo(inData(QStringLiteral("2000-01-01"))).isSymLink()) << "a link is never followed";
    EXPECT_TRUE(QFile::exists(QDir(outside.path()).filePath(QStringLiteral("keep.png"))));
    EXPECT_TRUE(QFileInfo::exists(data()));
}

TEST_F(DiskCleanThreadTest, CleaningStartsBelow5120MegabytesAndThenStaysOn)
{
    struct Case
    {
        const char *description;
        qint64 bytesFree;
        bool cleans;
    };
    // The limit itself is still enough space: at exactly 5120 MB nothing is removed, one byte less
    // starts the cleaning. The -1 is turned into an empty answer below, which must not count as a
    // full disk.
    const Case cases[] = {{"5120 MB free", 5120 * kMB, false},
                          {"one byte short of 5120 MB", 5120 * kMB - 1, true},
                          {"no query answer", -1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        addDateFolder(dateName(5));
        const qint64 bytes = c.bytesFree;
        std::unique_ptr<QDiskCleanThread> worker = makeWorker([bytes](int) {
            return bytes < 0 ? std::nullopt : std::optional<qint64>(bytes);
        });
        worker->start();
        // Two cycles, so that a folder still there was spared more than once.
        ASSERT_TRUE(waitCycles(2));
        worker.reset();
        EXPECT_EQ(exists(dateName(5)), !c.cleans);
    }

    // Low once, plenty from then on: later cycles still clean.
    std::unique_ptr<QDiskCleanThread> worker =
        makeWorker([](int call) { return std::optional<qint64>(call == 0 ? 0 : 100000 * kMB); });
    worker->start();
    // The first cycle, the only one with low space, must be over before the new folder is added.
    // Otherwise that cycle could remove it and the test would prove nothing about the later ones.
    ASSERT_TRUE(waitCycles(1));
    addDateFolder(dateName(6));
    ASSERT_TRUE(waitCycles(2));
    worker.reset();
    EXPECT_FALSE(exists(dateName(6)));
}

TEST_F(DiskCleanThreadTest, TheRetentionIsInjectableAndZeroMeansThreeDays)
{
    for (const int daysAgo : {4, 3, 2, 1})
        addDateFolder(dateName(daysAgo));
    std::unique_ptr<QDiskCleanThread> worker = makeWorker([](int) { return 0; });
    // The second argument is the number of days to keep: with 1, the folder of two days ago goes
    // and yesterday's stays.
    worker->setLimits(5120, 1);
    worker->start();
    ASSERT_TRUE(waitCycles(1));
    worker.reset();
    EXPECT_FALSE(exists(dateName(2)));
    EXPECT_TRUE(exists(dateName(1)));

    // The folder of one day ago is still there from the first half, so only the removed ones are
    // made again.
    for (const int daysAgo : {4, 3, 2})
        addDateFolder(dateName(daysAgo));
    worker = makeWorker([](int) { return 0; });
    worker->setLimits(5120, 0);
    worker->start();
    ASSERT_TRUE(waitCycles(1));
    worker.reset();
    EXPECT_FALSE(exists(dateName(4)));
    for (const int daysAgo : {3, 2, 1})
        EXPECT_TRUE(exists(dateName(daysAgo))) << daysAgo << " days old: zero means three days";
}

TEST_F(DiskCleanThreadTest, ItChecksEveryFiveMinutesUnlessToldOtherwise)
{
    // Five minutes are 5 * 60 * 1000 = 300000 ms.
    EXPECT_EQ(QDiskCleanThread().intervalMs(), 300000u);
}

// Date folders of an archive that holds the station's own folder or the user's home could be
// anything: such an archive is not cleaned.
TEST_F(DiskCleanThreadTest, AnArchiveHoldingTheApplicationDirectoryOrTheHomeFolderIsRefused)
{
    const QString inside = inData(QStringLiteral("station"));
    ASSERT_TRUE(QDir().mkpath(inside));
    QDiskCleanThread worker;
    {
        SCOPED_TRACE("the application directory");
        // Both the application directory and HOME belong to the whole process. Each is put back
        // before the next check, so that only one of them lies inside the archive at a time and
        // each refusal has a single cause.
        const QString previous = hxAppPaths::appDir();
        hxAppPaths::setAppDir(inside);
        EXPECT_FALSE(worker.setPath(data()));
        hxAppPaths::setAppDir(previous);
    }
    {
        SCOPED_TRACE("the home folder");
        const QByteArray previous = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(inside));
        EXPECT_FALSE(worker.setPath(data()));
        qputenv("HOME", previous);
    }
    EXPECT_TRUE(worker.setPath(data())) << "with both outside it, the archive is cleaned";
}

TEST_F(DiskCleanThreadTest, DestroyingTheWorkerWakesItFromItsPause)
{
    addDateFolder(dateName(10));
    std::unique_ptr<QDiskCleanThread> worker = makeWorker([](int) { return 0; });
    // Replaces the short pause set by makeWorker and has to come before start, or the first pause
    // could already be a short one.
    worker->setIntervalMs(kLongPauseMs);
    worker->start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return queries.load() >= 1; }, kCycleWaitMs));
    // The old folder's removal shows that the first cycle has done its work, so the worker is then
    // in its long pause or about to enter it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !exists(dateName(10)); }, kCycleWaitMs));
    worker.reset();  // a pause of an hour would hang the test here
    // Being woken for its end must not start another cycle, so the query count stays at one.
    EXPECT_EQ(queries.load(), 1);
}

TEST_F(DiskCleanThreadTest, WithoutAnAcceptedPathNothingIsQueriedOrRemoved)
{
    addDateFolder(dateName(10));
    QDiskCleanThread worker;
    EXPECT_FALSE(worker.setPath(QString()));
    worker.setIntervalMs(kTestIntervalMs);
    // The query would report a full disk and the folder is ten days old, so with an accepted path
    // this worker would remove it. Only the missing path holds it back.
    worker.setFreeSpaceQuery([this](const QString &) {
        ++queries;
        return std::optional<qint64>(0);
    });
    worker.start();
    // About twenty pauses of 5 ms, time enough for a worker that ignored its missing path to act.
    QTest::qWait(100);
    worker.stop();
    ASSERT_TRUE(worker.wait(kCycleWaitMs));
    EXPECT_EQ(queries.load(), 0);
    EXPECT_TRUE(exists(dateName(10)));
}

} // namespace
