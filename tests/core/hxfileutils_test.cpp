/*
 * Runs the file helpers on real files in a temporary directory that the fixture makes anew for
 * each test. A test builds a small tree, calls a helper, then checks both the returned value and
 * what is left on disk, because some helpers return false after part of the work is done and
 * others return true when there was nothing to do. The last tests cover name parts, date text
 * under a stopped clock, and a containment check on paths that are never created.
 */
#include "fixedclock.h"
#include "hxfileutils.h"
#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class FileUtilsTest : public ::testing::Test
{
protected:
    bool exists(const QString &relative) const { return QFileInfo::exists(dir.filePath(relative)); }

    TempAppDir dir;
    QtMessageGuard quiet{{"never watched"}};
};

TEST_F(FileUtilsTest, MakeDirCreatesOnlyTheLastLevel)
{
    // The parent "pattern" does not exist yet, so the call fails and must not make it as a side
    // effect. The last call fails because the folder is already there, so false does not mean that
    // the folder is missing.
    EXPECT_FALSE(makeDir(dir.filePath("pattern/template")));
    EXPECT_FALSE(exists("pattern"));
    EXPECT_TRUE(makeDir(dir.filePath("pattern")));
    EXPECT_TRUE(makeDir(dir.filePath("pattern/template")));
    EXPECT_FALSE(makeDir(dir.filePath("pattern/template")));
}

TEST_F(FileUtilsTest, RemoveDirTakesTheWholeTreeAndEmptyParentsBelowTheStopRoot)
{
    // The stop root is "pattern". Once A01 is gone, "template" is empty and is removed too, and
    // the climb ends at "pattern".
    dir.writeFile("pattern/template/A01/one.png", "1");
    dir.writeFile("pattern/template/A01/sub/two.png", "2");
    dir.writeFile("pattern/keep.txt", "k");

    EXPECT_TRUE(removeDirRecursively(dir.filePath("pattern/template/A01"), dir.filePath("pattern")));
    EXPECT_FALSE(exists("pattern/template/A01"));
    EXPECT_FALSE(exists("pattern/template")) << "an emptied parent below the stop root goes too";
    EXPECT_TRUE(exists("pattern/keep.txt"));
}

TEST_F(FileUtilsTest, RemoveDirNeverRemovesTheStopRootNorClimbsWhenOutsideIt)
{
    // Here "template" is left empty as well, but it is the stop root itself and so it stays.
    dir.writeFile("pattern/template/A01/one.png", "1");
    EXPECT_TRUE(removeDirRecursively(dir.filePath("pattern/template/A01"), dir.filePath("pattern/template")));
    EXPECT_TRUE(exists("pattern/template"));

    dir.writeFile("elsewhere/inner/x.png", "x");
    EXPECT_TRUE(removeDirRecursively(dir.filePath("elsewhere/inner"), dir.filePath("pattern")));
    EXPECT_TRUE(exists("elsewhere")) << "a folder outside the stop root does not climb";
}

TEST_F(FileUtilsTest, RemoveDirLeavesHiddenEntriesAndTheirFolder)
{
    // False reports an incomplete removal, not an untouched folder: the visible file is already
    // gone, while the hidden one keeps "model" in place.
    dir.writeFile("model/visible.png", "v");
    dir.writeFile("model/.hidden", "h");
    EXPECT_FALSE(removeDirRecursively(dir.filePath("model"), dir.path()));
    EXPECT_FALSE(exists("model/visible.png"));
    EXPECT_TRUE(exists("model/.hidden"));
}

TEST_F(FileUtilsTest, RemoveDirRemovesSymbolicLinksWithoutFollowingThem)
{
    // Links are tried inside the removed tree, to a folder and to a file, and as the target
    // itself. The content of precious.txt is read after both removals, because recursion through a
    // link would delete it.
    dir.writeFile("outside/precious.txt", "p");
    dir.writeFile("model/own.png", "o");
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath("model/link-to-outside")));
    ASSERT_TRUE(QFile::link(dir.filePath("outside/precious.txt"), dir.filePath("model/link-to-file")));
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath("link-as-target")));

    EXPECT_TRUE(removeDirRecursively(dir.filePath("model"), dir.path()));
    EXPECT_FALSE(exists("model"));
    EXPECT_EQ(dir.readFile("outside/precious.txt"), QByteArray("p"));

    EXPECT_TRUE(removeDirRecursively(dir.filePath("link-as-target"), dir.path()));
    // Asks about the link itself. QFileInfo::exists follows links, so it would also return false
    // for a link left dangling.
    EXPECT_FALSE(QFileInfo(dir.filePath("link-as-target")).isSymLink());
    EXPECT_EQ(dir.readFile("outside/precious.txt"), QByteArray("p"));
}

