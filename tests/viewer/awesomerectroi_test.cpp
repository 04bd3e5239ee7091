/*
 * Exercises a rectangular region that can be moved, resized by its edges and corners, turned,
 * locked and held inside a limit. Where the press lands relative to the body decides the action:
 * inside moves, on the border resizes, just outside turns. Most tests build the item with
 * makeRoi(), drag between item points converted by sceneAt(), and compare body rectangle, position
 * and rotation afterwards. The body stays centred on the item's origin, so a resize shows up as a
 * new size together with a new position. Tables of cases cover edge drags, locking, the limit and
 * the cursors.
 */
#include "awesomerectroi.h"

#include "awesomeroicursors.h"
#include "roitestscene.h"

#include <QPixmap>
#include <QSignalSpy>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// Tolerance for results that should be exact apart from floating-point rounding.
constexpr double kExact = 1e-9;
// A press lands on a whole view pixel: off the axes a mapped point may be half a pixel off.
constexpr double kPixel = 1.0;

// Brings pictures to one pixel format, so that comparing two of them depends on their pixels and
// not on how each was stored.
QImage argb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

class AwesomeRectRoiTest : public RoiTestScene
{
protected:
    // The base set-up must run first, because the view is read right after it. A fatal failure
    // here keeps the test body from running, so a fractional offset is reported once and not as a
    // series of odd drag results.
    void SetUp() override
    {
        RoiTestScene::SetUp();
        // Whole-pixel offset of the scene in the viewport: integer scene points are hit exactly.
        const QPointF origin = view.viewportTransform().map(QPointF(0, 0));
        ASSERT_EQ(origin, QPointF(std::round(origin.x()), std::round(origin.y())));
    }

    // A 100 x 40 region at `pos` in the picture item, turned by `rotation` degrees.
    AwesomeRectRoi *makeRoi(QPointF pos = QPointF(200, 100), double rotation = 0.0,
                            QSizeF size = QSizeF(100, 40))
    {
        auto *roi = new AwesomeRectRoi(&style, size, picture());
        roi->setPos(pos);
        roi->setRotation(rotation);
        return roi;
    }

    // Parent (picture item) position of the body corner `index` (top-left, top-right,
    // bottom-right, bottom-left).
    static QPointF cornerInParent(const AwesomeRectRoi &roi, int index)
    {
        // Key points are in item coordinates and shift when the body is recentred; mapping them to
        // the parent gives positions that can be compared before and after a drag.
        return roi.mapToParent(roi.keyPoints().at(index));
    }
};

