/*
 * Checks the rules that AwesomeRoiBase gives its regions, namely stacking, selection signals,
 * outline, colours, label and limit, together with the font scaling of AwesomeRoiStyle. Many tests
 * run a table of rows against one region held by the fixture, so a row sets the flags or sizes its
 * expectation depends on before it reads the result. Tests that need a null style or a fresh style
 * per row build their own objects instead. One test uses the real shapes to show that a region and
 * its graphics item share a single lifetime.
 */
#include "awesomeroibase.h"

#include "awesomeaffineroi.h"
#include "awesomepointroi.h"
#include "awesomerectroi.h"

#include "awesomeroistyle.h"
#include "widgettestkit.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPalette>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The smallest shape: a rectangle item with settable key points, so the shared rules can be
// checked apart from any shape's own behaviour.
class PlainRoi : public AwesomeRoiBase, public QGraphicsRectItem
{
public:
    explicit PlainRoi(AwesomeRoiStyle *style)
        : AwesomeRoiBase(style, RectRoi)
        , QGraphicsRectItem(-50, -20, 100, 40)
    {
        // Called from this constructor because a virtual call made while the base is still being
        // built would not reach the item() override below.
        updateZValue();
    }
    using AwesomeRoiBase::isActive;
    using AwesomeRoiBase::isSelected;
    using AwesomeRoiBase::setSelected;

    QGraphicsItem *item() override { return this; }
    QList<QPointF> keyPoints() const override { return points; }

    QList<QPointF> points;
};

class AwesomeRoiBaseTest : public WidgetTest
{
protected:
    // Declared before the region, which keeps its address: members are built in this order and
    // destroyed in reverse, so the style outlives the region.
    AwesomeRoiStyle style;
    PlainRoi roi{&style};
};

struct ZCase
{
    bool selected;
    bool hovered;
    bool negative;
    double z;
};

TEST_F(AwesomeRoiBaseTest, ZValueFollowsSelectedThenHoveredThenNegative)
{
    // The values do not rise with the order of the checks. A negative region lies at 2 while idle
    // but drops to 1 when hovered, because hovering is decided before negative; selection
    // overrules both with 3.
    const std::vector<ZCase> cases = {
        {true, true, true, 3}, {true, false, false, 3}, {false, true, true, 1},
        {false, true, false, 1}, {false, false, true, 2}, {false, false, false, 0},
    };
    for (const ZCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " hovered " << c.hovered
                                        << " negative " << c.negative);
        roi.setSelected(c.selected);
        roi.setHovered(c.hovered);
        roi.setNegative(c.negative);
        EXPECT_EQ(roi.zValue(), c.z);
    }
}

TEST_F(AwesomeRoiBaseTest, ToggledPickFiresOnlyWhenTheSelectionChanges)
{
    // The region must start out unselected, or the first call would not count as a change. Four
    // calls then give two signals, true followed by false.
    QSignalSpy picks(&roi, &AwesomeRoiBase::toggledPick);
    roi.setSelected(true);
    roi.setSelected(true);
    roi.setSelected(false);
    roi.setSelected(false);
    ASSERT_EQ(picks.count(), 2);
    EXPECT_TRUE(picks.at(0).at(0).toBool());
    EXPECT_FALSE(picks.at(1).at(0).toBool());
}

struct OutlineCase
{
    double handle;
    bool hovered;
    double width;
};

TEST_F(AwesomeRoiBaseTest, OutlineWidthGrowsFromHandle24AndWhileActive)
{
    // From handle 24 on, the width is 1 + handle / 24, so 48 gives 3 and 60 gives 3.5; below 24 it
    // is a flat 1, which makes it jump to 2 at 24. Hovering multiplies the result by 1.5: 3
    // becomes 4.5 and 1 becomes 1.5.
    const std::vector<OutlineCase> cases = {
        {8, false, 1}, {23.99, false, 1}, {24, false, 2}, {48, false, 3}, {48, true, 4.5},
        {60, false, 3.5}, {60, true, 5.25}, {8, true, 1.5},
    };
    for (const OutlineCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle << " hovered " << c.hovered);
        style.handleSize = c.handle;
        roi.setHovered(c.hovered);
        EXPECT_DOUBLE_EQ(roi.outlineWidth(), c.width);
    }
}

