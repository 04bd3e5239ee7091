/*
 * Checks a region with four free corners, first through its geometry functions and then through
 * simulated input on a picture. hitTest() turns a point into a kind, an action and a corner index,
 * cornerToSide() turns a corner hit into a side hit, and dragSide() applies a displacement to a
 * given start shape. The later tests run the same path with real events and look at the resulting
 * corners, signals, selection and cursor.
 */
#include "awesomeaffineroi.h"

#include "roitestscene.h"

#include <QSignalSpy>

#include <cmath>
#include <vector>

namespace {

using Corners = AwesomeAffineRoi::Corners;

// Corner order matters to the whole file: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
// The box is 100 wide and 40 high about the origin, so expected values can be read off directly.
const Corners kBox = {QPointF(-50, -20), QPointF(50, -20), QPointF(50, 20), QPointF(-50, 20)};

class AwesomeAffineRoiTest : public RoiTestScene
{
protected:
    AwesomeAffineRoi *makeRoi(const Corners &corners = kBox)
    {
        return new AwesomeAffineRoi(&style, corners, picture());
    }
};

// The tolerance absorbs the rounding of lengths and directions computed with square roots. The
// checks are non-fatal, so one run shows all the corners that differ.
void expectCorners(const Corners &actual, const Corners &expected)
{
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-9) << "corner " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-9) << "corner " << i;
    }
}

TEST_F(AwesomeAffineRoiTest, CornersBuildOutlineGrabPolygonsAndTransformOrigin)
{
    AwesomeAffineRoi *roi = makeRoi();
    EXPECT_EQ(roi->roiType(), AwesomeRoiBase::AffineRoi);
    EXPECT_EQ(roi->flags(), QGraphicsItem::GraphicsItemFlags());
    EXPECT_TRUE(roi->acceptHoverEvents());
    EXPECT_EQ(roi->pos(), QPointF(0, 0));
    // The polygons are closed: the first corner is repeated as the fifth point.
    EXPECT_EQ(roi->outline(), QPolygonF({{-50, -20}, {50, -20}, {50, 20}, {-50, 20}, {-50, -20}}));
    EXPECT_EQ(roi->polygon(), QPolygonF({{-52, -22}, {52, -22}, {52, 22}, {-52, 22}, {-52, -22}}));
    EXPECT_EQ(roi->innerPolygon(), QPolygonF({{-48, -18}, {48, -18}, {48, 18}, {-48, 18}, {-48, -18}}));
    // This is the mean of the five points of the closed inner polygon, not the centre of the box.
    // The first corner counts twice, so x is -48 / 5 = -9.6 and y is -18 / 5 = -3.6.
    EXPECT_NEAR(roi->transformOriginPoint().x(), -9.6, 1e-12);
    EXPECT_NEAR(roi->transformOriginPoint().y(), -3.6, 1e-12);
    EXPECT_EQ(roi->keyPoints(), (QList<QPointF>{{-50, -20}, {50, -20}, {50, 20}, {-50, 20}}));
    EXPECT_EQ(roi->roiRect(), roi->boundingRect());
    EXPECT_TRUE(roi->constrainToLimit()) << "no limit is enforced for this shape";

    // The region reads the shared style when its geometry is updated, hence the explicit call. The
    // grab margin becomes a quarter of the handle size: 40 / 4 = 10 on each side of the 100 x 40
    // box.
    style.handleSize = 40;
    roi->updateGeometry();
    EXPECT_EQ(roi->polygon().boundingRect(), QRectF(-60, -30, 120, 60));
}

