/*
 * Drives a picture viewer widget with direct calls and with simulated drag, hover and wheel input,
 * then reads back the pixmap item, the view transform, the info label text and the emitted
 * signals. The fixture tests start from a shown view without a picture, so a test that needs one
 * sets it first. Two kinds of zoom are told apart: the wheel normally changes the view transform,
 * while in fixed view mode it changes a separate render scale and the transform stays. Signal
 * spies are created after the preparing calls where those calls must not be counted.
 */
#include "hximgviewer.h"

#include "widgettestkit.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QImage filledPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// One-pixel black and white cells: any resampling turns them grey.
QImage checkerboard(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return picture;
}

class HxImgViewerTest : public WidgetTest
{
protected:
    // The base set-up runs first. A fatal failure here makes GoogleTest skip the test body, so no
    // test goes on with a view that was not shown.
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(showWidget(view));
    }

    hxImgViewer view;
    // Must stay declared after the view: members are initialised in declaration order, and this
    // one is built from it.
    ViewInput input{view};
};

TEST_F(HxImgViewerTest, PlacesAPictureAndRecentresOneOfAnotherSize)
{
    QGraphicsItem *first = view.setImg(filledPicture({1000, 800}, Qt::red));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, view.pixmapItem());
    // The item stands at the middle of the picture and its offset is minus half the size, so the
    // picture's top left corner falls on scene point (0, 0): 500 - 500 and 400 - 400.
    EXPECT_EQ(first->pos(), QPointF(500, 400));
    EXPECT_EQ(view.pixmapItem()->offset(), QPointF(-500, -400));
    EXPECT_EQ(view.scene()->sceneRect(), QRectF(0, 0, 1000, 800));
    // The value is 1/800: at this scale the shorter side of the picture is one pixel long.
    EXPECT_DOUBLE_EQ(view.minScale(), 0.00125);
    // The whole flag set is compared, so a further flag such as ItemIsSelectable would fail here
    // too.
    EXPECT_EQ(first->flags(), QGraphicsItem::ItemIsMovable);

    QGraphicsItem *second = view.setImg(filledPicture({640, 480}, Qt::blue));
    EXPECT_EQ(second, first) << "the item is reused";
    EXPECT_EQ(second->pos(), QPointF(320, 240)) << "a picture of another size is centred again";
    EXPECT_EQ(view.pixmapItem()->offset(), QPointF(-320, -240));
    EXPECT_EQ(view.scene()->sceneRect(), QRectF(0, 0, 640, 480));
    EXPECT_EQ(view.imageSize(), QSize(640, 480));
}

TEST_F(HxImgViewerTest, DraggingPansThePictureAndAPictureOfTheSameSizeStaysThere)
{
    view.setImg(filledPicture({200, 100}, Qt::red));
    const QPointF start = view.pixmapItem()->pos();
    // The start point is the middle of the picture, (100, 50), so the press lands on the item. The
    // drag takes it to (150, 80).
    input.drag(start, start + QPointF(50, 30));
    EXPECT_EQ(view.pixmapItem()->pos(), start + QPointF(50, 30));
    EXPECT_FALSE(view.pixmapItem()->isSelected());

    // Equal size is what keeps the panned position; a picture of another size would be centred
    // again. The offset depends on the size alone and stays at minus half of it.
    view.setImg(filledPicture({200, 100}, Qt::green));
    EXPECT_EQ(view.pixmapItem()->pos(), start + QPointF(50, 30));
    EXPECT_EQ(view.pixmapItem()->offset(), QPointF(-100, -50));
}