TEST_F(AwesomeRoiBaseTest, PaintColourByStateAndNegativeAlpha)
{
    const QColor normal(10, 100, 200);
    const QColor picked(250, 20, 30);
    roi.setColor(normal);
    roi.setSelectedColor(picked);
    EXPECT_EQ(roi.paintColor(nullptr), normal);
    roi.setHovered(true);
    EXPECT_EQ(roi.paintColor(nullptr), normal.lighter(150));
    // The region is still hovered here, so this also shows that the selected colour wins over the
    // lightened one and is not lightened itself.
    roi.setSelected(true);
    EXPECT_EQ(roi.paintColor(nullptr), picked);

    roi.setNegative(true);
    // Only the alpha is compared: 30 has to come out of each of the four selection and hover
    // combinations, whichever colour lies underneath.
    for (bool selected : {true, false}) {
        for (bool hovered : {true, false}) {
            SCOPED_TRACE(testing::Message() << "selected " << selected << " hovered " << hovered);
            roi.setSelected(selected);
            roi.setHovered(hovered);
            EXPECT_EQ(roi.paintColor(nullptr).alpha(), 30);
        }
    }
}

TEST_F(AwesomeRoiBaseTest, WithoutOwnColoursThePaintingWidgetOrGreenAndRedDecide)
{
    // No colour has been set on this region, so the choice falls to the widget's palette, Text for
    // normal and Highlight for selected. With a null widget the fixed green and red are used.
    EXPECT_EQ(roi.color(nullptr), QColor(0, 200, 0));
    EXPECT_EQ(roi.selectedColor(nullptr), QColor(200, 0, 0));

    QWidget widget;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::Highlight, QColor(4, 5, 6));
    widget.setPalette(palette);
    EXPECT_EQ(roi.color(&widget), QColor(1, 2, 3));
    EXPECT_EQ(roi.selectedColor(&widget), QColor(4, 5, 6));
    roi.setSelected(true);
    EXPECT_EQ(roi.paintColor(&widget), QColor(4, 5, 6));
}

TEST(AwesomeRoiBaseNoStyle, StyleValuesFallBackToTheirDefaults)
{
    PlainRoi roi(nullptr);
    EXPECT_DOUBLE_EQ(roi.handleSize(), 8.0);
    EXPECT_EQ(roi.labelFont(), QApplication::font());
    EXPECT_FALSE(roi.detectMode());
    EXPECT_FALSE(roi.isFixed());
}

TEST_F(AwesomeRoiBaseTest, ARegionAndItsItemAreOneObject)
{
    const AwesomeAffineRoi::Corners corners = {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)};
    QGraphicsScene scene;
    // The scene takes ownership of each item added below, so nothing else frees the two regions
    // that are left after the explicit delete.
    const QList<AwesomeRoiBase *> regions = {new AwesomeRectRoi(&style, QSizeF(10, 10)),
                                             new AwesomeAffineRoi(&style, corners),
                                             new AwesomePointRoi(&style, 5)};
    QList<QPointer<AwesomeRoiBase>> alive;
    for (AwesomeRoiBase *region : regions) {
        scene.addItem(region->item());
        alive << region;
    }

    // Deleting through the QObject side takes the item out of the scene.
    QGraphicsItem *firstItem = regions.first()->item();
    // The item pointer was fetched beforehand because the region cannot be asked once it is gone.
    // Afterwards it serves only as an address to look for in the scene.
    delete regions.first();
    EXPECT_TRUE(alive.first().isNull());
    EXPECT_FALSE(scene.items().contains(firstItem));
    EXPECT_EQ(scene.items().size(), 2);

    // Clearing the scene deletes the items and with them the regions.
    scene.clear();
    for (const QPointer<AwesomeRoiBase> &region : alive)
        EXPECT_TRUE(region.isNull());
}

struct LimitCase
{
    QPointF point;
    QPointF offset;
};

TEST_F(AwesomeRoiBaseTest, OffsetIntoLimitMovesOntoTheNearestPointOfTheLimit)
{
    roi.setLimitRect(QRectF(0, 0, 100, 100));
    // Each axis is corrected on its own: (150, 120) needs (-50, -20) to land on the corner (100,
    // 100), while (-5, 50) moves in x alone. The border belongs to the limit, so (100, 100) and
    // (0, 37) stay where they are.
    const std::vector<LimitCase> cases = {
        {{-5, 50}, {5, 0}},    {{150, 120}, {-50, -20}}, {{100, 100}, {0, 0}},
        {{0, 37}, {0, 0}},     {{50, 50}, {0, 0}},       {{-1, -2}, {1, 2}},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x() << ", " << c.point.y());
        EXPECT_EQ(roi.offsetIntoLimit(c.point), c.offset);
    }
}