TEST_F(AwesomeRectRoiTest, BodyAndGrabRectanglesFollowTheHandleSize)
{
    AwesomeRectRoi *roi = makeRoi();
    EXPECT_EQ(roi->roiType(), AwesomeRoiBase::RectRoi);
    EXPECT_EQ(roi->flags(), QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(roi->acceptHoverEvents());
    EXPECT_EQ(roi->bodyRect(), QRectF(-50, -20, 100, 40));
    // Three rectangles around the body set the pointer zones. On the right side, where the body
    // ends at 50, the inner one ends at 48, the outer one at 52 and the whole item at 58. A press
    // at 45 therefore moves, one at 50 resizes and one at 55 turns the item.
    EXPECT_EQ(roi->rect(), QRectF(-58, -28, 116, 56));
    EXPECT_EQ(roi->roiRect(), roi->rect());
    EXPECT_EQ(roi->innerRect(), QRectF(-48, -18, 96, 36));
    EXPECT_EQ(roi->outerRect(), QRectF(-52, -22, 104, 44));
    EXPECT_EQ(roi->transformOriginPoint(), QPointF(0, 0));
    EXPECT_EQ(roi->keyPoints(), (QList<QPointF>{{-50, -20}, {50, -20}, {50, 20}, {-50, 20}}));

    // Idle, only the frame of bands 16 thick takes the pointer; hovered, the whole rectangle.
    EXPECT_FALSE(roi->shape().contains(QPointF(0, 0)));
    EXPECT_TRUE(roi->shape().contains(QPointF(-45, 0)));
    roi->setHovered(true);
    EXPECT_TRUE(roi->shape().contains(QPointF(0, 0)));

    // The handle size widens the zones but not the body: the item grows by 30 on each side, 50 +
    // 30 = 80, and the outer rectangle by a quarter of that, 50 + 7.5 = 57.5.
    style.handleSize = 30;
    roi->updateGeometry();
    EXPECT_EQ(roi->bodyRect(), QRectF(-50, -20, 100, 40));
    EXPECT_EQ(roi->rect(), QRectF(-80, -50, 160, 100));
    EXPECT_EQ(roi->outerRect(), QRectF(-57.5, -27.5, 115, 55));
}

TEST_F(AwesomeRectRoiTest, InDetectModeTheBoundingRectangleReachesTheLimit)
{
    AwesomeRectRoi *roi = makeRoi(QPointF(0, 0));
    roi->setLimitRect(QRectF(-250, -150, 500, 300));
    EXPECT_EQ(roi->boundingRect(), roi->rect());
    // The style is read when the rectangle is asked for, so switching the mode takes effect
    // without updateGeometry(). The item sits unturned at the parent's origin, which makes the
    // limit read the same in item and parent coordinates.
    style.detectMode = true;
    EXPECT_EQ(roi->boundingRect(), QRectF(-250, -150, 500, 300));
}

TEST_F(AwesomeRectRoiTest, PaintsTheBodyInThePaintColourAndGrabPointsWhileActive)
{
    const QColor normal(0, 0, 255);
    const QColor picked(255, 0, 255);
    AwesomeRectRoi *roi = makeRoi(QPointF(0, 0));
    roi->setColor(normal);
    roi->setSelectedColor(picked);
    roi->setShowLabel(true);
    roi->setName(QStringLiteral("R1"));

    QImage picture = shown();
    // (50, 10) is on the right side, clear of the grab points at mid-side and at the corners, so
    // the plain line colour shows there.
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {50, 10}), normal));
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {-50, -20}), normal));
    EXPECT_FALSE(showsNear(picture, sceneAt(*roi, {50, 0}), normal.lighter(150))) << "no grab points while idle";

    roi->setSelected(true);
    // The earlier image is a snapshot, so the scene has to be rendered again after each change of
    // state.
    picture = shown();
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {50, 10}), picked));
    // The picked colour is already at full brightness; lighter() then lowers its saturation, which
    // gives a paler colour that can be told from the line.
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {50, 0}), picked.lighter(150))) << "grab point mid-side";
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {-50, -20}), picked.lighter(150))) << "grab point at a corner";

    // Detect mode shades the area between the body and the limit.
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {0, 80}), pictureColour(), 0));
    style.detectMode = true;
    roi->setLimitRect(QRectF(-250, -150, 500, 300));
    picture = shown();
    EXPECT_FALSE(showsNear(picture, sceneAt(*roi, {0, 80}), pictureColour(), 0));
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {0, 170}), pictureColour(), 0)) << "nothing beyond the limit";
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {25, 10}), pictureColour(), 0)) << "nor inside the body";
}

// One drag of an edge or corner. The anchor is the corner that the drag must leave in place: for
// an edge, either corner of the opposite side would do; for a corner, it is the one diagonally
// across.
struct EdgeDragCase
{
    const char *name;
    double rotation;
    QPointF press; // item point at the press
    QPointF to;    // item point, in the item's coordinates at the press
    QSizeF size;   // body size afterwards
    int anchor;    // body corner that stays in place on the picture
};

// Lets a failing case be printed by its readable name, which the generated test names do not
// carry.
std::ostream &operator<<(std::ostream &os, const EdgeDragCase &c)
{
    return os << c.name;
}

class AwesomeRectRoiEdgeDrag : public AwesomeRectRoiTest, public testing::WithParamInterface<EdgeDragCase>
{
};

TEST_P(AwesomeRectRoiEdgeDrag, MovesTheEdgeToThePointerAndKeepsTheOppositeCorner)
{
    const EdgeDragCase &c = GetParam();
    AwesomeRectRoi *roi = makeRoi(QPointF(200, 100), c.rotation);
    // Taken in parent coordinates before the drag, since the item's own origin moves while the
    // body is resized.
    const QPointF anchorBefore = cornerInParent(*roi, c.anchor);
    QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);

    // Both points are converted before the drag begins. Converting the target later would give
    // another place, because the item moves under the pointer.
    input.drag(sceneAt(*roi, c.press), sceneAt(*roi, c.to));

    // At 0 and 90 degrees the item's axes line up with the pixel grid and the size must be exact;
    // only the case at 30 degrees gets the one-pixel allowance.
    const double tolerance = std::fmod(c.rotation, 90.0) == 0.0 ? kExact : kPixel;
    EXPECT_NEAR(roi->bodyRect().width(), c.size.width(), tolerance);
    EXPECT_NEAR(roi->bodyRect().height(), c.size.height(), tolerance);
    EXPECT_NEAR(roi->bodyRect().center().x(), 0.0, kExact) << "the body stays centred on the origin";
    EXPECT_NEAR(roi->bodyRect().center().y(), 0.0, kExact);
    const QPointF anchorAfter = cornerInParent(*roi, c.anchor);
    // The anchor gets no pixel allowance even when turned: rounding the pointer may change the
    // size, but not the corner that is held.
    EXPECT_NEAR(anchorAfter.x(), anchorBefore.x(), 1e-6);
    EXPECT_NEAR(anchorAfter.y(), anchorBefore.y(), 1e-6);
    EXPECT_DOUBLE_EQ(roi->rotation(), c.rotation);
    EXPECT_EQ(changed.count(), 4) << "one report per move step";
    EXPECT_FALSE(roi->edgeHit().any()) << "the release ends the edge drag";
}