TEST_F(FileUtilsTest, RemoveDirOnNothingToRemove)
{
    // An empty path is refused, but a missing folder and a plain file count as success. A caller
    // cannot tell from true that something was deleted.
    EXPECT_FALSE(removeDirRecursively(QString(), dir.path()));
    EXPECT_TRUE(removeDirRecursively(dir.filePath("missing"), dir.path()));
    dir.writeFile("plain.txt", "f");
    EXPECT_TRUE(removeDirRecursively(dir.filePath("plain.txt"), dir.path()));
    EXPECT_TRUE(exists("plain.txt")) << "a file is not a folder to remove";
}

TEST_F(FileUtilsTest, RenameAndRemoveFileReportRefusals)
{
    dir.writeFile("a.jpg", "a");
    dir.writeFile("b.jpg", "b");
    // A taken target name makes the rename fail and leaves both files with their contents, so
    // nothing is overwritten.
    EXPECT_FALSE(renameFile(dir.filePath("a.jpg"), dir.filePath("b.jpg")));
    EXPECT_EQ(dir.readFile("a.jpg"), QByteArray("a"));
    EXPECT_EQ(dir.readFile("b.jpg"), QByteArray("b"));
    EXPECT_TRUE(renameFile(dir.filePath("a.jpg"), dir.filePath("c.jpg")));
    EXPECT_TRUE(removeFile(dir.filePath("c.jpg")));
    EXPECT_FALSE(removeFile(dir.filePath("c.jpg")));

    dir.writeFile("old/x.png", "x");
    EXPECT_TRUE(renameDir(dir.filePath("old"), dir.filePath("new")));
    EXPECT_EQ(dir.readFile("new/x.png"), QByteArray("x"));
    // The target name belongs to a plain file, which blocks renaming a folder too.
    EXPECT_FALSE(renameDir(dir.filePath("new"), dir.filePath("b.jpg")));
}

TEST_F(FileUtilsTest, CopyFileCases)
{
    dir.writeFile("src.png", "source");
    dir.writeFile("dst.png", "destination");
    const QString src = dir.filePath("src.png");
    QString backslashed = src;
    backslashed.replace('/', '\\');

    // Copying a file onto itself counts as success and must keep the content; an overwrite that
    // first removed the destination would lose the source.
    EXPECT_TRUE(copyFile(backslashed, src, true)) << "the same file with other separators";
    EXPECT_EQ(dir.readFile("src.png"), QByteArray("source"));
    // The last argument allows overwriting. With false, an existing destination makes the copy
    // fail and keeps its content.
    EXPECT_FALSE(copyFile(src, dir.filePath("dst.png"), false));
    EXPECT_EQ(dir.readFile("dst.png"), QByteArray("destination"));
    EXPECT_TRUE(copyFile(src, dir.filePath("dst.png"), true));
    EXPECT_EQ(dir.readFile("dst.png"), QByteArray("source"));
    EXPECT_FALSE(copyFile(dir.filePath("missing.png"), dir.filePath("x.png"), true));
}

TEST_F(FileUtilsTest, ReplaceWithCopyIsAllOrNothing)
{
    dir.writeFile("user/target.png", "old");
    dir.writeFile("new.png", "new");
    dir.makeDir("folder.png");
    QString error;

    EXPECT_FALSE(replaceFileWithCopy(dir.filePath("folder.png"), dir.filePath("user/target.png"), &error))
        << "a folder cannot be read as a file";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(replaceFileWithCopy(dir.filePath("missing.png"), dir.filePath("user/target.png"), &error));
    // One check covers both failures above: neither an unreadable nor a missing source may damage
    // the old target.
    EXPECT_EQ(dir.readFile("user/target.png"), QByteArray("old"));

    dir.writeFile("blocked", "a file where the folder belongs");
    EXPECT_FALSE(replaceFileWithCopy(dir.filePath("new.png"), dir.filePath("blocked/target.png"), &error));
    EXPECT_EQ(dir.readFile("blocked"), QByteArray("a file where the folder belongs"));

    EXPECT_TRUE(replaceFileWithCopy(dir.filePath("new.png"), dir.filePath("user/target.png"), &error));
    EXPECT_EQ(dir.readFile("user/target.png"), QByteArray("new"));
    EXPECT_TRUE(replaceFileWithCopy(dir.filePath("new.png"), dir.filePath("made/target.png"), &error));
    EXPECT_EQ(dir.readFile("made/target.png"), QByteArray("new")) << "a missing folder is made";
    EXPECT_EQ(QDir(dir.filePath("user")).entryList(QDir::Files), QStringList{"target.png"}) << "no temporary left";
}