TEST_F(AwesomeAffineRoiTest, PaintsTheOutlineAndCornerPointsWhileActive)
{
    const QColor normal(255, 255, 0);
    AwesomeAffineRoi *roi = makeRoi();
    roi->setColor(normal);
    QImage picture = shown();
    // The sample points are the middle of the top side, a spot on the right side away from corner
    // and middle, and the centre, which must stay unfilled.
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {0, -20}), normal));
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {50, 10}), normal));
    EXPECT_FALSE(showsNear(picture, sceneAt(*roi, {0, 0}), normal));

    roi->setHovered(true);
    picture = shown();
    // This yellow already has full brightness, so lighter() lowers its saturation instead. The
    // outline turns pale yellow, and the points, lightened twice, come out nearly white.
    const QColor hovered = normal.lighter(150);
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {50, 10}), hovered));
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {-50, -20}), hovered.lighter(150))) << "corner point";
    EXPECT_TRUE(showsNear(picture, sceneAt(*roi, {0, 20}), hovered.lighter(150))) << "mid-side point";
}

struct HitCase
{
    QPointF at;
    AffineRoiHit hit;
};

TEST_F(AwesomeAffineRoiTest, HitTestFindsNothingInsideThenCornersThenSides)
{
    AwesomeAffineRoi *roi = makeRoi();
    // Hits read as kind, action, index. Kind 0 is a miss with index -1, kind 1 a corner with
    // action 5, kind 2 a side with action 1 top, 2 bottom, 3 left or 4 right. A side's index is
    // its leading corner: 0 for top and left, 1 for right, 3 for bottom. The inner polygon wins
    // over the corners: (47, 17) is just 3 from corner 2 on each axis but inside, so it misses,
    // while (-43, 27) is 7 away and outside and still hits corner 3.
    const std::vector<HitCase> cases = {
        {{0, 0}, {0, 0, -1}},        {{47, 17}, {0, 0, -1}},     {{-50, -20}, {1, 5, 0}},
        {{55, -25}, {1, 5, 1}},      {{50, 20}, {1, 5, 2}},      {{-43, 27}, {1, 5, 3}},
        {{-49, 0}, {2, 3, 0}},       {{51, 5}, {2, 4, 1}},       {{0, -21}, {2, 1, 0}},
        {{0, 19}, {2, 2, 3}},        {{0, 30}, {0, 0, -1}},      {{100, 100}, {0, 0, -1}},
    };
    for (const HitCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x() << ", " << c.at.y());
        const AffineRoiHit hit = roi->hitTest(c.at.x(), c.at.y());
        EXPECT_EQ(hit.kind, c.hit.kind);
        EXPECT_EQ(hit.action, c.hit.action);
        EXPECT_EQ(hit.index, c.hit.index);
    }
}

TEST_F(AwesomeAffineRoiTest, CornerToSidePicksTheSideOfTheDominantDirection)
{
    // Indexed by corner: the side that a mostly horizontal drag of that corner changes, and below
    // it the one for a mostly vertical drag.
    const int horizontal[4] = {AffineRoiHit::ActionTop, AffineRoiHit::ActionTop, AffineRoiHit::ActionBottom,
                               AffineRoiHit::ActionBottom};
    const int vertical[4] = {AffineRoiHit::ActionLeft, AffineRoiHit::ActionRight, AffineRoiHit::ActionRight,
                             AffineRoiHit::ActionLeft};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "corner " << i);
        const AffineRoiHit corner{AffineRoiHit::KindCorner, AffineRoiHit::ActionCorner, i};
        // The kind stays 1 after the conversion. That is how dragSide() tells growing a side from
        // a corner apart from sliding the whole side, which has kind 2.
        EXPECT_EQ(AwesomeAffineRoi::cornerToSide(corner, false), (AffineRoiHit{1, horizontal[i], i}));
        EXPECT_EQ(AwesomeAffineRoi::cornerToSide(corner, true), (AffineRoiHit{1, vertical[i], i}));
    }
}

struct DragStepCase
{
    const char *name;
    Corners start;
    QPointF delta;
    AffineRoiHit hit;
    Corners result;
};

