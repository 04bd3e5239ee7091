/*
 * Tests the strip of result thumbnails from the single item up to the whole bar. Pictures go in
 * through addPixmap, which drops the oldest beyond the view's capacity, or appendPixmap, which
 * keeps them and lets the strip scroll. New items zoom in over time while the event loop runs, and
 * clicks are ignored until that ends, so most tests wait for full size before they look or click.
 * Cells are 120 pixels wide, which is where the click positions 60, 180 and 300 come from. Drawing
 * is checked by grabbing the view and searching it for exact colours.
 */
#include "pixmapitem.h"
#include "qpixmaplistbar.h"
#include "qpixmapview.h"

#include "widgettestkit.h"

#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <ostream>

namespace {

constexpr int kWaitMs = 10000;
const QColor kPictureColour(255, 0, 0);

QPixmap picture(QSize size, const QColor &colour = kPictureColour)
{
    QPixmap pixmap(size);
    // A new QPixmap has undefined content until it is filled.
    pixmap.fill(colour);
    return pixmap;
}

struct FitCase
{
    const char *description;
    QSize picture;
    QRect expected; // relative to the frame's centre
};

void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.description;
}

class FittedRect : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FittedRect, KeepsTheAspectInsideTheFrame)
{
    EXPECT_EQ(PixmapItem::fittedRect(GetParam().picture), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FittedRect,
    ::testing::Values(FitCase{"square: 90 x 90 in the middle", QSize(100, 100), QRect(-45, -45, 90, 90)},
                      FitCase{"4:3 fills the frame", QSize(800, 600), QRect(-60, -45, 120, 90)},
                      FitCase{"wider: full width, centred vertically", QSize(1200, 300), QRect(-60, -15, 120, 30)},
                      FitCase{"taller: full height, centred horizontally", QSize(300, 600), QRect(-23, -45, 45, 90)},
                      FitCase{"a line too thin for a pixel", QSize(1000, 1), QRect(-60, 0, 120, 0)},
                      FitCase{"no picture", QSize(), QRect()}));

TEST(PixmapItem, ScalesOnceToItsFittedSizeAndGrowsToFullSizeOnTheEleventhStep)
{
    // The item holds the scaled pixmap from construction on, so the large original need not be
    // kept for drawing.
    const PixmapItem large(picture(QSize(2000, 1500)), QStringLiteral("A"));
    EXPECT_EQ(large.pixmap().size(), QSize(120, 90));
    const PixmapItem thin(picture(QSize(1000, 1)), QStringLiteral("B"));
    // A fitted height of 0 leaves nothing to draw, so the item has no pixmap, just like one made
    // with a name alone.
    EXPECT_TRUE(thin.pixmap().isNull());
    const PixmapItem nameOnly(QPixmap(), QStringLiteral("NG"));
    EXPECT_TRUE(nameOnly.pixmap().isNull());
    EXPECT_EQ(nameOnly.name(), QStringLiteral("NG"));

    PixmapItem item(picture(QSize(40, 30)), QStringLiteral("C"));
    EXPECT_EQ(item.pixmap().size(), QSize(120, 90)) << "small pictures are enlarged to the frame";
    for (int step = 1; step <= 10; ++step) {
        item.grow();
        EXPECT_FALSE(item.finished()) << step;
    }
    item.grow();
    EXPECT_TRUE(item.finished());
    // Compared exactly: the last step has to land on 1.0 and not merely near it.
    EXPECT_EQ(item.scale(), 1.0);
    item.reset();
    EXPECT_EQ(item.scale(), 0.0);
}

class ThumbnailStripTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        // The base class sets up first. A failed assertion in SetUp makes GoogleTest skip the test
        // body, so the tests can use both pointers unchecked. The bar owns the two widgets.
        WidgetTest::SetUp();
        view = bar.findChild<QPixmapView *>();
        ASSERT_NE(view, nullptr);
        scrollBar = bar.findChild<QScrollBar *>();
        ASSERT_NE(scrollBar, nullptr);
    }

    // The bar shown `width` pixels wide.
    void showBar(int width) { ASSERT_TRUE(showWidget(bar, QSize(width, 120))); }

    QStringList names() const
    {
        QStringList result;
        for (int i = 0; i < view->count(); ++i)
            result.append(view->itemAt(i)->name());
        return result;
    }

    // Whether the thumbnails `begin` to `end` (excluded; -1: the last) are at full size.
    bool fullSize(int begin = 0, int end = -1) const
    {
        // An empty range, and so an empty strip with the default arguments, counts as full size.
        for (int i = begin; i < (end < 0 ? view->count() : end); ++i) {
            if (!view->itemAt(i)->finished())
                return false;
        }
        return true;
    }

    // Waits until the zoom-in has ended and clicks work again, clicking `x` until one is reported.
    bool clickWhenIdle(QSignalSpy &clicks, int x)
    {
        // The condition is polled with events processed in between, so the zoom-in goes on while
        // clicks are tried. Polling stops at the first report. `clicks` must be empty on entry, or
        // an old report would end the wait at once.
        return QTest::qWaitFor(
            [&] {
                QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, view->height() / 2));
                return clicks.count() > 0;
            },
            kWaitMs);
    }

    // Declared before the bar, so it is constructed earlier and destroyed later and spans the
    // bar's whole life.
    QtMessageGuard guard{{QStringLiteral("QPixmap"), QStringLiteral("QPainter")}};
    QPixmapListBar bar;
    QPixmapView *view = nullptr;
    QScrollBar *scrollBar = nullptr;
};

