// The picture saver threads and the synchronous worker that files into the same archive.
#include "fixedclock.h"
#include "hxglobalconfig.h"
#include "picturearchive.h"
#include "picturefile.h"
#include "qsaveimg.h"
#include "qtmessageguard.h"
#include "resultrecords.h"
#include "saveimgthread.h"
#include "tempappdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

#include <sys/resource.h>

namespace {

// Fills a QImage of a fixed format first, so the pixels are defined before the conversion. The
// default of 12 by 8 is the size the reader checks after a save.
QPixmap picture(Qt::GlobalColor colour, QSize size = QSize(12, 8))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

class SaveImgThreadTest : public AppDirTest
{
};

TEST_F(SaveImgThreadTest, WritesIntoNewFoldersInTheFormatItsSuffixNames)
{
    // None of these folders exists yet, so the saver has to make the whole chain. The path ends in
    // a slash because file names are joined to it by plain concatenation.
    const QString dir = appDir.filePath(QStringLiteral("Data/2024-05-06/Good/ValueImg/A12/"));
    for (const auto &[file, format] : {std::pair{"A12_10-15-30 123.jpeg", "jpeg"}, {"A12_1Res.png", "png"}}) {
        SCOPED_TRACE(file);
        SaveImgThread saver;
        // A spy records in the thread that emits, so no event loop has to run here. The count is
        // read only after wait() has joined the saver, which keeps the two threads from touching
        // the spy together.
        QSignalSpy written(&saver, &SaveImgThread::resultReady);
        saver.setData(picture(Qt::red), dir, QLatin1String(file));
        saver.start();
        ASSERT_TRUE(saver.wait(30000));
        EXPECT_EQ(written.count(), 1);
        QImageReader reader(dir + QLatin1String(file));
        EXPECT_EQ(reader.format(), QByteArray(format));
        EXPECT_EQ(reader.size(), QSize(12, 8));
    }
}

// Picture writes of this process fail once a file grows beyond `bytes`, as on a full disk.
class FileSizeLimit
{
public:
    // Lowers only the soft limit. The hard limit stays as it was, so the destructor can raise the
    // soft one again without privileges. The limit holds for the whole process: any file written
    // while the object lives is subject to it, so its scope should span just the writes meant to
    // fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        // The signal would end the process; the write fails with EFBIG instead.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // The limit goes back first and the signal handler second. In the reverse order a write
    // between the two calls could still hit the low limit with the default action in force, and
    // end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another object's scope.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// A picture of noise: it compresses little, so its file is far larger than the limit.
QImage noise()
{
    // The generator starts from a fixed state, so each call gives the same picture. The
    // multiplication wraps modulo 2^32 by the rules of unsigned arithmetic. The upper 24 bits
    // become the colour under a full alpha byte: the first state is 87628868, shifted by 8 it is
    // 0x05391c, and the pixel is 0xff05391c. Uncompressed that makes 270000 bytes of colour
    // against a limit of 4096.
    QImage image(300, 300, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

struct FailedWriteCase
{
    const char *description;
    const char *fileName;
    QByteArray before;  // empty: no file of that name before
};

// GoogleTest finds this by argument-dependent lookup and names the case by its description, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const FailedWriteCase &c, std::ostream *out)
{
    *out << c.description;
}

class FailedPictureWrite : public SaveImgThreadTest, public ::testing::WithParamInterface<FailedWriteCase>
{
protected:
    QString dir() const { return appDir.filePath(QStringLiteral("Data/2024-05-06/Good/Source/A12/")); }
    // Hidden and system files are listed too, so a temporary file whose name begins with a dot
    // would also show up as a difference.
    QStringList filesInDir() const { return QDir(dir()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

// A full disk left files of 0 bytes and pictures that do not decode under the final names,
// and the database pointed at them.
TEST_P(FailedPictureWrite, LeavesNoFileAtTheFinalNameAndNoTemporaryFile)
{
    const FailedWriteCase &c = GetParam();
    const QString fileName = QLatin1String(c.fileName);
    // The folder is made in advance so that the listing before the writes and the one after them
    // describe the same existing folder.
    QDir().mkpath(dir());
    if (!c.before.isEmpty())
        appDir.writeFile(QStringLiteral("Data/2024-05-06/Good/Source/A12/") + fileName, c.before);
    const QStringList before = filesInDir();
    // The guard serves here to collect messages: the pattern it is given does not occur in the
    // warnings this test provokes.
    QtMessageGuard messages{{"never watched"}};
    {
        // The limit ends with this block, before the folder is listed and before the write that
        // has to succeed.
        const FileSizeLimit full(4096);
        // Two failures in a row make one run: both must return false, yet only the first may add a
        // warning.
        EXPECT_FALSE(SaveImgThread::write(noise(), dir(), fileName));
        EXPECT_FALSE(SaveImgThread::write(noise(), dir(), fileName));
    }
    EXPECT_EQ(filesInDir(), before);
    if (!c.before.isEmpty()) {
        // An older picture may be replaced only by a complete new one, so after two failed writes
        // its bytes must still be the old ones.
        EXPECT_EQ(appDir.readFile(QStringLiteral("Data/2024-05-06/Good/Source/A12/") + fileName), c.before);
    }
    QStringList warnings = messages.messages().filter(QStringLiteral("pictures are not being archived"));
    ASSERT_EQ(warnings.size(), 1) << "once for the run of failures: " << messages.messages().join('\n').toStdString();
    EXPECT_TRUE(warnings.front().contains(dir() + fileName)) << warnings.front().toStdString();

    // A written picture ends the run; the next failure is reported again.
    ASSERT_TRUE(SaveImgThread::write(noise(), dir(), fileName));
    EXPECT_EQ(QImageReader(dir() + fileName).size(), QSize(300, 300));
    {
        const FileSizeLimit full(4096);
        EXPECT_FALSE(SaveImgThread::write(noise(), dir(), QStringLiteral("other.png")));
    }
    // The collected messages are not cleared in between, so the expected 2 is the warning of the
    // first run plus the one for other.png.
    warnings = messages.messages().filter(QStringLiteral("pictures are not being archived"));
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(dir() + QStringLiteral("other.png")));
}

// Both suffixes are covered since each picks its own encoder, and the last case adds a file
// already present under the final name.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FailedPictureWrite,
    ::testing::Values(FailedWriteCase{"a new camera picture", "A12_45_380_101530123.png", {}},
                      FailedWriteCase{"a new positioning picture", "A12_10-15-30 123.jpeg", {}},
                      FailedWriteCase{"over an older picture of that name", "A12_45_380_101530123.png",
                                      "the older picture"}));

TEST_F(SaveImgThreadTest, AFolderThatCannotBeMadeOrNoPictureIsAFailedWrite)
{
    // A regular file takes the folder's name, so making the folder fails even for a user whom
    // permission bits would not stop.
    appDir.writeFile(QStringLiteral("blocked"), "a file where the folder should be");
    const QString dir = appDir.filePath(QStringLiteral("blocked/Source/"));
    QtMessageGuard messages{{"never watched"}};
    EXPECT_FALSE(SaveImgThread::write(picture(Qt::red).toImage(), dir, QStringLiteral("x.png")));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().front().contains(dir));
    // A null image is refused after the folder step, and in another folder than the first failure.
    // The count of messages stays at 1, so a run of failures is not counted per folder.
    EXPECT_FALSE(SaveImgThread::write(QImage(), appDir.filePath(QStringLiteral("ok/")), QStringLiteral("x.png")));
    EXPECT_EQ(messages.messages().size(), 1) << "the same run of failures";
    EXPECT_TRUE(QFileInfo(appDir.filePath(QStringLiteral("ok"))).isDir()) << "the folder is made all the same";
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("ok/x.png"))));
    ASSERT_TRUE(SaveImgThread::write(picture(Qt::red).toImage(), appDir.filePath(QStringLiteral("ok/")),
                                     QStringLiteral("x.png")));
}

// A station killed while saving left files of 0 bytes for good.
TEST_F(SaveImgThreadTest, TheSweepRemovesTheTemporaryFilesOfTheNewestDayOnly)
{
    // A temporary name is the final name, a dot, six letters or digits, and ".part". Both entries
    // fit that and lie in the newest day, in different branches below it.
    const QStringList leftovers = {QStringLiteral("Data/2024-05-06/Good/Source/A12/A12_1.png.AbC123.part"),
                                   QStringLiteral("Data/2024-05-06/Error/ValueImg/NG_10-15-30 123.jpeg.x1y2Z3.part")};
    // Each of these misses one condition: an older day, a finished picture, no six-character part,
    // seven characters instead of six, a file reachable only through a link, and a folder whose
    // name is no calendar date.
    const QStringList kept = {QStringLiteral("Data/2024-05-05/Good/Source/A12/A12_1.png.AbC123.part"),
                              QStringLiteral("Data/2024-05-06/Good/Source/A12/A12_2.png"),
                              QStringLiteral("Data/2024-05-06/Good/Source/A12/notes.part"),
                              QStringLiteral("Data/2024-05-06/Good/Source/A12/A12_3.png.seven77.part"),
                              QStringLiteral("outside/x.png.AbC123.part"),
                              QStringLiteral("Data/2024-13-40/x.png.AbC123.part")};
    for (const QString &file : leftovers + kept)
        appDir.writeFile(file, "");
    // A sweep that followed symbolic links would get from the day's folder into "outside" and
    // delete the file there, which matches the pattern.
    ASSERT_TRUE(QFile::link(appDir.filePath(QStringLiteral("outside")),
                            appDir.filePath(QStringLiteral("Data/2024-05-06/Good/linked"))));

    const PictureArchive archive(appDir.path(), QDateTime());
    // "2024-13-40" sorts after "2024-05-06" as text, so choosing the last name without checking
    // that it is a date would give the wrong folder.
    const QString day = archive.newestDayFolder();
    EXPECT_EQ(day, appDir.filePath(QStringLiteral("Data/2024-05-06/")));
    EXPECT_EQ(PictureFile::removeLeftovers(day), 2);
    for (const QString &file : leftovers)
        EXPECT_FALSE(QFileInfo::exists(appDir.filePath(file))) << file.toStdString();
    for (const QString &file : kept)
        EXPECT_TRUE(QFileInfo::exists(appDir.filePath(file))) << file.toStdString();
    EXPECT_TRUE(PictureArchive(appDir.filePath(QStringLiteral("empty")), QDateTime()).newestDayFolder().isEmpty());
}

class QSaveImgTest : public AppDirTest
{
protected:
    // The settings object is shared by the whole process, so what is set here has to be undone in
    // TearDown. The archive gets a folder of its own below the application directory, so a picture
    // filed under the wrong root is not found by filed().
    void SetUp() override
    {
        hxGlobalConfig *config = hxGlobalConfig::instance();
        config->appDir = appDir.path();
        config->SaveImgPath = appDir.makeDir(QStringLiteral("archive"));
        config->saveSrcOKImg = config->saveCutOKImg = config->saveSrcNGImg = config->saveCutNGImg = true;
    }
    void TearDown() override
    {
        hxGlobalConfig *config = hxGlobalConfig::instance();
        config->saveSrcOKImg = config->saveCutOKImg = config->saveSrcNGImg = config->saveCutNGImg = false;
        config->SaveImgPath.clear();
        config->appDir.clear();
    }

