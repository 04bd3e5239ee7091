/*
 * Checks the text that describes one pixel of a picture, with its position, RGB and HSV values,
 * and the fixed text for a point outside it.
 */
#include "hxpixelinfo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HxPixelInfo, TextForAFewColours)
{
    struct Case { const char *description; QRgb colour; QString expected; };
    // Hue is given as half its angle, so blue at 240 degrees reads 120 and yellow at 60 reads 30.
    // Grey and black have no hue, for which QColor reports -1; the text shows 0.
    const std::vector<Case> cases = {
        {"grey has no hue", qRgb(128, 128, 128),
         "Position:[2, 1]  Color(RGB):[128, 128, 128] (HSV):[0, 0, 128]"},
        {"pure red", qRgb(255, 0, 0), "Position:[2, 1]  Color(RGB):[255, 0, 0] (HSV):[0, 255, 255]"},
        {"pure blue: hue 240 halved", qRgb(0, 0, 255),
         "Position:[2, 1]  Color(RGB):[0, 0, 255] (HSV):[120, 255, 255]"},
        {"odd hue truncated: 60 halved", qRgb(255, 255, 0),
         "Position:[2, 1]  Color(RGB):[255, 255, 0] (HSV):[30, 255, 255]"},
        {"black", qRgb(0, 0, 0), "Position:[2, 1]  Color(RGB):[0, 0, 0] (HSV):[0, 0, 0]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        QImage picture(4, 3, QImage::Format_RGB32);
        // The white background makes a read from any other pixel visible.
        picture.fill(Qt::white);
        picture.setPixel(2, 1, c.colour);
        EXPECT_EQ(hxPixelInfo::describe(picture, QPoint(2, 1)), c.expected);
    }
}

TEST(HxPixelInfo, GreyPicturesReadAsGrey)
{
    QImage picture(3, 3, QImage::Format_Grayscale8);
    // For an 8-bit format the number is written into each byte as it is, so all three colour
    // values read 77.
    picture.fill(77);
    EXPECT_EQ(hxPixelInfo::describe(picture, QPoint(0, 2)),
              "Position:[0, 2]  Color(RGB):[77, 77, 77] (HSV):[0, 0, 77]");
}

TEST(HxPixelInfo, OutsideThePictureSaysSo)
{
    // Left unfilled, as no point asked for lies inside. The valid range is 0 to 3 across and 0 to
    // 2 down, so each point misses it by one.
    const QImage picture(4, 3, QImage::Format_RGB32);
    for (const QPoint &outside : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, 3), QPoint(0, -1)}) {
        SCOPED_TRACE(outside.x() * 10 + outside.y());
        EXPECT_EQ(hxPixelInfo::describe(picture, outside), "out of image...");
    }
    // A null picture has no pixels, so even (0, 0) is outside.
    EXPECT_EQ(hxPixelInfo::describe(QImage(), QPoint(0, 0)), "out of image...");
}

} // namespace