TEST_F(ThumbnailStripTest, BeforeTheFirstResizeItKeepsFour)
{
    // The bar has not been shown yet, so no width is known to work out a capacity from; of six
    // pictures the last four stay.
    for (int i = 0; i < 6; ++i)
        bar.addPixmap(picture(QSize(40, 30)), QStringLiteral("M%1").arg(i));
    EXPECT_EQ(names(), (QStringList{"M2", "M3", "M4", "M5"}));
}

TEST_F(ThumbnailStripTest, AStripOf600PixelsKeepsTheFiveLatestAndOnlyTheNewOneZoomsIn)
{
    showBar(600);
    // 600 / 120 = 5 whole cells.
    EXPECT_EQ(view->capacity(), 5);
    for (int i = 0; i < 5; ++i)
        bar.addPixmap(picture(QSize(40, 30)), QStringLiteral("M%1").arg(i));
    // The first five must be at full size before the sixth comes, or the checks below could not
    // tell an old zoom-in from a restarted one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fullSize(); }, kWaitMs));

    bar.addPixmap(picture(QSize(40, 30)), QStringLiteral("M5"));
    EXPECT_EQ(names(), (QStringList{"M1", "M2", "M3", "M4", "M5"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(view->itemAt(i)->finished()) << i;
    // Checked right after adding, before the event loop has run, so the zoom-in cannot have ended.
    EXPECT_FALSE(view->itemAt(4)->finished());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fullSize(); }, kWaitMs));
    EXPECT_FALSE(scrollBar->isVisible()) << "as many kept as fit";
}

TEST_F(ThumbnailStripTest, AfterAThousandResultsItHoldsItsCapacityOfSmallThumbnails)
{
    showBar(600);
    const QPixmap large = picture(QSize(1000, 800));
    // No events are processed in this loop, so dropping old items must not depend on the zoom-in
    // or on a repaint.
    for (int i = 0; i < 1000; ++i)
        bar.addPixmap(large, QStringLiteral("M%1").arg(i));
    ASSERT_EQ(view->count(), view->capacity());
    EXPECT_EQ(view->itemAt(view->count() - 1)->name(), QStringLiteral("M999"));
    for (int i = 0; i < view->count(); ++i) {
        // What is held per item must be the scaled picture: 1000 x 800 fits the frame at about 112
        // x 90.
        const QSize size = view->itemAt(i)->pixmap().size();
        EXPECT_LE(size.width(), 120);
        EXPECT_LE(size.height(), 90);
    }
}

TEST_F(ThumbnailStripTest, NarrowerThanOneCellItKeepsOnlyTheNewest)
{
    showBar(100);
    // 100 pixels hold no whole cell, so the capacity is 0, yet the strip must not end up empty.
    EXPECT_EQ(view->capacity(), 0);
    bar.addPixmap(picture(QSize(40, 30)), QStringLiteral("A"));
    bar.addPixmap(picture(QSize(40, 30)), QStringLiteral("B"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("B")});
}

TEST_F(ThumbnailStripTest, ClicksReportAThumbnailOnlyOutsideTheZoomIn)
{
    showBar(600);
    QSignalSpy clicks(&bar, &QPixmapListBar::sig_itemClicked);
    bar.addPixmap(picture(QSize(40, 30)), QStringLiteral("A"));
    ASSERT_TRUE(clickWhenIdle(clicks, 60));
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), QStringLiteral("A"));

    bar.addPixmap(picture(QSize(40, 30)), QStringLiteral("B"));
    // A scale above 0 shows that the zoom-in has started. On a slow machine it may have ended by
    // the time the wait returns, so the check for ignored clicks runs only if the item is still
    // growing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->itemAt(1)->scale() > 0; }, kWaitMs));
    if (!view->itemAt(1)->finished()) {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(180, view->height() / 2));
        EXPECT_EQ(clicks.count(), 0) << "during the zoom-in";
    }
    ASSERT_TRUE(clickWhenIdle(clicks, 180));
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), QStringLiteral("B"));

    // 300 is the middle of the third cell, while the strip holds two thumbnails.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, view->height() / 2));
    EXPECT_EQ(clicks.count(), 0) << "an empty cell right of the last thumbnail";
}