TEST_F(HxImgViewerTest, SetViewScaleRefusesNonFiniteAndTooSmallScales)
{
    view.setImg(filledPicture({64, 48}, Qt::red));
    ASSERT_TRUE(view.setViewScale(2.0));
    QSignalSpy scaled(&view, &hxImgViewer::imgScaled);
    // NaN compares false with every number, so a lone "smaller than the floor" check would let it
    // through, and positive infinity passes any lower bound. Both need a check for finite values.
    for (double refused : {0.009, 0.0, -1.0, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(view.setViewScale(refused));
        EXPECT_EQ(view.transform(), QTransform::fromScale(2.0, 2.0));
        EXPECT_DOUBLE_EQ(view.scale(), 2.0);
    }
    EXPECT_EQ(scaled.count(), 0);

    // The floor itself is accepted: 0.01 passes where 0.009 was refused above.
    EXPECT_TRUE(view.setViewScale(0.01));
    EXPECT_DOUBLE_EQ(view.transform().m11(), 0.01);
    EXPECT_DOUBLE_EQ(view.scale(), 0.01);
    ASSERT_EQ(scaled.count(), 1);
    EXPECT_DOUBLE_EQ(scaled.at(0).at(0).value<QTransform>().m22(), 0.01);
}

TEST_F(HxImgViewerTest, SetViewScaleReplacesRotationAndReportsTheViewCentre)
{
    view.setImg(filledPicture({640, 480}, Qt::red));
    // A rotation of 30 degrees puts 0.5 and -0.5 into the off-diagonal terms. They must be gone
    // afterwards, which shows that the scale replaces the transform and is not multiplied onto it.
    view.rotate(30);
    QSignalSpy scaled(&view, &hxImgViewer::imgScaled);
    ASSERT_TRUE(view.setViewScale(1.5));
    EXPECT_EQ(view.transform(), QTransform::fromScale(1.5, 1.5));
    ASSERT_EQ(scaled.count(), 1);
    // The second signal argument is the scene point under the middle of the widget, mapped with
    // the new transform.
    const QPointF centre = scaled.at(0).at(1).toPointF();
    EXPECT_EQ(centre, view.mapToScene(QPoint(view.width() / 2, view.height() / 2)));
}

struct WheelCase
{
    const char *description;
    double startScale;
    // Wheel angle deltas, one event each. Qt counts in eighths of a degree, so 120 is one notch of
    // a common mouse wheel.
    std::vector<int> steps;
    double expectedScale;
    int expectedSignals;   // sgImageScale emissions
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of WheelCase.
void PrintTo(const WheelCase &c, std::ostream *os) { *os << c.description; }

class HxImgViewerWheel : public HxImgViewerTest, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P(HxImgViewerWheel, ZoomsTheViewTransform)
{
    const WheelCase &c = GetParam();
    view.setImg(filledPicture({64, 48}, Qt::red));
    ASSERT_TRUE(view.setViewScale(c.startScale));
    QSignalSpy reported(&view, &hxImgViewer::sgImageScale);
    for (int step : c.steps)
        input.wheel(QPointF(32, 24), step);
    EXPECT_NEAR(view.transform().m11(), c.expectedScale, 1e-12);
    EXPECT_NEAR(view.transform().m22(), c.expectedScale, 1e-12);
    ASSERT_EQ(reported.count(), c.expectedSignals);
    // A case without signals leaves the spy empty, and last() must not be called on an empty list.
    if (c.expectedSignals > 0) {
        EXPECT_NEAR(reported.last().at(0).toDouble(), c.expectedScale, 1e-12);
    }
}

// A whole notch up multiplies the scale by 1.1, one down by 0.9, and one event gives at most one
// signal: 240 is two notches, 1.1 * 1.1 = 1.21. Smaller steps add up until they reach 120, so
// eight times -15 is one notch: 2.0 * 0.9 = 1.8. At the floor, 0.0105 * 0.9 = 0.00945 is below
// 0.01 and refused, while 0.0112 * 0.9 = 0.01008 is applied.
INSTANTIATE_TEST_SUITE_P(
    Wheel, HxImgViewerWheel,
    ::testing::Values(
        WheelCase{"two notches up", 1.0, {240}, 1.21, 1},
        WheelCase{"three notches down", 1.0, {-360}, 0.729, 1},
        WheelCase{"a step below one notch emits nothing", 1.0, {60}, 1.0, 0},
        WheelCase{"two half notches make one", 1.0, {60, 60}, 1.1, 1},
        WheelCase{"touchpad steps", 2.0, {-15, -15, -15, -15, -15, -15, -15, -15}, 1.8, 1},
        WheelCase{"a notch below the floor is refused and not reported", 0.0105, {-120}, 0.0105, 0},
        WheelCase{"a notch that stays above the floor is applied", 0.0112, {-120}, 0.01008, 1}));

TEST_F(HxImgViewerTest, WheelWithoutAPictureDoesNothing)
{
    QSignalSpy reported(&view, &hxImgViewer::sgImageScale);
    input.wheel(QPointF(10, 10), 240);
    EXPECT_EQ(view.transform(), QTransform());
    EXPECT_EQ(reported.count(), 0);
}

TEST_F(HxImgViewerTest, HoverWritesThePixelTextIntoTheInfoLabel)
{
    QImage picture = filledPicture({40, 30}, Qt::white);
    // Two opposite corners get their own colours, so swapped axes or an index off by one would
    // read white instead.
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(39, 29, qRgb(0, 0, 255));
    view.setImg(picture);
    // At scale 8 a quarter of a picture pixel is two view pixels, so the whole-pixel mouse
    // position stays on the intended side of a picture edge.
    view.setViewScale(8.0);
    QLabel label;
    view.setInfoLabel(&label);
    QSignalSpy selected(&view, &hxImgViewer::pixelSelected);

    struct Case { QPointF picturePoint; QString text; };
    // Column 39 is the last one, so 40.25 is outside. The point -0.25 must be rounded down to -1;
    // cutting off the fraction would give column 0 and a colour.
    const std::vector<Case> cases = {
        {{0.25, 0.25}, "Position:[0, 0]  Color(RGB):[255, 0, 0] (HSV):[0, 255, 255]"},
        {{39.75, 29.75}, "Position:[39, 29]  Color(RGB):[0, 0, 255] (HSV):[120, 255, 255]"},
        {{40.25, 10.5}, "out of image..."},
        {{-0.25, 10.5}, "out of image..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        input.move(input.atPicture(c.picturePoint));
        EXPECT_EQ(label.text(), c.text);
    }
    EXPECT_EQ(selected.count(), 0) << "with a label the pixel goes to the label only";
}

TEST_F(HxImgViewerTest, HoverWithoutALabelEmitsThePixel)
{
    view.setImg(filledPicture({40, 30}, Qt::white));
    view.setViewScale(4.0);
    QSignalSpy selected(&view, &hxImgViewer::pixelSelected);
    input.move(input.atPicture({12.5, 7.5}));
    input.move(input.atPicture({40.5, 7.5}));
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(0).at(0).toPoint(), QPoint(12, 7));
    EXPECT_EQ(selected.at(1).at(0).toPoint(), QPoint(40, 7)) << "outside pixels are reported as they are";
}

TEST_F(HxImgViewerTest, FixedViewWheelRendersCoarserButReadsTheStoredPicture)
{
    view.setImg(checkerboard({64, 48}));
    view.setFixedViewSize(true);
    view.setFixedScale(0.5);
    view.setViewScale(4.0);
    QLabel label;
    view.setInfoLabel(&label);
    QSignalSpy rendered(&view, &hxImgViewer::imgScaledWithFixedSize);

    input.wheel(QPointF(32, 24), -120);
    // One notch down multiplies the fixed scale by 0.8: 0.5 * 0.8 = 0.4.
    EXPECT_DOUBLE_EQ(view.fixedScale(), 0.4);
    EXPECT_EQ(view.transform(), QTransform::fromScale(4.0, 4.0)) << "the view transform stays";
    ASSERT_EQ(rendered.count(), 1);
    const QImage shown = view.pixmapItem()->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(64, 48));
    // QImage equality also compares the format, so without the conversion this check could pass on
    // the format alone.
    EXPECT_NE(shown.convertToFormat(QImage::Format_RGB32), view.image());

    // Cells with an even x + y are black and the others white. Plain black and white in the label
    // show that the text comes from the stored picture and not from the coarser one on screen.
    input.move(input.atPicture({10.5, 10.5}));
    EXPECT_EQ(label.text(), "Position:[10, 10]  Color(RGB):[0, 0, 0] (HSV):[0, 0, 0]");
    input.move(input.atPicture({11.5, 10.5}));
    EXPECT_EQ(label.text(), "Position:[11, 10]  Color(RGB):[255, 255, 255] (HSV):[0, 0, 255]");
}

TEST_F(HxImgViewerTest, FixedViewScaleStopsAtFullResolution)
{
    view.setImg(checkerboard({64, 48}));
    view.setFixedViewSize(true);
    view.setFixedScale(0.9);
    // Three notches up from 0.9 would go past 1.0, so the scale is capped there and the shown
    // pixels equal the stored ones again.
    input.wheel(QPointF(32, 24), 360);
    EXPECT_DOUBLE_EQ(view.fixedScale(), 1.0);
    EXPECT_EQ(view.pixmapItem()->pixmap().toImage().convertToFormat(QImage::Format_RGB32), view.image());
}

// Changes the number of rows and leaves the width alone: 48 rows at scale 0.5 become 24.
QImage halvedByRows(const QImage &image, double scale, bool down)
{
    return image.scaled(image.width(), static_cast<int>(image.height() * scale),
                        Qt::IgnoreAspectRatio, down ? Qt::SmoothTransformation : Qt::FastTransformation);
}

TEST_F(HxImgViewerTest, FixedViewUsesTheResizeFunctionWhenSet)
{
    view.setImg(checkerboard({64, 48}));
    view.setFixedViewSize(true);
    view.setResizeFunc(&halvedByRows);
    view.setFixedScale(0.625);
    input.wheel(QPointF(32, 24), -120);
    EXPECT_DOUBLE_EQ(view.fixedScale(), 0.5);
    // The shown pixmap keeps the size of the picture although the resize function returns images
    // of another height.
    EXPECT_EQ(view.pixmapItem()->pixmap().size(), QSize(64, 48));
}

TEST_F(HxImgViewerTest, KeepsADeepCopyOfAPictureOverACallersBuffer)
{
    std::vector<uchar> buffer(8 * 4 * 4, 0x40);
    // This QImage constructor does not take over the buffer, and a plain copy of the image would
    // still point into it. The picture has to be copied deeply to outlive the buffer.
    const QImage wrapped(buffer.data(), 8, 4, 8 * 4, QImage::Format_RGB32);
    view.setImg(wrapped);
    std::fill(buffer.begin(), buffer.end(), 0xff);
    buffer.clear();
    // clear() keeps the allocation; this call asks for its release, so that a shallow copy would
    // be left with a dangling pointer.
    buffer.shrink_to_fit();

    QLabel label;
    view.setInfoLabel(&label);
    view.selectPixel(QPoint(3, 2));
    EXPECT_EQ(label.text(), "Position:[3, 2]  Color(RGB):[64, 64, 64] (HSV):[0, 0, 64]");
}

TEST_F(HxImgViewerTest, NullPictureLeavesAFiniteMinimumScale)
{
    view.setImg(filledPicture({1000, 800}, Qt::red));
    // A null picture has sides of length zero, and one divided by zero would be infinite. The
    // minimum falls back to 0.01 and does not keep 0.00125 from the picture before.
    ASSERT_NE(view.setImg(QImage()), nullptr);
    EXPECT_TRUE(std::isfinite(view.minScale()));
    EXPECT_DOUBLE_EQ(view.minScale(), 0.01);
}

TEST_F(HxImgViewerTest, ClearImgEmptiesTheSceneAndTheNextPictureGetsANewItem)
{
    view.setImg(filledPicture({300, 200}, Qt::red));
    view.setImgName("hub-7");
    view.setViewScale(2.0);
    // An item the viewer did not create must disappear as well.
    view.scene()->addRect(0, 0, 10, 10);
    view.clearImg();
    EXPECT_EQ(view.pixmapItem(), nullptr);
    EXPECT_TRUE(view.scene()->items().isEmpty());
    EXPECT_TRUE(view.image().isNull());
    EXPECT_TRUE(view.imgName().isEmpty());
    // After clearing, the reported scale and the transform differ: scale() is back at 1.0 while
    // the view still magnifies by 2.
    EXPECT_DOUBLE_EQ(view.scale(), 1.0);
    EXPECT_EQ(view.transform(), QTransform::fromScale(2.0, 2.0)) << "the view transform stays";
    EXPECT_EQ(view.scene()->sceneRect(), QRectF(0, 0, 300, 200));

    QGraphicsItem *next = view.setImg(filledPicture({300, 200}, Qt::blue));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->pos(), QPointF(150, 100));
}