// The size follows from the pointer and the fixed side. Dragging the top-right corner to (60, -25)
// gives a width of 60 + 50 = 110 and a height of 20 + 25 = 45. Pulling the right edge past the
// left one does not flip the body but stops at a width of 1. Test names are built from the index
// because the case names contain spaces, which the test framework does not accept there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AwesomeRectRoiEdgeDrag,
    testing::Values(
        EdgeDragCase{"right edge to 70", 0, {50, 0}, {70, 0}, {120, 40}, 0},
        EdgeDragCase{"right edge across the left one to -80", 0, {50, 0}, {-80, 0}, {1, 40}, 0},
        EdgeDragCase{"top-right corner", 0, {50, -20}, {60, -25}, {110, 45}, 3},
        EdgeDragCase{"bottom-left corner", 0, {-50, 20}, {-55, 30}, {105, 50}, 1},
        EdgeDragCase{"left edge", 0, {-50, 0}, {-65, 0}, {115, 40}, 2},
        EdgeDragCase{"right edge at 90 degrees", 90, {50, 0}, {70, 0}, {120, 40}, 0},
        EdgeDragCase{"top-left corner at 90 degrees", 90, {-50, -20}, {-60, -30}, {110, 50}, 2},
        EdgeDragCase{"bottom edge at 90 degrees", 90, {0, 20}, {0, 35}, {100, 55}, 0},
        EdgeDragCase{"left edge at 30 degrees", 30, {-50, 0}, {-65, 0}, {115, 40}, 2}),
    [](const testing::TestParamInfo<EdgeDragCase> &info) { return "case" + std::to_string(info.index); });

TEST_F(AwesomeRectRoiTest, RightEdgeDragTo70MovesTheItemSoTheLeftEdgeStays)
{
    AwesomeRectRoi *roi = makeRoi(QPointF(200, 100));
    input.drag(sceneAt(*roi, {50, 0}), sceneAt(*roi, {70, 0}));
    // The left side stays at x = 150 and the right side goes to 270, so the centre moves by half
    // the growth, from 200 to 210, and the body spans 60 to each side of it.
    EXPECT_EQ(roi->bodyRect(), QRectF(-60, -20, 120, 40));
    EXPECT_EQ(roi->pos(), QPointF(210, 100));
    EXPECT_EQ(roi->mapToParent(roi->bodyRect().topLeft()).x(), 150.0);

    // Placed 200 above the first region so that the two do not overlap and the press reaches this
    // one.
    AwesomeRectRoi *thin = makeRoi(QPointF(200, -100));
    input.drag(sceneAt(*thin, {50, 0}), sceneAt(*thin, {-80, 0}));
    EXPECT_EQ(thin->bodyRect(), QRectF(-0.5, -20, 1, 40));
    // The left side is held at 150 and the width is 1, so the centre lands at 150.5.
    EXPECT_EQ(thin->pos(), QPointF(150.5, -100)) << "anchored at the old top-left corner";
}

TEST_F(AwesomeRectRoiTest, DraggingTheInsideMovesTheItem)
{
    AwesomeRectRoi *roi = makeRoi(QPointF(200, 100));
    QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);
    // At x = 45 the press is inside the inner rectangle, which ends at 48, yet still on the frame
    // that takes the pointer while idle, which starts at 42.
    input.drag(sceneAt(*roi, {45, 0}), sceneAt(*roi, {75, 10}));
    EXPECT_EQ(roi->pos(), QPointF(230, 110));
    EXPECT_EQ(roi->bodyRect(), QRectF(-50, -20, 100, 40));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(roi->isSelected()) << "a plain press selects";
}

