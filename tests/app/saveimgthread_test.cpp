// The picture saver threads and the synchronous worker that files into the same archive.
#include "fixedclock.h"
#include "hxglobalconfig.h"
#include "qsaveimg.h"
#include "qtmessageguard.h"
#include "resultrecords.h"
#include "saveimgthread.h"
#include "tempappdir.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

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
    const QString dir = appDir.filePath(QStringLiteral("Data/2024-05-06/Good/ValueImg/A12/"));
    for (const auto &[file, format] : {std::pair{"A12_10-15-30 123.jpeg", "jpeg"}, {"A12_1Res.png", "png"}}) {
        SCOPED_TRACE(file);
        SaveImgThread saver;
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

TEST_F(SaveImgThreadTest, APictureThatCannotBeWrittenIsLoggedWithItsPath)
{
    appDir.writeFile(QStringLiteral("blocked"), "a file where the folder should be");
    const QString dir = appDir.filePath(QStringLiteral("blocked/Source/"));
    QtMessageGuard messages{{"never watched"}};
    EXPECT_FALSE(SaveImgThread::write(picture(Qt::red).toImage(), dir, QStringLiteral("x.png")));
    EXPECT_FALSE(SaveImgThread::write(QImage(), appDir.filePath(QStringLiteral("ok/")), QStringLiteral("x.png")));
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_TRUE(messages.messages().at(0).contains(dir));
    EXPECT_TRUE(messages.messages().at(1).contains(appDir.filePath(QStringLiteral("ok/x.png"))));
    EXPECT_TRUE(QFileInfo(appDir.filePath(QStringLiteral("ok"))).isDir()) << "the folder is made all the same";
}

class QSaveImgTest : public AppDirTest
{
protected:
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

    bool filed(const QString &relative) const
    {
        return QFileInfo::exists(appDir.filePath(QStringLiteral("archive/Data/2024-05-06/") + relative));
    }

    FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 15, 30, 123))};
};

TEST_F(QSaveImgTest, FilesNothingUntilItHasTheSettingsButHandsEveryRecordBack)
{
    QSaveImg worker;
    QList<Result2Ui *> back;
    QObject::connect(&worker, &QSaveImg::resultReady, [&back](Result2Ui *record) { back.append(record); });
    Result2Ui result;
    result.modeName = QStringLiteral("A12");
    result.pixSource = picture(Qt::blue);
    worker.doWork(&result);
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

    Result2Ui unrecognised;
    unrecognised.pixSource = picture(Qt::blue);
    worker.doWork(&unrecognised);
    EXPECT_TRUE(filed(QStringLiteral("Error/Source/NG101530123.png")));
    EXPECT_TRUE(filed(QStringLiteral("Error/Target/NG101530123Res.png"))) << "the camera picture in its place";
}

} // namespace
