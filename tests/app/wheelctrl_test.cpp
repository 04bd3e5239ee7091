/*
 * Runs the controller on an SQLite file in a temporary application directory and reads back
 * through a probe what it stored. saveResult() only hands a record over, so a test has to destroy
 * the controller or poll before it looks at the result table, while log rows are read as soon as
 * addLog() has returned. Tests on the shared fixture find a controller already built; those that
 * need a file in place beforehand build their own.
 */
#include "wheelctrl.h"

#include "hxglobalconfig.h"
#include "modelmanager.h"
#include "qtmessageguard.h"
#include "resultrecords.h"
#include "sqliteprobe.h"
#include "tempappdir.h"
#include "wheelmodel.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Has no WHERE or ORDER BY, so it suits only tests that store a single row.
const char kPicture[] = "SELECT pic FROM kztable";

QPixmap filledPixmap(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// Encodes the expected bytes with the same Qt writer the test runs on, so the comparison does not
// depend on how a particular JPEG library packs its data.
QByteArray jpegAtQuality20(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 20);
    return bytes;
}

// Every test gets a controller on its own application directory; Qt SQL warnings fail it.
class WheelCtrlTest : public AppDirTest
{
protected:
    // Deletes the controller, which lets the saving thread store what it was given.
    void finish() { ctrl.reset(); }
    // Stored times have whole seconds. A row written at 10:15:30.700 reads back as 10:15:30, which
    // would lie before a start taken at 10:15:30.600; with the milliseconds dropped the start is
    // 10:15:30 and the comparison holds.
    QDateTime secondNow() const
    {
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return now;
    }

    // The order of the members matters: the guard is built before the controller and destroyed
    // after it, so it also sees warnings from the controller's constructor and destructor.
    QtMessageGuard guard{{QStringLiteral("QSql")}};
    // Held by pointer so that finish() can destroy it in mid-test. After that it is null and must
    // not be used.
    std::unique_ptr<WheelCtrl> ctrl = std::make_unique<WheelCtrl>(appDir.path());
    const SqliteProbe probe{appDir.filePath(QStringLiteral("wheelhubkz.db"))};
};

TEST_F(WheelCtrlTest, ConstructionPreparesTheDirectoryTheLibraryAndTheDatabase)
{
    EXPECT_TRUE(QDir(appDir.filePath(QStringLiteral("user"))).exists());
    EXPECT_EQ(ctrl->appDir(), appDir.path());
    EXPECT_EQ(hxGlobalConfig::instance()->appDir, appDir.path()) << "the settings file was read";
    EXPECT_TRUE(probe.tables().contains(QStringLiteral("kztable")));
    // A new library is not empty: it already holds the entry for unrecognised wheels, which later
    // tests rely on.
    EXPECT_EQ(ctrl->modelNames(), QStringList{QStringLiteral("NG")});
    EXPECT_EQ(ctrl->models(), ctrl->modelManager()->models()) << "the library's own map, not a copy";
    ASSERT_NE(ctrl->model(QStringLiteral("NG")), nullptr);
    EXPECT_EQ(ctrl->model(QStringLiteral("missing")), nullptr);
}

TEST_F(WheelCtrlTest, UserIsNotLoggedInUntilSet)
{
    EXPECT_EQ(ctrl->userName(), QStringLiteral("未登录"));
    EXPECT_EQ(ctrl->userLevel(), 0);
    ctrl->setUser(QStringLiteral("admin"), 5);
    EXPECT_EQ(ctrl->userName(), QStringLiteral("admin"));
    EXPECT_EQ(ctrl->userLevel(), 5);
}

