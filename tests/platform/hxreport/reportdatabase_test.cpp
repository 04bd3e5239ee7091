/*
 * Checks the report queries against a real SQLite file. ReportSeed creates the database and fills
 * it through the station's own writer, and a separate ReportDatabase opens the same path and reads
 * it back. The tests cover time ranges, newest-first order, the model filter, the row cap, and
 * reading while the station writes. They also cover a missing file and a missing table.
 */
#include "reportdatabase.h"

#include "reportconstants.h"
#include "reportseed.h"

#include <QFile>
#include <QVariantMap>

namespace {

// Leaves opening the reader to each test, after its seeding, so that a test can also open a path
// where no database exists.
class ReportDatabaseTest : public ReportSeed
{
protected:
    // Both ends are local times in the format that at() parses. An empty model means no filter by
    // model.
    ReportQuery range(const QString &from, const QString &to, const QString &model = {}) const
    {
        return ReportQuery{at(from), at(to), model};
    }

    ReportDatabase reader;
};

// Collects one column as text in row order. A row too short for the index yields an empty string,
// because QList::value returns a default there.
QStringList column(const ReportTable &table, int c)
{
    QStringList values;
    for (const QVariantList &row : table.rows)
        values << row.value(c).toString();
    return values;
}

TEST_F(ReportDatabaseTest, RecognitionsInTheRangeNewestFirstAndByModel)
{
    addRecognition("A17", 431.8, "2024-03-01 08:00:00", jpegPicture());
    addRecognition("B20", 508.0, "2024-03-01 09:30:00");
    addRecognition("A17", 431.8, "2024-03-01 10:15:00");
    // Lies after the end of the first range and shows up only in the second query.
    addRecognition("A17", 431.8, "2024-03-02 00:00:01");
    ASSERT_TRUE(reader.open(path, nullptr));

    ReportTable table;
    ASSERT_TRUE(reader.recognitions(range("2024-03-01 08:00:00", "2024-03-01 23:59:59"), &table, nullptr));
    ASSERT_EQ(table.headers.size(), 7);
    EXPECT_EQ(column(table, 5), (QStringList{"2024-03-01 10:15:00", "2024-03-01 09:30:00", "2024-03-01 08:00:00"}))
        << "both ends belong to the range";
    EXPECT_EQ(column(table, 0), (QStringList{"A17", "B20", "A17"}));
    EXPECT_DOUBLE_EQ(table.rows[1].value(1).toDouble(), 508.0);
    // The seed stores a quarter of the diameter as the height: 508 / 4 = 127.
    EXPECT_DOUBLE_EQ(table.rows[1].value(2).toDouble(), 127.0);
    // The newest row comes first, so the first one added, the only one with a picture, is now at
    // index 2.
    EXPECT_EQ(table.rows[2].value(table.thumbnailColumn).toByteArray(), jpegPicture());
    EXPECT_FALSE(table.truncated);

    // The same table is passed again: its old rows must be replaced, not added to.
    ASSERT_TRUE(reader.recognitions(range("2024-03-01 00:00:00", "2024-03-03 00:00:00", "A17"), &table, nullptr));
    EXPECT_EQ(column(table, 5), (QStringList{"2024-03-02 00:00:01", "2024-03-01 10:15:00", "2024-03-01 08:00:00"}));
}

TEST_F(ReportDatabaseTest, PositioningTimesAreStoredInUtcAndShownInLocalTime)
{
    // Local 07:30 on the 1st is 23:30 on the 29th of February in UTC.
    addPositioning("A17", "2024-03-01 07:30:00");
    addPositioning("B20", "2024-03-01 12:00:00");
    // This is 15:00 UTC on the 29th. The first range starts at local midnight, 16:00 UTC on the
    // 29th, so this row is outside it while the 07:30 row, at 23:30 UTC, is inside.
    addPositioning("A17", "2024-02-29 23:00:00");
    ASSERT_TRUE(reader.open(path, nullptr));

    ReportTable table;
    ASSERT_TRUE(reader.positionings(range("2024-03-01 00:00:00", "2024-03-01 23:59:59"), &table, nullptr));
    EXPECT_EQ(column(table, 0), (QStringList{"2024-03-01 12:00:00", "2024-03-01 07:30:00"}));
    EXPECT_EQ(column(table, 2), (QStringList{"run Alg success", "run Alg success"}));

    ASSERT_TRUE(reader.positionings(range("2024-02-29 00:00:00", "2024-03-01 23:59:59", "A17"), &table, nullptr));
    EXPECT_EQ(column(table, 0), (QStringList{"2024-03-01 07:30:00", "2024-02-29 23:00:00"}));
}

TEST_F(ReportDatabaseTest, LogsIgnoreTheModelAndModelNamesComeFromBothTables)
{
    addLog("admin:按下了清零按钮", "2024-03-01 08:00:00", 5);
    addLog("检测功能开启", "2024-03-01 09:00:00", 4);
    addRecognition("B20", 508.0, "2024-03-01 09:30:00");
    // A recognition without a model name; modelNames must not offer the empty name.
    addRecognition("", 0.0, "2024-03-01 09:31:00");
    addPositioning("C15", "2024-03-01 10:00:00");
    ASSERT_TRUE(reader.open(path, nullptr));

    ReportTable table;
    // The query names B20, yet both log rows are expected.
    ASSERT_TRUE(reader.logs(range("2024-03-01 00:00:00", "2024-03-01 23:59:59", "B20"), &table, nullptr));
    EXPECT_EQ(column(table, 2), (QStringList{"检测功能开启", "admin:按下了清零按钮"}));
    EXPECT_EQ(column(table, 1), (QStringList{"4", "5"}));
    EXPECT_EQ(reader.modelNames(), (QStringList{"B20", "C15"}));
}

TEST_F(ReportDatabaseTest, AQueryKeepsTheNewestRowsUpToTheCap)
{
    // One statement inserts a row more than the cap. Row i gets i as its second of the day: 5001
    // is 1 hour, 23 minutes and 21 seconds, so 01:23:21. A higher i is a newer row.
    probe.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO kztable(model, time) SELECT 'A17', printf('2024-03-01 %02d:%02d:%02d', "
                              "i / 3600, i / 60 % 60, i % 60) FROM n"),
               {ReportConstants::kMaxRows + 1});
    ASSERT_TRUE(reader.open(path, nullptr));
    ReportTable table;
    ASSERT_TRUE(reader.recognitions(range("2024-03-01 00:00:00", "2024-03-01 23:59:59"), &table, nullptr));
    EXPECT_TRUE(table.truncated);
    ASSERT_EQ(table.rows.size(), ReportConstants::kMaxRows);
    EXPECT_EQ(table.rows.front().value(5).toString(), "2024-03-01 01:23:21");  // row 5001
    // Row 1 at 00:00:01 is the oldest and the one cut off, so the last row kept is row 2.
    EXPECT_EQ(table.rows.back().value(5).toString(), "2024-03-01 00:00:02");
}

