/*
 * Checks how the viewer's cursors are chosen and built: an item rotation becomes one of eight
 * sectors, an index becomes a picture path, and the path becomes a bitmap cursor with a hot spot.
 * Pictures are compared pixel by pixel against the resources themselves, so a swapped file or a
 * wrong index shows up. The last test covers handing a cursor to the view of a scene.
 */
#include "awesomeroicursors.h"

#include "widgettestkit.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// QImage comparison also depends on the pixel format, so both sides are brought to ARGB32 first.
QImage argb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

class AwesomeRoiCursorsTest : public WidgetTest
{
};

TEST_F(AwesomeRoiCursorsTest, EveryResourcePathLoadsAPicture)
{
    // The first eight entries must stay the rotation pictures, since the pair loop below addresses
    // them by position; the last two are only checked for loading.
    const QStringList paths = {
        QStringLiteral(":/cursor_rotate_0.png"),   QStringLiteral(":/cursor_rotate_45.png"),
        QStringLiteral(":/cursor_rotate_90.png"),  QStringLiteral(":/cursor_rotate_135.png"),
        QStringLiteral(":/cursor_rotate_180.png"), QStringLiteral(":/cursor_rotate_225.png"),
        QStringLiteral(":/cursor_rotate_270.png"), QStringLiteral(":/cursor_rotate_315.png"),
        QStringLiteral(":/cursor_pipette.png"),    QStringLiteral(":/imagena.png"),
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QPixmap picture(path);
        EXPECT_FALSE(picture.isNull());
    }
    // Eight different pictures, one per direction.
    for (int i = 0; i < 8; ++i) {
        // Starting at i + 1 compares each pair once, 28 in all, and never a picture with itself.
        for (int j = i + 1; j < 8; ++j)
            EXPECT_NE(argb(QPixmap(paths.at(i))), argb(QPixmap(paths.at(j)))) << i << " and " << j;
    }
}

struct SectorCase
{
    double rotation;
    int sector;
};

TEST_F(AwesomeRoiCursorsTest, RotationSectorOfAnItemRotation)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sectors are 45 degrees wide and centred on multiples of 45. An upper border belongs to the
    // lower sector, so 22.5 gives 0 and 67.5 gives 1, but 337.5 already gives 0, so sector 0 holds
    // both of its borders. Angles wrap first: -30 counts as 330 and gives 7, 405 counts as 45 and
    // gives 1. NaN and infinity fall back to 0.
    const std::vector<SectorCase> cases = {
        {0, 0},     {22.5, 0},  {22.6, 1}, {45, 1},     {67.5, 1},   {67.6, 2},  {100, 2},
        {180, 4},   {-30, 7},   {337.4, 7}, {337.5, 0}, {359.9, 0},  {720, 0},   {-720, 0},
        {405, 1},   {-90, 6},   {nan, 0},  {std::numeric_limits<double>::infinity(), 0},
    };
    for (const SectorCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation);
        EXPECT_EQ(rotationSector(c.rotation), c.sector);
    }
}

struct CursorCase
{
    int index;
    const char *path;
};

TEST_F(AwesomeRoiCursorsTest, RotateCursorPicksThePictureOfTheIndexModulo8WithACentredHotSpot)
{
    // Index 14 wraps to 6 and so to 270 degrees. The row with -1 expects 7, which the C++
    // remainder alone would not give, as -1 % 8 is -1.
    const std::vector<CursorCase> cases = {
        {0, ":/cursor_rotate_0.png"},   {2, ":/cursor_rotate_90.png"},  {7, ":/cursor_rotate_315.png"},
        {8, ":/cursor_rotate_0.png"},   {9, ":/cursor_rotate_45.png"},  {14, ":/cursor_rotate_270.png"},
        {-1, ":/cursor_rotate_315.png"},
    };
    for (const CursorCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        EXPECT_EQ(rotateCursorPath(c.index), QString::fromLatin1(c.path));
        const QCursor cursor = rotateCursor(c.index);
        const QPixmap expected(QString::fromLatin1(c.path));
        ASSERT_FALSE(cursor.pixmap().isNull());
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(argb(cursor.pixmap()), argb(expected));
        EXPECT_EQ(cursor.hotSpot(), QPoint(expected.width() / 2, expected.height() / 2));
    }
}

TEST_F(AwesomeRoiCursorsTest, PipetteCursorHasItsHotSpotAtTheTip)
{
    const QCursor cursor = pipetteCursor();
    ASSERT_FALSE(cursor.pixmap().isNull());
    EXPECT_EQ(argb(cursor.pixmap()), argb(QPixmap(QStringLiteral(":/cursor_pipette.png"))));
    EXPECT_EQ(cursor.hotSpot(), QPoint(4, 26));
    // The tip itself is drawn, so the hot spot is where the pipette touches the picture.
    EXPECT_GT(qAlpha(cursor.pixmap().toImage().pixel(4, 26)), 0);
}

TEST_F(AwesomeRoiCursorsTest, ViewCursorGoesToTheFirstViewOfTheScene)
{
    QGraphicsScene scene;
    setViewCursor(&scene, QCursor(Qt::SizeAllCursor)); // no view: nothing to do
    setViewCursor(nullptr, QCursor(Qt::SizeAllCursor));

    QGraphicsView first(&scene);
    QGraphicsView second(&scene);
    setViewCursor(&scene, QCursor(Qt::SizeAllCursor));
    EXPECT_EQ(first.cursor().shape(), Qt::SizeAllCursor);
    // The second view keeps the default arrow, so the cursor is not spread over all views of the
    // scene.
    EXPECT_EQ(second.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