// Pixels of the view whose colour is `colour`, as their bounding rectangle.
QRect boundsOf(const QImage &image, const QColor &colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST_F(ThumbnailStripTest, PicturesAreDrawnAtTheirFittedPlaceInTheirCells)
{
    showBar(600);
    // One shape for each way of fitting, each in a colour of its own so that its pixels can be
    // told apart in one grab.
    const QList<QSize> sizes{QSize(100, 100), QSize(800, 600), QSize(1200, 300), QSize(300, 600)};
    const QList<QColor> colours{QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 255), QColor(255, 0, 255)};
    for (int i = 0; i < sizes.size(); ++i)
        bar.addPixmap(picture(sizes.at(i), colours.at(i)), QString());
    // A picture still growing would be drawn smaller than its fitted rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fullSize(); }, kWaitMs));
    const QImage shown = view->grab().toImage();
    for (int i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(i);
        const QPoint cellCentre(i * 120 + 60, view->height() / 2);
        // fittedRect is relative to the centre of the frame, so moving it by the cell's centre
        // gives view coordinates. The fourth picture has its centre at 3 * 120 + 60 = 420 and its
        // left edge at 420 - 23 = 397.
        const QRect expected = PixmapItem::fittedRect(sizes.at(i)).translated(cellCentre);
        const QRect drawn = boundsOf(shown, colours.at(i));
        EXPECT_EQ(drawn.topLeft(), expected.topLeft());
        EXPECT_EQ(drawn.height(), expected.height());
        // A picture as wide as its cell loses its last column under the next cell's frame.
        EXPECT_NEAR(drawn.width(), expected.width(), 1);
    }
}

TEST_F(ThumbnailStripTest, HoverFrameFollowsTheMouseOverThumbnailsAndGoesWhenItLeaves)
{
    const QColor hoverPen(100, 255, 0);
    showBar(600);
    bar.addPixmap(picture(QSize(40, 30)), QStringLiteral("A"));
    QSignalSpy clicks(&bar, &QPixmapListBar::sig_itemClicked);
    // The click serves here to wait until the zoom-in is over, so that the grabs below differ by
    // the hover frame alone.
    ASSERT_TRUE(clickWhenIdle(clicks, 60));

    QTest::mouseMove(view, QPoint(60, 50));
    const QRect framed = boundsOf(view->grab().toImage(), hoverPen);
    EXPECT_TRUE(QRect(0, 0, 120, view->height()).contains(framed.center())) << "the first cell";
    // Without this an image with no frame at all could go unnoticed, and the comparison with the
    // empty cell would prove nothing.
    EXPECT_FALSE(framed.isEmpty());

    QTest::mouseMove(view, QPoint(300, 50));
    EXPECT_EQ(boundsOf(view->grab().toImage(), hoverPen), framed) << "an empty cell leaves the frame";

    // The event is sent by hand, so the test does not depend on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_TRUE(boundsOf(view->grab().toImage(), hoverPen).isEmpty());
}

TEST_F(ThumbnailStripTest, WheelStaysBetweenTheOldestAndTheNewest)
{
    showBar(600);
    // appendPixmap keeps all eight although five fit, which gives the wheel something to scroll.
    for (int i = 0; i < 8; ++i)
        bar.appendPixmap(picture(QSize(40, 30)), QStringLiteral("M%1").arg(i));
    EXPECT_EQ(view->count(), 8);
    // 120 is the delta of one notch on a usual wheel; negative turns towards newer items.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(60, 50), view->mapToGlobal(QPoint(60, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
    };
    // Ten notches are more than the range holds, so the end value comes from the limit: 8 items -
    // 5 cells = 3.
    for (int i = 0; i < 10; ++i)
        wheel(-120);
    EXPECT_EQ(view->firstIndex(), 3) << "the newest stays in the last whole cell";
    for (int i = 0; i < 10; ++i)
        wheel(120);
    EXPECT_EQ(view->firstIndex(), 0);
}

TEST_F(ThumbnailStripTest, ScrollBarShowsTheRangeBeyondTheWholeCellsAndReplaysTheZoomIn)
{
    showBar(600);
    for (int i = 0; i < 8; ++i)
        bar.appendPixmap(picture(QSize(40, 30)), QStringLiteral("M%1").arg(i));
    // Seven items remain, and 7 - 5 whole cells gives the maximum of 2 below.
    bar.removeFirst();
    EXPECT_TRUE(scrollBar->isVisible());
    EXPECT_EQ(scrollBar->maximum(), 2);
    // Only the shown cells and the one after them grow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fullSize(0, 6); }, kWaitMs));
    EXPECT_FALSE(view->itemAt(6)->finished());

    // The change takes effect within the call, so the restarted zoom-in can be seen before any
    // event is processed. Item 1 has left the view and keeps its full size.
    scrollBar->setValue(2);
    EXPECT_EQ(view->firstIndex(), 2);
    EXPECT_FALSE(view->itemAt(2)->finished()) << "the cells shown zoom in again";
    EXPECT_TRUE(view->itemAt(1)->finished());
    // This now includes item 6, which did not grow before because it lay beyond the cells shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fullSize(2); }, kWaitMs));

    bar.clear();
    EXPECT_EQ(view->count(), 0);
    EXPECT_FALSE(scrollBar->isVisible());
}

} // namespace