TEST_F(HxImgViewerTest, KeepActualSizeShowsEachPictureAtScaleOneAroundTheOrigin)
{
    view.setViewScale(3.0);
    view.setKeepActualSize(true);
    view.setImg(filledPicture({200, 100}, Qt::red));
    // In this mode the position is the scene origin and not half the picture size, which would be
    // (100, 50).
    EXPECT_EQ(view.pixmapItem()->pos(), QPointF(0, 0));
    EXPECT_EQ(view.transform(), QTransform());
    view.setImg(filledPicture({120, 80}, Qt::red));
    EXPECT_EQ(view.pixmapItem()->pos(), QPointF(0, 0));
}

TEST_F(HxImgViewerTest, MoveImgAndCenterImageMoveThePicture)
{
    view.moveImg(QPointF(5, 5));   // no picture: nothing to move
    view.centerImage();
    view.setImg(filledPicture({200, 100}, Qt::red));
    // The point is an absolute position and not a shift: from (100, 50) the picture goes to (20,
    // 30), not to (120, 80).
    view.moveImg(QPointF(20, 30));
    EXPECT_EQ(view.pixmapItem()->pos(), QPointF(20, 30));
    view.centerImage();
    EXPECT_EQ(view.pixmapItem()->pos(), QPointF(100, 50));
}

TEST_F(HxImgViewerTest, ClosingAViewDeletesIt)
{
    // Has to live on the heap because closing destroys it. The QPointer turns null once the object
    // is gone.
    QPointer<hxImgViewer> closed = new hxImgViewer;
    ASSERT_TRUE(showWidget(*closed, QSize(200, 150)));
    closed->setImg(filledPicture({50, 40}, Qt::red));
    EXPECT_TRUE(closed->close());
    // Deletion is queued as an event, so it has to be processed before the pointer is checked.
    runDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
}

} // namespace