TEST_F(ReportDatabaseTest, TheStationWritesWhileTheReaderStaysOpen)
{
    addRecognition("A17", 431.8, "2024-03-01 08:00:00");
    ASSERT_TRUE(reader.open(path, nullptr));
    ReportTable table;
    ASSERT_TRUE(reader.recognitions(range("2024-03-01 00:00:00", "2024-03-01 23:59:59"), &table, nullptr));
    ASSERT_EQ(table.rows.size(), 1);

    // A SELECT left unfinished would hold the read lock, and this insert would wait
    // for SQLite's busy time-out and then fail.
    addRecognition("A17", 431.8, "2024-03-01 08:00:01");
    // Counted through the probe, not the reader, to show that the second insert reached the file.
    EXPECT_EQ(probe.count(QStringLiteral("kztable")), 2);
}

TEST_F(ReportDatabaseTest, AMissingFileIsNotCreatedAndQueriesFail)
{
    // The folder does not exist either. SQLite creates a missing file by default, so the reader
    // has to prevent that.
    const QString missing = appDir.filePath("elsewhere/wheelhubkz.db");
    QString error;
    EXPECT_FALSE(reader.open(missing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    ReportTable table;
    // After a failed open the reader can still be called: a query returns false and modelNames an
    // empty list.
    EXPECT_FALSE(reader.recognitions(range("2024-03-01 00:00:00", "2024-03-01 23:59:59"), &table, &error));
    EXPECT_TRUE(reader.modelNames().isEmpty());
}

TEST_F(ReportDatabaseTest, ADatabaseWithoutATableFailsThatQueryOnly)
{
    // Takes away the table behind positionings; recognitions come from kztable and must still work
    // on the same open reader.
    probe.exec(QStringLiteral("DROP TABLE valueTable"));
    addRecognition("A17", 431.8, "2024-03-01 08:00:00");
    ASSERT_TRUE(reader.open(path, nullptr));
    ReportTable table;
    QString error;
    EXPECT_FALSE(reader.positionings(range("2024-03-01 00:00:00", "2024-03-01 23:59:59"), &table, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(reader.recognitions(range("2024-03-01 00:00:00", "2024-03-01 23:59:59"), &table, &error));
    EXPECT_EQ(table.rows.size(), 1);
    // modelNames reads both tables and has to return the names from the one that is left.
    EXPECT_EQ(reader.modelNames(), QStringList{"A17"});
}

} // namespace