TEST_F(AwesomeRectRoiTest, DraggingJustOutsideTheBorderTurnsTheItemAboutItsCentre)
{
    AwesomeRectRoi *roi = makeRoi(QPointF(0, 0));
    const QPointF centre = sceneAt(*roi, {0, 0});
    // A quarter turn clockwise on screen, from east of the body to south of it.
    input.press(centre + QPointF(55, 0));
    EXPECT_TRUE(roi->isRotating());
    const int steps = 9;
    for (int i = 1; i <= steps; ++i) {
        const double a = M_PI / 2 * i / steps;
        // Each step goes 10 degrees further along a circle of radius 55. The y axis points down,
        // so a growing angle runs clockwise on screen.
        input.move(centre + QPointF(55 * std::cos(a), 55 * std::sin(a)), Qt::LeftButton);
    }
    input.release(centre + QPointF(0, 55));
    // Moves land on whole pixels, and one pixel at a distance of 55 is about one degree, hence the
    // allowance of 1.5.
    EXPECT_NEAR(roi->rotation(), 90.0, 1.5);
    EXPECT_FALSE(roi->isRotating());
    EXPECT_EQ(roi->pos(), QPointF(0, 0));
    EXPECT_EQ(roi->bodyRect(), QRectF(-50, -20, 100, 40));
}

struct LockedDragCase
{
    const char *name;
    QPointF from; // item points
    QPointF to;
};

// Unlike a locked point, a locked rectangle does not report refused moves either. The cases press
// in each zone, so moving, resizing by edge or corner, and turning are all covered.
TEST_F(AwesomeRectRoiTest, ALockedRegionNeitherChangesNorSignals)
{
    const std::vector<LockedDragCase> cases = {
        {"move", {45, 0}, {90, 30}},
        {"edge", {50, 0}, {90, 0}},
        {"corner", {-50, -20}, {-90, -40}},
        {"rotate", {55, 0}, {0, 55}},
    };
    for (const LockedDragCase &c : cases) {
        SCOPED_TRACE(c.name);
        AwesomeRectRoi *roi = makeRoi(QPointF(0, 0));
        roi->setLocked(true);
        QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);
        QSignalSpy refused(roi, &AwesomeRoiBase::roiLockIng);
        input.drag(sceneAt(*roi, c.from), sceneAt(*roi, c.to));
        EXPECT_EQ(roi->pos(), QPointF(0, 0));
        EXPECT_EQ(roi->bodyRect(), QRectF(-50, -20, 100, 40));
        EXPECT_EQ(roi->rotation(), 0.0);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(refused.count(), 0);
        EXPECT_TRUE(roi->isSelected()) << "the press still selects";
        // The next case puts its region at the same place; a leftover one would overlap it and
        // could take the press. Deleting the item also removes it from its parent.
        delete roi;
    }
}

// The flag is the expected return value: true if the region already fits and nothing is changed.
struct LimitCase
{
    const char *name;
    QRectF limit;
    QSizeF size;
    QPointF pos;
    bool unchanged;
    QPointF expectedPos;
    QRectF expectedBody;
};

// Unlike the point, the whole body must fit, not just its centre. Over the right border, 280 + 50
// = 330 exceeds 300 by 30, so the centre moves back to 250 at full size. A side shrinks only when
// it is longer than the limit: a body 150 wide in a limit of 100 ends up 100 wide, and its height
// of 40 is kept. Touching the border counts as inside.
TEST_F(AwesomeRectRoiTest, ConstrainToLimitShiftsFirstThenShrinks)
{
    const std::vector<LimitCase> cases = {
        {"no limit", QRectF(), {100, 40}, {280, 100}, true, {280, 100}, {-50, -20, 100, 40}},
        {"inside", {0, 0, 300, 200}, {100, 40}, {100, 100}, true, {100, 100}, {-50, -20, 100, 40}},
        {"on the border", {0, 0, 300, 200}, {100, 40}, {50, 20}, true, {50, 20}, {-50, -20, 100, 40}},
        {"over the right", {0, 0, 300, 200}, {100, 40}, {280, 100}, false, {250, 100}, {-50, -20, 100, 40}},
        {"over the top left", {0, 0, 300, 200}, {100, 40}, {10, -5}, false, {50, 20}, {-50, -20, 100, 40}},
        {"wider than the limit", {0, 0, 100, 100}, {150, 40}, {50, 50}, false, {50, 50}, {-50, -20, 100, 40}},
        {"larger than the limit", {0, 0, 100, 100}, {150, 140}, {50, 50}, false, {50, 50}, {-50, -50, 100, 100}},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        AwesomeRectRoi *roi = makeRoi(c.pos, 0.0, c.size);
        roi->setLimitRect(c.limit); // runs the check once
        // Setting the limit may already have moved or shrunk the region, so position and body are
        // put back to make the explicit call face the original state.
        roi->setPos(c.pos);
        roi->setBodyRect(QRectF(QPointF(-c.size.width() / 2, -c.size.height() / 2), c.size));
        EXPECT_EQ(roi->constrainToLimit(), c.unchanged);
        EXPECT_EQ(roi->pos(), c.expectedPos);
        EXPECT_EQ(roi->bodyRect(), c.expectedBody);
        EXPECT_TRUE(roi->constrainToLimit()) << "a second check finds nothing to do";
        delete roi;
    }
}