TEST_F(FileUtilsTest, SameFileLooksThroughLinks)
{
    dir.writeFile("a.png", "a");
    dir.writeFile("b.png", "a");
    ASSERT_TRUE(QFile::link(dir.filePath("a.png"), dir.filePath("link.png")));
    // Identity is decided by the file a path resolves to, not by its spelling or contents. A
    // missing file is not the same even as itself, so false does not prove that two paths differ.
    EXPECT_TRUE(isSameFile(dir.filePath("link.png"), dir.filePath("a.png")));
    EXPECT_TRUE(isSameFile(dir.filePath("./a.png"), dir.filePath("a.png")));
    EXPECT_FALSE(isSameFile(dir.filePath("b.png"), dir.filePath("a.png"))) << "equal contents are two files";
    EXPECT_FALSE(isSameFile(dir.filePath("missing.png"), dir.filePath("missing.png")));
}

TEST_F(FileUtilsTest, NameParts)
{
    // The base name ends at the first dot and the suffix starts after the last one, so the "tar"
    // in between belongs to neither.
    EXPECT_EQ(fileBaseName("/some/dir/archive.tar.gz"), QStringLiteral("archive"));
    EXPECT_EQ(fileSuffix("/some/dir/archive.tar.gz"), QStringLiteral("gz"));
    EXPECT_EQ(fileSuffix("/some/dir/README"), QString());
}

TEST_F(FileUtilsTest, DateTimeTextForStoredPictureNames)
{
    // The format has no seconds: two digits each for month, day, hour and minute plus three for
    // milliseconds make 11.
    EXPECT_TRUE(QRegularExpression("^\\d{11}$").match(currentDateTimeText("MMddhhmmzzz")).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(currentDateTimeText("yyyy-MM-dd hh:mm:ss"))
                    .hasMatch());
}

TEST_F(FileUtilsTest, DateTimeTextReadsTheStationClockUntilItIsGivenBack)
{
    const QDateTime when(QDate(2024, 5, 6), QTime(10, 15, 30, 123));
    {
        FixedClock stopped(when);
        EXPECT_EQ(currentDateTimeText("yyyy-MM-dd hhmmsszzz"), QStringLiteral("2024-05-06 101530123"));
    }
    // A difference of up to 59 seconds passes, so a slow run does not fail, while the stopped time
    // in 2024 lies far outside.
    EXPECT_LT(std::abs(hxClock::now().secsTo(QDateTime::currentDateTime())), 60) << "the system clock is back";
}

TEST_F(FileUtilsTest, StrictlyInsideAtAnyDepthAfterCleaning)
{
    const QString root = dir.filePath("archive");
    // Paths are cleaned before they are compared: "/Data/../../x.png" climbs two levels and lands
    // beside the root. The case "archivex/Data" shows that a bare text prefix is not enough.
    const struct
    {
        QString path;
        bool inside;
    } cases[] = {
        {root + "/Data", true},
        {root + "/Data/2024-05-06/Good/Source/A12/A12_1.png", true},
        {root + "/./Data/x.png", true},
        {root, false},
        {root + "/", false},
        {root + "/../x.png", false},
        {root + "/Data/../../x.png", false},
        {root + "x/Data", false},
        {dir.filePath("other/archive/Data"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(isStrictlyInside(c.path, root), c.inside);
    }
    // With an empty root nothing is inside, although an empty text is a prefix of every path.
    EXPECT_FALSE(isStrictlyInside(root + "/Data", QString()));
}

} // namespace