TEST_F(AwesomeAffineRoiTest, DragSideSlidesSidesAndGrowsOrShrinksThemAboutTheirMiddle)
{
    // The top side runs from (-50, -20) to (50, -40), so its length is sqrt(100 * 100 + 20 * 20) =
    // sqrt(10400).
    const Corners sheared = {QPointF(-50, -20), QPointF(50, -40), QPointF(50, 20), QPointF(-50, 20)};
    // Corners 0 and 1 coincide, which gives a top side of length 0.
    const Corners flat = {QPointF(-50, -20), QPointF(-50, -20), QPointF(50, 20), QPointF(-50, 20)};
    // Top and bottom use only the x displacement, left and right only y. A slide moves both ends
    // alike; a corner drag moves them in opposite directions, so 10 outwards turns length 100 into
    // 120. Shrinking by 60 at both ends would give 100 - 120 = -20 and is held at 2, from -1 to 1
    // about the middle. On the tilted side the displacement of about 10.2 along the direction
    // (100, -20) gives a step of (10, -2).
    const std::vector<DragStepCase> cases = {
        {"top side right by 10", kBox, {10, 3}, {2, 1, 0},
         {QPointF(-40, -20), QPointF(60, -20), QPointF(50, 20), QPointF(-50, 20)}},
        {"bottom side left by 5", kBox, {-5, 0}, {2, 2, 3},
         {QPointF(-50, -20), QPointF(50, -20), QPointF(45, 20), QPointF(-55, 20)}},
        {"left side down by 5", kBox, {7, 5}, {2, 3, 0},
         {QPointF(-50, -15), QPointF(50, -20), QPointF(50, 20), QPointF(-50, 25)}},
        {"right side up by 4", kBox, {0, -4}, {2, 4, 1},
         {QPointF(-50, -20), QPointF(50, -24), QPointF(50, 16), QPointF(-50, 20)}},
        {"corner 1 right by 10 grows the top side", kBox, {10, 0}, {1, 1, 1},
         {QPointF(-60, -20), QPointF(60, -20), QPointF(50, 20), QPointF(-50, 20)}},
        {"corner 2 down by 10 grows the right side", kBox, {0, 10}, {1, 4, 2},
         {QPointF(-50, -20), QPointF(50, -30), QPointF(50, 30), QPointF(-50, 20)}},
        {"corner 0 right by 60 stops at length 2", kBox, {60, 0}, {1, 1, 0},
         {QPointF(-1, -20), QPointF(1, -20), QPointF(50, 20), QPointF(-50, 20)}},
        {"corner 3 up by 60 stops at length 2", kBox, {0, -60}, {1, 3, 3},
         {QPointF(-50, -1), QPointF(50, -20), QPointF(50, 20), QPointF(-50, 1)}},
        {"a side drag has no bound", kBox, {120, 0}, {2, 1, 0},
         {QPointF(70, -20), QPointF(170, -20), QPointF(50, 20), QPointF(-50, 20)}},
        // The step is the raw x displacement laid along the tilted side.
        {"tilted top side", sheared, {10 * std::sqrt(10400.0) / 100, 0}, {2, 1, 0},
         {QPointF(-40, -22), QPointF(60, -42), QPointF(50, 20), QPointF(-50, 20)}},
        // A side of no length has no direction: it moves along the axis, never into NaN.
        {"top side of no length", flat, {10, 0}, {2, 1, 0},
         {QPointF(-40, -20), QPointF(-40, -20), QPointF(50, 20), QPointF(-50, 20)}},
        {"corner of a side of no length", flat, {10, 0}, {1, 1, 1},
         {QPointF(-60, -20), QPointF(-40, -20), QPointF(50, 20), QPointF(-50, 20)}},
        {"shrinking a side of no length", flat, {-10, 0}, {1, 1, 1}, flat},
    };
    AwesomeAffineRoi *roi = makeRoi();
    for (const DragStepCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The start shape is an argument, so the cases do not build on each other although they
        // share one region.
        roi->dragSide(c.start, c.delta.x(), c.delta.y(), c.hit);
        expectCorners(roi->corners(), c.result);
        // The grab polygon is derived from the corners, so a side without direction could put NaN
        // there even where the corners are right.
        for (const QPointF &p : roi->polygon())
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
}

TEST_F(AwesomeAffineRoiTest, AHitWithoutAValidCornerChangesNothing)
{
    AwesomeAffineRoi *roi = makeRoi();
    roi->dragSide(kBox, 10, 10, AffineRoiHit{2, 1, 3}); // top side led by corner 3: no partner
    // Corner index 7 lies outside 0 to 3, and the action is still the corner's own, not a side's.
    roi->dragSide(kBox, 10, 10, AffineRoiHit{1, 5, 7});
    expectCorners(roi->corners(), kBox);
}

TEST_F(AwesomeAffineRoiTest, DraggingACornerReshapesFromThePressShapeAndReports)
{
    AwesomeAffineRoi *roi = makeRoi();
    QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);
    // Grabbed just outside corner 1, dragged mostly right: the top side grows about its middle
    // until the corner is level with the pointer.
    input.drag(sceneAt(*roi, {51, -21}), sceneAt(*roi, {61, -19}));
    // The displacement counts from the corner and not from the grabbed point: 61 - 50 = 11, so the
    // top side grows by 11 at both ends, although the pointer travelled 10. The small vertical
    // part is dropped.
    expectCorners(roi->corners(), {QPointF(-61, -20), QPointF(61, -20), QPointF(50, 20), QPointF(-50, 20)});
    // Depends on the number of steps drag() takes when none is given.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_FALSE(roi->currentHit().isActive()) << "the release ends the drag";
    EXPECT_TRUE(roi->isSelected());
}