TEST_F(AwesomeRectRoiTest, ADragPastTheLimitEndsAtTheLimitAndStillReports)
{
    AwesomeRectRoi *roi = makeRoi(QPointF(0, 0));
    roi->setLimitRect(QRectF(-200, -100, 400, 200));
    QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);
    input.drag(sceneAt(*roi, {45, 0}), sceneAt(*roi, {245, 0}));
    // The drag asks for x = 200, but the body reaches 50 further than its centre, so it stops at
    // 200 - 50 = 150.
    EXPECT_EQ(roi->pos(), QPointF(150, 0));
    EXPECT_EQ(changed.count(), 4);
}

struct CursorCase
{
    double rotation;
    QPointF at;
    Qt::CursorShape shape;
    const char *picture; // rotate cursor picture, or null
};

// The direction of the zone plus the rotation is rounded to the nearest multiple of 45 degrees.
// The right edge at 100 degrees falls to 90 and gets the vertical cursor. A corner counts as a
// diagonal whatever the body's proportions: the top-right one is at -45, and -45 + 100 = 55 falls
// to 45. The rotate pictures follow the same rule, with 315 - 90 = 225 above the body.
TEST_F(AwesomeRectRoiTest, CursorByZoneAndRotationSector)
{
    const std::vector<CursorCase> cases = {
        {0, {50, 0}, Qt::SizeHorCursor, nullptr},
        {0, {0, -20}, Qt::SizeVerCursor, nullptr},
        {0, {50, -20}, Qt::SizeBDiagCursor, nullptr},
        {0, {-50, -20}, Qt::SizeFDiagCursor, nullptr},
        {0, {50, 20}, Qt::SizeFDiagCursor, nullptr},
        {45, {50, 0}, Qt::SizeFDiagCursor, nullptr},
        {100, {50, 0}, Qt::SizeVerCursor, nullptr},
        {100, {50, -20}, Qt::SizeFDiagCursor, nullptr},
        {0, {0, 0}, Qt::SizeAllCursor, nullptr},
        {0, {55, 0}, Qt::BitmapCursor, ":/cursor_rotate_0.png"},
        {100, {55, 0}, Qt::BitmapCursor, ":/cursor_rotate_90.png"},
        {0, {-55, -25}, Qt::BitmapCursor, ":/cursor_rotate_225.png"},
        {0, {0, 25}, Qt::BitmapCursor, ":/cursor_rotate_90.png"},
        {315, {0, -25}, Qt::BitmapCursor, ":/cursor_rotate_225.png"},
        {-30, {55, 25}, Qt::BitmapCursor, ":/cursor_rotate_0.png"},
    };
    AwesomeRectRoi *roi = makeRoi(QPointF(0, 0));
    for (const CursorCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " at " << c.at.x() << ", " << c.at.y());
        roi->setRotation(c.rotation);
        // Neighbouring cases may expect the same shape, so the cursor is reset to one that no case
        // expects; otherwise a call that did nothing could pass.
        view.setCursor(Qt::WaitCursor);
        roi->updateCursor(c.at.x(), c.at.y());
        EXPECT_EQ(view.cursor().shape(), c.shape);
        if (c.picture) {
            // The shape is the same for every rotate cursor, so only the pixels tell which sector
            // was chosen.
            EXPECT_EQ(argb(view.cursor().pixmap()), argb(QPixmap(QString::fromLatin1(c.picture))));
        }
    }
}

TEST_F(AwesomeRectRoiTest, HoverShowsTheZoneCursorAndLeavingRestoresTheArrow)
{
    AwesomeRectRoi *roi = makeRoi(QPointF(0, 0));
    input.move(sceneAt(*roi, {50, 0}));
    EXPECT_TRUE(roi->isHovered());
    // Hovering raises the item, which puts it in front of siblings with a lower z value.
    EXPECT_EQ(roi->zValue(), 1.0);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeHorCursor);
    input.move(sceneAt(*roi, {0, 0}));
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor) << "hovered, the whole rectangle takes the pointer";
    // At y = 120 the pointer is well beyond the item, whose rectangle ends at 28, so the hover
    // ends.
    input.move(sceneAt(*roi, {0, 120}));
    EXPECT_FALSE(roi->isHovered());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