    // Looks only in the folder of the day the fixed clock shows, so a picture filed under today's
    // date counts as missing.
    bool filed(const QString &relative) const
    {
        return QFileInfo::exists(appDir.filePath(QStringLiteral("archive/Data/2024-05-06/") + relative));
    }

    // Sets both the folder and the file names: the date gives 2024-05-06, and the time
    // 10:15:30.123 gives the digits 101530123.
    FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 15, 30, 123))};
};

TEST_F(QSaveImgTest, FilesNothingUntilItHasTheSettingsButHandsEveryRecordBack)
{
    QSaveImg worker;
    QList<Result2Ui *> back;
    // With no receiver object the lambda is called directly by the emitting thread, inside
    // doWork(), so the list is complete once doWork() returns.
    QObject::connect(&worker, &QSaveImg::resultReady, [&back](Result2Ui *record) { back.append(record); });
    Result2Ui result;
    result.modeName = QStringLiteral("A12");
    result.pixSource = picture(Qt::blue);
    worker.doWork(&result);
    // A null record must not be dropped: it is handed back like any other, so the receiver gets
    // one signal for each call.
    worker.doWork(nullptr);
    EXPECT_EQ(back, (QList<Result2Ui *>{&result, nullptr}));
    EXPECT_FALSE(QFileInfo::exists(appDir.filePath(QStringLiteral("archive/Data"))));
}

TEST_F(QSaveImgTest, FilesBothPicturesSynchronouslyUnderTheModelAndTheTime)
{
    QSaveImg worker;
    worker.setConfig(hxGlobalConfig::instance());
    Result2Ui recognised;
    recognised.modeName = QStringLiteral("A12");
    recognised.pixSource = picture(Qt::blue);
    recognised.pixResult = picture(Qt::green);
    worker.doWork(&recognised);
    EXPECT_TRUE(filed(QStringLiteral("Good/Source/A12/A12101530123.png")));
    EXPECT_TRUE(filed(QStringLiteral("Good/Target/A12/A12101530123Res.png")));

    // With an empty model name the pictures go below Error, take the prefix NG and get no model
    // folder. No result picture is set, so the source has to stand in for the target.
    Result2Ui unrecognised;
    unrecognised.pixSource = picture(Qt::blue);
    worker.doWork(&unrecognised);
    EXPECT_TRUE(filed(QStringLiteral("Error/Source/NG101530123.png")));
    EXPECT_TRUE(filed(QStringLiteral("Error/Target/NG101530123Res.png"))) << "the camera picture in its place";
}

} // namespace