TEST_F(WheelCtrlTest, LogRowsCarryMessageClassAndTimeFromAnyThread)
{
    const QDateTime before = secondNow();
    ctrl->addLog(QStringLiteral("detection on"), 4);
    // Qt allows an SQL connection to be used only in the thread that opened it, so this call would
    // draw a QSql warning, or store nothing, if addLog() simply reused the connection of the first
    // thread.
    std::unique_ptr<QThread> worker(QThread::create([this] { ctrl->addLog(QStringLiteral("admin:trained"), 5); }));
    worker->start();
    // Joining the worker before the query makes sure its row is there, and that it got the higher
    // uid.
    ASSERT_TRUE(worker->wait(60000));
    const QDateTime after = QDateTime::currentDateTime();

    const QList<QVariantList> rows = probe.rows(QStringLiteral("SELECT message, class, time FROM warningtable ORDER BY uid"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("detection on"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("4"));
    const QDateTime stored = QDateTime::fromString(rows[0][2].toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    EXPECT_TRUE(stored >= before && stored <= after) << rows[0][2].toString().toStdString();
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("admin:trained"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("5"));
}

TEST_F(WheelCtrlTest, ResultRowHoldsTheRecordsValues)
{
    Result2Ui result;
    result.modeName = QStringLiteral("A17");
    // These values are exact in binary, so rounding cannot blur which field ended up in which
    // column.
    result.diameter = 431.5;
    result.thickness = 203.25;
    result.score = 0.875;
    result.runTime = 0.125;
    result.pixResult = filledPixmap(40, 30, Qt::gray);
    const QDateTime before = secondNow();
    ctrl->saveResult(&result);
    // The row is certain to be in the database only after this, because the saving thread finishes
    // its work when the controller goes.
    finish();

    // The column names differ from the fields: thickness is stored as hight, score as correlate
    // and runTime as detecttime.
    const QList<QVariantList> rows =
        probe.rows(QStringLiteral("SELECT model, diameter, hight, correlate, detecttime, time FROM kztable"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("A17"));
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 431.5);
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 203.25);
    EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 0.875);
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 0.125);
    const QDateTime stored = QDateTime::fromString(rows[0][5].toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    EXPECT_TRUE(stored >= before && stored <= QDateTime::currentDateTime()) << rows[0][5].toString().toStdString();
}

struct PictureCase
{
    const char *description;
    QSize source;  // empty: no camera picture
    QSize result;  // empty: no result picture
    QSize stored;  // empty: no stored picture
};

void PrintTo(const PictureCase &c, std::ostream *out)
{
    *out << c.description;
}

class StoredPicture : public WheelCtrlTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(StoredPicture, IsTheResultPictureOrAThumbnailOfTheSource)
{
    // A picture that a case leaves empty stays a null pixmap, which is how a record says it has
    // none.
    Result2Ui result;
    if (!GetParam().source.isEmpty())
        result.pixSource = filledPixmap(GetParam().source.width(), GetParam().source.height(), Qt::darkGray);
    if (!GetParam().result.isEmpty())
        result.pixResult = filledPixmap(GetParam().result.width(), GetParam().result.height(), Qt::white);
    ctrl->saveResult(&result);
    finish();

    const QByteArray stored = probe.value(QLatin1String(kPicture)).toByteArray();
    if (GetParam().stored.isEmpty()) {
        EXPECT_TRUE(stored.isEmpty());
        return;
    }
    // Naming the format makes the decoder accept JPEG data only, so a picture stored in another
    // format comes back null.
    const QImage picture = QImage::fromData(stored, "JPG");
    ASSERT_FALSE(picture.isNull()) << "a JPEG";
    EXPECT_EQ(picture.size(), GetParam().stored);
}

// The thumbnail is fixed in width, not in height: 1000 by 500 shrinks by 4 to 250 by 125, and 500
// by 1000 by 2 to 250 by 500. A result picture takes precedence over the source and is not shrunk,
// even at 320 wide.
INSTANTIATE_TEST_SUITE_P(
    Pictures, StoredPicture,
    ::testing::Values(PictureCase{"a wide source becomes 250 wide", {1000, 500}, {}, {250, 125}},
                      PictureCase{"a tall source becomes 250 wide, however tall", {500, 1000}, {}, {250, 500}},
                      PictureCase{"a result picture is stored at its own size", {1000, 500}, {320, 240}, {320, 240}},
                      PictureCase{"no picture, no stored picture", {}, {}, {}}));

TEST_F(WheelCtrlTest, ResultPictureIsStoredAsJpegOfQuality20)
{
    Result2Ui result;
    // The pattern varies from pixel to pixel, so another quality setting would change the bytes; a
    // plain fill might hide that. The channels stay within a byte: at most 63 * 4 = 252, 47 * 5 =
    // 235 and 63 * 3 = 189.
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
    result.pixResult = QPixmap::fromImage(picture);
    ctrl->saveResult(&result);
    finish();
    EXPECT_EQ(probe.value(QLatin1String(kPicture)).toByteArray(), jpegAtQuality20(result.pixResult.toImage()));
}

TEST_F(WheelCtrlTest, SaveResultDoesNotWaitForTheDatabaseAndKeepsACopy)
{
    // Another program holds the database: a controller that stored on the calling thread would
    // wait here and then lose the row.
    const QString blocker = QStringLiteral("wheelctrl_test_blocker");
    {
        // The connection and its queries live in this block because removeDatabase() warns while a
        // connection is still in use, and the guard watches for such warnings.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), blocker);
        db.setDatabaseName(appDir.filePath(QStringLiteral("wheelhubkz.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery lock(db);
        // An exclusive transaction keeps other connections from writing until the ROLLBACK below.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        // Made on the heap so that it can be destroyed right after the call. The row checked at
        // the end can then come only from the controller's own copy.
        auto result = std::make_unique<Result2Ui>();
        result->modeName = QStringLiteral("B2");
        result->pixSource = filledPixmap(100, 50, Qt::gray);
        QElapsedTimer clock;
        clock.start();
        ctrl->saveResult(result.get());
        result.reset();  // the caller's record may go at once
        EXPECT_LT(clock.elapsed(), 2000) << "saveResult waited for the database";

        QSqlQuery unlock(db);
        ASSERT_TRUE(unlock.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    QSqlDatabase::removeDatabase(blocker);
    // Polls instead of calling finish(), so the row has to arrive while the controller is still
    // running, after an attempt that may have met the lock.
    QTRY_COMPARE_WITH_TIMEOUT(probe.count(QStringLiteral("kztable")), 1, 60000);
    EXPECT_EQ(probe.value(QStringLiteral("SELECT model FROM kztable")).toString(), QStringLiteral("B2"));
}

TEST_F(WheelCtrlTest, DestructionStoresEveryQueuedRecord)
{
    // One record is reused and renamed between the calls. If the controller kept a pointer instead
    // of a copy, queued rows would show later names.
    Result2Ui result;
    result.pixSource = filledPixmap(120, 60, Qt::gray);
    for (int i = 0; i < 100; ++i) {
        result.modeName = QStringLiteral("M%1").arg(i);
        ctrl->saveResult(&result);
    }
    finish();
    EXPECT_EQ(probe.count(QStringLiteral("kztable")), 100);
    // The highest uid comes first, so this is the row stored last. M99 there shows that the last
    // record handed over was also the last one written.
    EXPECT_EQ(probe.value(QStringLiteral("SELECT model FROM kztable ORDER BY uid DESC")).toString(),
              QStringLiteral("M99"));
}

// Results the database did not take were lost with the station; they wait for the next start now.
TEST(WheelCtrlUnstoredResults, ResultsTheDatabaseDidNotTakeAreStoredAfterARestartUpToTheSetLimit)
{
    // A directory and controllers of its own: the limit must be in the settings file before
    // construction, and the fixture's controller would already have read its settings.
    TempAppDir appDir;
    appDir.writeFile(QStringLiteral("user/selfdefine.json"), R"({"CheckDB": {"unstoredRowsMax": 2}})");
    const SqliteProbe probe(appDir.filePath(QStringLiteral("wheelhubkz.db")));
    QtMessageGuard reported({"never watched"});
    {
        WheelCtrl ctrl(appDir.path());
        // Made after the constructor because the table has to exist. The trigger aborts each
        // insert into kztable, so results are refused while the rest of the database keeps
        // working.
        probe.exec(QStringLiteral("create trigger full before insert on kztable "
                                  "begin select raise(abort, 'database or disk is full'); end"));
        Result2Ui result;
        // With room for 2 the oldest gives way: M1 is dropped, M2 and M3 are kept.
        for (const char *model : {"M1", "M2", "M3"}) {
            result.modeName = QLatin1String(model);
            ctrl.saveResult(&result);
        }
    }
    // The refusal has to be gone before the second controller starts, or its attempt to store the
    // kept rows would fail as well.
    probe.exec(QStringLiteral("drop trigger full"));
    EXPECT_EQ(appDir.readFile(QStringLiteral("user/unstored-results.jsonl")).count('\n'), 2) << "the limit of 2";
    EXPECT_EQ(probe.count(QStringLiteral("kztable")), 0);

    // The rows are checked with no wait after this line, so the constructor itself has to store
    // them before it returns.
    WheelCtrl restarted(appDir.path());
    EXPECT_TRUE(restarted.startupFailure().isEmpty());
    EXPECT_EQ(probe.rows(QStringLiteral("SELECT model FROM kztable ORDER BY uid")),
              (QList<QVariantList>{{QStringLiteral("M2")}, {QStringLiteral("M3")}}));
    // The file has to go once its rows are stored; a further start would otherwise store them
    // again.
    EXPECT_FALSE(QFile::exists(appDir.filePath(QStringLiteral("user/unstored-results.jsonl"))));
}

struct DatabaseFileCase
{
    const char *description;
    QByteArray content;
    // True when startupFailure() must report the file, false when the controller has to turn it
    // into a working database.
    bool refused;
};

void PrintTo(const DatabaseFileCase &c, std::ostream *out)
{
    *out << c.description;
}

class WheelCtrlDatabaseFile : public AppDirTest, public ::testing::WithParamInterface<DatabaseFileCase>
{
};

// A result database of random bytes let the station start and lose every result.
TEST_P(WheelCtrlDatabaseFile, OneWithContentItCannotUseEndsTheStartAndAnEmptyOneIsMade)
{
    appDir.writeFile(QStringLiteral("wheelhubkz.db"), GetParam().content);
    QtMessageGuard reported({"never watched"});
    // Construction does not throw or end the process on a file it cannot use. The caller has to
    // ask startupFailure(), where an empty text means the start may go on.
    const WheelCtrl ctrl(appDir.path());
    const QString failure = ctrl.startupFailure();
    if (!GetParam().refused) {
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_TRUE(SqliteProbe(appDir.filePath(QStringLiteral("wheelhubkz.db"))).tables().contains("kztable"));
        return;
    }
    EXPECT_TRUE(failure.contains(appDir.filePath(QStringLiteral("wheelhubkz.db")))) << failure.toStdString();
    // These words are part of SQLite's own error message, so the reason has to be passed on
    // together with the path.
    EXPECT_TRUE(failure.contains(QStringLiteral("not a database"))) << failure.toStdString();
    EXPECT_EQ(appDir.readFile(QStringLiteral("wheelhubkz.db")), GetParam().content);
}

// SQLite takes a file of 0 bytes for a new database, so only content without its header is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Files, WheelCtrlDatabaseFile,
    ::testing::Values(DatabaseFileCase{"an empty file", QByteArray(), false},
                      DatabaseFileCase{"random bytes", QByteArray(4096, '\x5a'), true}));

// The counters live in two places, the process-wide settings and each model, and one call has to
// clear both. They start at 7, 2 and 3 so that a counter left out would show.
TEST_F(WheelCtrlTest, ResetCountsClearsTheStationAndModelCounters)
{
    hxGlobalConfig *config = hxGlobalConfig::instance();
    config->totalCount = 7;
    config->ngCount = 2;
    ctrl->model(QStringLiteral("NG"))->addCount(3);
    EXPECT_TRUE(ctrl->resetCounts());
    EXPECT_EQ(config->totalCount, 0);
    EXPECT_EQ(config->ngCount, 0);
    EXPECT_EQ(ctrl->model(QStringLiteral("NG"))->getCount(), 0);
}

} // namespace
