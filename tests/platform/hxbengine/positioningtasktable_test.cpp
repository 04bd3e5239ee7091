/*
 * Exercises PositioningTaskTable on a JSON file in a temporary directory: writing and reading
 * back, refused changes, faulty entries, damaged files and failed writes. The rule behind the
 * tests is that table and file change together or not at all. A second table on the same path
 * shows what reached the disk, and comparing the file's bytes shows that a refused change left it
 * alone. AppDirTest supplies the directory and the helpers that read and write files in it.
 */
#include "positioningtasktable.h"
#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const QString kTasksFile = QStringLiteral("config/tasks.json");
const ValveBand kBand{0.86, 0.97, 0.025};

class PositioningTaskTableTest : public AppDirTest
{
protected:
    QString tasksPath() const { return appDir.filePath(kTasksFile); }
};

TEST_F(PositioningTaskTableTest, ChangesAreWrittenAndReadBack)
{
    PositioningTaskTable table(tasksPath());
    ASSERT_TRUE(table.load()); // no file yet: no tasks
    EXPECT_TRUE(table.names().isEmpty());
    // Names are only keys of the file: one that looks like a path makes no folder.
    const QString pathLike = QStringLiteral("../B7/x");
    ASSERT_TRUE(table.add(QStringLiteral("A12")));
    ASSERT_TRUE(table.add(pathLike));
    ASSERT_TRUE(table.add(QStringLiteral("C3")));
    EXPECT_FALSE(table.band(QStringLiteral("A12")).has_value());
    ASSERT_TRUE(table.setBand(QStringLiteral("A12"), kBand));
    ASSERT_TRUE(table.remove(QStringLiteral("C3")));

    // The second table shares nothing with the first but the path, so what it reports has been
    // written to the file.
    PositioningTaskTable reread(tasksPath());
    ASSERT_TRUE(reread.load());
    // Names come back sorted, not in the order they were added: the path-like name starts with a
    // dot, which sorts before the letter A.
    EXPECT_EQ(reread.names(), (QStringList{pathLike, QStringLiteral("A12")}));
    EXPECT_EQ(reread.band(QStringLiteral("A12")), kBand);
    EXPECT_FALSE(reread.band(pathLike).has_value());
    // The exact listings show that neither a B7 folder nor a leftover temporary file lies beside
    // tasks.json.
    EXPECT_EQ(QDir(appDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"config"});
    EXPECT_EQ(QDir(appDir.filePath("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"tasks.json"});
}

// One change the table must refuse; the description names the case in a failure message.
struct NotApplying
{
    const char *description;
    std::function<bool(PositioningTaskTable &)> change;
};

TEST_F(PositioningTaskTableTest, ChangesThatDoNotApplyLeaveTableAndFile)
{
    PositioningTaskTable table(tasksPath());
    ASSERT_TRUE(table.add(QStringLiteral("A12")));
    ASSERT_TRUE(table.setBand(QStringLiteral("A12"), kBand));
    // The bytes are taken after the two accepted changes, as the state that each refused change
    // must leave behind.
    const QByteArray file = appDir.readFile(kTasksFile);
    const std::vector<NotApplying> cases = {
        {"empty name", [](PositioningTaskTable &t) { return t.add(QString()); }},
        {"existing name", [](PositioningTaskTable &t) { return t.add(QStringLiteral("A12")); }},
        {"remove unknown", [](PositioningTaskTable &t) { return t.remove(QStringLiteral("B7")); }},
        {"band of unknown", [](PositioningTaskTable &t) { return t.setBand(QStringLiteral("B7"), kBand); }},
        {"invalid band", [](PositioningTaskTable &t) { return t.setBand(QStringLiteral("A12"), {0.9, 0.8, 0.01}); }},
    };
    // The cases share one table, so each must leave it intact for the next as well.
    for (const NotApplying &c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_FALSE(c.change(table));
        EXPECT_EQ(table.names(), QStringList{"A12"});
        EXPECT_EQ(table.band(QStringLiteral("A12")), kBand);
        EXPECT_EQ(appDir.readFile(kTasksFile), file);
    }
}

TEST_F(PositioningTaskTableTest, WrongEntriesAreSkippedOrLeftUncalibrated)
{
    appDir.writeFile(kTasksFile, R"({
        "good": {"calibrated": true, "bandInner": 0.86, "bandOuter": 0.97, "holeRadius": 0.025},
        "text band": {"calibrated": true, "bandInner": "0.86", "bandOuter": 0.97, "holeRadius": 0.025},
        "inverted band": {"calibrated": true, "bandInner": 0.97, "bandOuter": 0.86, "holeRadius": 0.025},
        "claims nothing": {"calibrated": false, "bandInner": 0.86, "bandOuter": 0.97, "holeRadius": 0.025},
        "no object": 5,
        "": {"calibrated": false}
    })");
    PositioningTaskTable table(tasksPath());
    {
        // Only a file that cannot be read at all would fail the test.
        const QtMessageGuard log({QStringLiteral("cannot read")});
        ASSERT_TRUE(table.load());
        // Four of the six entries are faulty: the band given as text, the inverted band, the plain
        // number and the empty name. The one marked as not calibrated is legal, although it
        // carries band values.
        EXPECT_EQ(log.messages().size(), 4) << log.messages().join('\n').toStdString();
    }
    // A faulty band costs a task only its calibration, so its name stays in the list. An entry
    // that is no object, or has an empty name, is dropped.
    EXPECT_EQ(table.names(), (QStringList{"claims nothing", "good", "inverted band", "text band"}));
    EXPECT_EQ(table.band(QStringLiteral("good")), kBand);
    for (const char *uncalibrated : {"text band", "inverted band", "claims nothing"})
        EXPECT_FALSE(table.band(QString::fromLatin1(uncalibrated)).has_value()) << uncalibrated;
}

TEST_F(PositioningTaskTableTest, UnreadableFileIsKeptAndRefusesChanges)
{
    // The first text breaks off in the middle of a value. The second is valid JSON, but its root
    // is an array where the table needs an object.
    for (const QByteArray &damaged : {QByteArray("{\"A12\": {\"calibrated\": tr"), QByteArray("[1, 2]")}) {
        SCOPED_TRACE(damaged.toStdString());
        appDir.writeFile(kTasksFile, damaged);
        PositioningTaskTable table(tasksPath());
        EXPECT_FALSE(table.load());
        EXPECT_TRUE(table.names().isEmpty());
        // After a failed load the table is empty, so writing it out would replace the damaged file
        // and lose whatever could still be rescued from it. Changes are therefore refused.
        EXPECT_FALSE(table.add(QStringLiteral("B7")));
        EXPECT_FALSE(table.contains(QStringLiteral("B7")));
        EXPECT_EQ(appDir.readFile(kTasksFile), damaged);
    }
}

TEST_F(PositioningTaskTableTest, FailedWriteLeavesTheTableAsItWas)
{
    // A plain file takes the name of the folder, so tasks.json cannot be created. Loading still
    // succeeds, since a missing tasks file means no tasks.
    appDir.writeFile(QStringLiteral("config"), "a file where the folder should be");
    PositioningTaskTable table(tasksPath());
    ASSERT_TRUE(table.load());
    EXPECT_FALSE(table.add(QStringLiteral("A12")));
    // The name must not stay in memory when saving fails, or the table would show a task that is
    // gone after the next load.
    EXPECT_FALSE(table.contains(QStringLiteral("A12")));
}

} // namespace
