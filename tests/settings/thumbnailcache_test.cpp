/*
 * Runs ThumbnailCache against real picture files in a temporary folder. The fixture writes
 * pictures of one plain colour, so a single pixel of a thumbnail tells which content it was made
 * from, while loads() tells whether the cache went back to a file or answered from memory. The
 * tests cover an unchanged file, a rewritten one, and missing or broken ones with and without a
 * fallback picture.
 */
#include "thumbnailcache.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class ThumbnailCacheTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }
    void writePicture(const QString &file, QColor colour, QSize size = QSize(64, 48))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(file, "PNG"));
    }
    // Moves the file's time on, as a later rewrite would.
    void touchLater(const QString &file, int seconds)
    {
        // ReadWrite keeps the picture's bytes, whereas WriteOnly alone would truncate the file.
        // The time can only be set on an open file.
        QFile handle(file);
        ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
        ASSERT_TRUE(handle.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }
    static QColor colourOf(const QPixmap &thumbnail) { return thumbnail.toImage().pixelColor(5, 5); }

    QTemporaryDir folder;
    ThumbnailCache cache{QSize(20, 10)};
};

TEST_F(ThumbnailCacheTest, ReadsAPictureOnceWhileItsFileStaysTheSame)
{
    writePicture(path("a.png"), Qt::red);
    const QPixmap first = cache.thumbnail(path("a.png"));
    ASSERT_FALSE(first.isNull());
    // Scaling 64 x 48 in proportion into 20 x 10 would give about 13 x 10, so this also checks
    // that the thumbnail fills the whole box.
    EXPECT_EQ(first.size(), QSize(20, 10));
    EXPECT_EQ(colourOf(first), QColor(Qt::red));
    // The same file by another spelling of its path.
    EXPECT_EQ(cache.thumbnail(folder.path() + QStringLiteral("/./a.png")).cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.loads(), 1);
}

TEST_F(ThumbnailCacheTest, ARewrittenPictureIsReadAgain)
{
    writePicture(path("a.png"), Qt::red);
    cache.thumbnail(path("a.png"));
    // The same size of file, only the time tells.
    writePicture(path("a.png"), Qt::green);
    // Two writes in quick succession can get the same modification time on a coarse file system;
    // the 5 seconds make the difference certain.
    touchLater(path("a.png"), 5);
    EXPECT_EQ(colourOf(cache.thumbnail(path("a.png"))), QColor(Qt::green));
    // Another size of file at the same time.
    writePicture(path("a.png"), Qt::blue, QSize(90, 90));
    touchLater(path("a.png"), 5);
    EXPECT_EQ(colourOf(cache.thumbnail(path("a.png"))), QColor(Qt::blue));
    // One load each for red, green and blue.
    EXPECT_EQ(cache.loads(), 3);
}

TEST_F(ThumbnailCacheTest, MissingAndBrokenPicturesGiveTheFallback)
{
    writePicture(path("fallback.png"), Qt::blue);
    QFile broken(path("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    EXPECT_EQ(colourOf(cache.thumbnail(path("missing.jpg"), path("fallback.png"))), QColor(Qt::blue));
    EXPECT_EQ(colourOf(cache.thumbnail(path("broken.jpg"), path("fallback.png"))), QColor(Qt::blue));
    EXPECT_TRUE(cache.thumbnail(path("broken.jpg")).isNull());
    EXPECT_TRUE(cache.thumbnail(QString(), path("missing-too.png")).isNull());
    // The count is taken as a starting point, so the check below does not depend on how many loads
    // the failed reads and the fallback have cost so far.
    const int loads = cache.loads();
    // A broken file is not read again until it changes; a picture put in place is.
    cache.thumbnail(path("broken.jpg"), path("fallback.png"));
    // An equal count means that neither the broken file nor the fallback was read again.
    EXPECT_EQ(cache.loads(), loads);
    writePicture(path("missing.jpg"), Qt::red);
    EXPECT_EQ(colourOf(cache.thumbnail(path("missing.jpg"), path("fallback.png"))), QColor(Qt::red));
}

} // namespace