TEST_F(AwesomeAffineRoiTest, SideDragsAddUpStepByStep)
{
    AwesomeAffineRoi *roi = makeRoi();
    // Six steps of 5 to the right must add up to 30. The downward part of the drag has no effect
    // on the bottom side.
    input.drag(sceneAt(*roi, {0, 19}), sceneAt(*roi, {30, 40}), Qt::LeftButton, Qt::NoModifier, 6);
    expectCorners(roi->corners(), {QPointF(-50, -20), QPointF(50, -20), QPointF(80, 20), QPointF(-20, 20)});
}

TEST_F(AwesomeAffineRoiTest, ALockedFourCornerRegionStillDeforms)
{
    AwesomeAffineRoi *roi = makeRoi();
    // Locking does not hold this kind of region: the top side follows the drag and no refusal is
    // signalled.
    roi->setLocked(true);
    QSignalSpy refused(roi, &AwesomeRoiBase::roiLockIng);
    input.drag(sceneAt(*roi, {0, -21}), sceneAt(*roi, {10, -21}));
    expectCorners(roi->corners(), {QPointF(-40, -20), QPointF(60, -20), QPointF(50, 20), QPointF(-50, 20)});
    EXPECT_EQ(refused.count(), 0);
}

TEST_F(AwesomeAffineRoiTest, APressInsideLeavesTheDragToThePicture)
{
    AwesomeAffineRoi *roi = makeRoi();
    QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);
    const QPointF pictureBefore = picture()->pos();
    // The press hits no handle, so the picture takes the drag. The corners are in the region's own
    // coordinates and stay the same while it moves along.
    input.drag(sceneAt(*roi, {0, 0}), sceneAt(*roi, {30, 20}));
    expectCorners(roi->corners(), kBox);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(picture()->pos(), pictureBefore + QPointF(30, 20)) << "the picture pans, the region with it";
    EXPECT_TRUE(roi->isSelected()) << "the press still selects";
}

TEST_F(AwesomeAffineRoiTest, HoverOverAHandleShowsThePointingHand)
{
    AwesomeAffineRoi *roi = makeRoi();
    // The three moves go from the left side's grab band to the inside, where no handle is hit, and
    // then well below the region, where the hover ends.
    input.move(sceneAt(*roi, {-49, 0}));
    EXPECT_TRUE(roi->isHovered());
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    input.move(sceneAt(*roi, {0, 0}));
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    input.move(sceneAt(*roi, {0, 150}));
    EXPECT_FALSE(roi->isHovered());
}

} // namespace