TEST_F(AwesomeRoiBaseTest, LabelShowsOnlyWithTheFlagAndANameAndStaysInsideTheItem)
{
    roi.points = {QPointF(-50, 10)};
    roi.setShowLabel(true);
    EXPECT_TRUE(roi.labelRect().isEmpty()) << "no name";
    roi.setName(QStringLiteral("P1"));
    roi.setShowLabel(false);
    EXPECT_TRUE(roi.labelRect().isEmpty()) << "label flag off";

    roi.setShowLabel(true);
    const QRectF label = roi.labelRect();
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(label.bottomLeft(), QPointF(-50, 10)) << "stands on the first key point";
    const QFontMetricsF metrics(roi.labelFont());
    EXPECT_DOUBLE_EQ(label.width(), metrics.horizontalAdvance(QStringLiteral("P1")));
    // The label may grow upwards only as far as the item reaches. With Qt's default pen of width 1
    // the bounding rectangle starts at -20.5, so the height is capped at 10 - 0.5 + 20.5 = 30.
    EXPECT_DOUBLE_EQ(label.height(), std::min(metrics.height(), 10 - 0.5 - roi.boundingRect().top()));

    roi.setName(QString(200, QLatin1Char('W')));
    const QRectF longLabel = roi.labelRect();
    // QRectF::contains is false for a rectangle without width or height, so a label that vanished
    // instead of being cut would fail here too.
    EXPECT_TRUE(roi.boundingRect().contains(longLabel)) << "a long name is cut at the item's edge";
}

struct FontCase
{
    double handle;
    bool followsZoom; // the factor is the plain (handle - 0.5) / line height
};

TEST(AwesomeRoiStyleLabelFont, FontSizeNeverReachesZeroWhateverTheHandle)
{
    QtMessageGuard guard({QStringLiteral("QFont")});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QFont base = QApplication::font();
    // A font sized in pixels reports a point size of -1, which would make the ratios below
    // meaningless.
    ASSERT_GT(base.pointSizeF(), 0.0);
    const double lineHeight = QFontMetricsF(base).height();
    // At 0.5 the plain factor is exactly 0 and below that it is negative, so those rows expect the
    // floor of 0.01. NaN and infinity get the same floor, so an infinite handle does not give a
    // huge font.
    const std::vector<FontCase> cases = {
        {30, true}, {15, true}, {1, true}, {0.5, false}, {0.2, false}, {0, false}, {-4, false},
        {nan, false}, {std::numeric_limits<double>::infinity(), false},
    };
    for (const FontCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle);
        AwesomeRoiStyle style;
        style.rescale(c.handle, base);
        EXPECT_GT(style.labelFont.pointSizeF(), 0.0);
        // NaN compares unequal to itself, so that row needs its own test.
        EXPECT_TRUE(std::isnan(c.handle) ? std::isnan(style.handleSize) : style.handleSize == c.handle)
            << "the handle size is left as the zoom gave it";
        if (c.followsZoom)
            EXPECT_NEAR(style.labelFont.pointSizeF(), base.pointSizeF() * (c.handle - 0.5) / lineHeight, 1e-4);
        else
            EXPECT_NEAR(style.labelFont.pointSizeF(), base.pointSizeF() * 0.01, 1e-4);
    }
}

TEST(AwesomeRoiStyleLabelFont, AFontSizedInPixelsKeepsAtLeastOnePixel)
{
    QFont pixelFont = QApplication::font();
    pixelFont.setPixelSize(12);
    // The floor of 0.01 would make 12 pixels into 0.12, which has to end up as 1. Below, a handle
    // of twice the line height plus 0.5 gives a factor of exactly 2, hence 24.
    EXPECT_EQ(AwesomeRoiStyle::scaledLabelFont(0.1, pixelFont).pixelSize(), 1);
    const QFont doubled = AwesomeRoiStyle::scaledLabelFont(2.0 * QFontMetricsF(pixelFont).height() + 0.5, pixelFont);
    EXPECT_EQ(doubled.pixelSize(), 24);
}

} // namespace
