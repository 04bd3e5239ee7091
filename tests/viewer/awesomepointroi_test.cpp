/*
 * Exercises a circular point region placed on a picture in a test scene: its geometry, painting,
 * dragging, limit and cursor. Tests create the item through makeRoi() as a child of the picture,
 * then either call its setters directly or play pointer input through the view. Points given to
 * sceneAt() are in item coordinates, so pointer targets follow the item's place on the picture.
 * Signal spies are attached after the setup calls, so their counts cover only the interaction.
 */
#include "awesomepointroi.h"

#include "roitestscene.h"

#include <QSignalSpy>

#include <limits>

namespace {

class AwesomePointRoiTest : public RoiTestScene
{
protected:
    // The picture item becomes the parent and so owns the region, which is why no test here
    // deletes one. The style is passed by address, so a later change to the fixture's style
    // reaches the item too.
    AwesomePointRoi *makeRoi(QPointF pos = QPointF(0, 0), double radius = 10.0)
    {
        auto *roi = new AwesomePointRoi(&style, radius, picture());
        roi->setPos(pos);
        return roi;
    }
};

TEST_F(AwesomePointRoiTest, CircleAroundTheOriginAndABoundingRectangleThatFollowsTheOutline)
{
    AwesomePointRoi *roi = makeRoi();
    EXPECT_EQ(roi->roiType(), AwesomeRoiBase::PointRoi);
    EXPECT_EQ(roi->flags(), QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(roi->acceptHoverEvents());
    EXPECT_EQ(roi->rect(), QRectF(-10, -10, 20, 20));
    EXPECT_EQ(roi->keyPoints(), QList<QPointF>{QPointF(0, 0)});
    EXPECT_EQ(roi->transformOriginPoint(), QPointF(0, 0));

    EXPECT_DOUBLE_EQ(roi->outlineWidth(), 1.0);
    // Sideways the rectangle reaches radius plus outline width, 10 + 1 = 11; up and down it
    // reaches two radii plus the outline width, 20 + 1 = 21.
    EXPECT_EQ(roi->boundingRect(), QRectF(-11, -21, 22, 42));
    EXPECT_EQ(roi->roiRect(), roi->boundingRect());
    roi->setHovered(true);
    EXPECT_DOUBLE_EQ(roi->outlineWidth(), 1.5);
    EXPECT_EQ(roi->boundingRect(), QRectF(-11.5, -21.5, 23, 43));

    roi->setRadius(4);
    EXPECT_EQ(roi->rect(), QRectF(-4, -4, 8, 8));
    // The handle size affects the outline but leaves the radius at 4. The item is still hovered
    // here, and the side at 8.5 = 4 + 4.5 implies an outline width of 4.5; vertically that gives 8
    // + 4.5 = 12.5.
    style.handleSize = 48;
    roi->updateGeometry();
    EXPECT_EQ(roi->rect(), QRectF(-4, -4, 8, 8));
    EXPECT_EQ(roi->boundingRect(), QRectF(-8.5, -12.5, 17, 25));
}

TEST_F(AwesomePointRoiTest, AnAngleTurnsThePointAndShowsTheCross)
{
    AwesomePointRoi *plain = makeRoi();
    EXPECT_FALSE(plain->isCrossShown());
    AwesomePointRoi *turned = makeRoi();
    // Zero counts as an angle: setting it is enough to show the cross, although the item does not
    // turn.
    turned->setAngle(0.0);
    EXPECT_TRUE(turned->isCrossShown());
    turned->setAngle(30.0);
    EXPECT_EQ(turned->rotation(), 30.0);
}

TEST_F(AwesomePointRoiTest, PaintsTheCircleAndTheCrossOnlyWithAnAngle)
{
    const QColor green(0, 255, 0);
    AwesomePointRoi *plain = makeRoi(QPointF(-100, 0));
    AwesomePointRoi *turned = makeRoi(QPointF(100, 0));
    for (AwesomePointRoi *roi : {plain, turned}) {
        roi->setColor(green);
        roi->setShowLabel(true);
        roi->setName(QStringLiteral("P1"));
    }
    turned->setAngle(0.0);
    const QImage picture = shown();
    EXPECT_TRUE(showsNear(picture, sceneAt(*plain, {10, 0}), green));
    EXPECT_TRUE(showsNear(picture, sceneAt(*turned, {-10, 0}), green));
    // The cross is drawn half as wide as the circle, so it shows as a blend with the picture.
    EXPECT_FALSE(showsNear(picture, sceneAt(*plain, {0, -5}), pictureColour(), 1, true)) << "no cross without an angle";
    // Both points lie halfway out on an arm of the cross, so something other than the picture
    // colour must show there.
    EXPECT_TRUE(showsNear(picture, sceneAt(*turned, {0, -5}), pictureColour(), 1, true));
    EXPECT_TRUE(showsNear(picture, sceneAt(*turned, {-5, 0}), pictureColour(), 1, true));
}

TEST_F(AwesomePointRoiTest, TheLabelStartsAtTheCentreInsideTheBoundingRectangle)
{
    AwesomePointRoi *roi = makeRoi();
    roi->setShowLabel(true);
    // Switching the label on is not enough: without a name its rectangle stays empty.
    EXPECT_TRUE(roi->labelRect().isEmpty());
    roi->setName(QStringLiteral("P1"));
    const QRectF label = roi->labelRect();
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(label.topLeft(), QPointF(0, 0));
    EXPECT_TRUE(roi->boundingRect().contains(label));
}

TEST_F(AwesomePointRoiTest, DraggingMovesThePointAndReportsEachStep)
{
    AwesomePointRoi *roi = makeRoi(QPointF(-100, -50));
    QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);
    // The press is (2, 3) off the centre and that offset is kept, so the point moves by (40, 30)
    // and does not jump to the pointer.
    input.drag(sceneAt(*roi, {2, 3}), sceneAt(*roi, {42, 33}));
    EXPECT_EQ(roi->pos(), QPointF(-60, -20));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(roi->isSelected());
}

TEST_F(AwesomePointRoiTest, ALockedPointStaysAndReportsEveryMoveOfTheDrag)
{
    AwesomePointRoi *roi = makeRoi(QPointF(-100, -50));
    roi->setLocked(true);
    QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);
    QSignalSpy refused(roi, &AwesomeRoiBase::roiLockIng);
    QSignalSpy picks(roi, &AwesomeRoiBase::toggledPick);
    input.drag(sceneAt(*roi, {0, 0}), sceneAt(*roi, {50, 0}), Qt::LeftButton, Qt::NoModifier, 5);
    // The last argument of the drag sets the number of move steps, and each step on a locked point
    // is refused once.
    EXPECT_EQ(refused.count(), 5);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(roi->pos(), QPointF(-100, -50));
    ASSERT_EQ(roi->keyPoints().size(), 1);
    EXPECT_EQ(roi->mapToParent(roi->keyPoints().first()), QPointF(-100, -50));
    EXPECT_EQ(picks.count(), 1) << "the press still selects";
}

TEST_F(AwesomePointRoiTest, ADragPastTheLimitStopsAtItsBorder)
{
    AwesomePointRoi *roi = makeRoi(QPointF(50, 50));
    roi->setLimitRect(QRectF(0, 0, 100, 100));
    EXPECT_EQ(roi->pos(), QPointF(50, 50));
    QSignalSpy changed(roi, &AwesomeRoiBase::roiChanged);
    input.drag(sceneAt(*roi, {0, 0}), sceneAt(*roi, {70, 0}));
    // The pointer asks for x = 50 + 70 = 120 and the limit cuts it to 100. The limit holds the
    // centre, not the outline: a circle of radius 10 here still reaches x = 110.
    EXPECT_EQ(roi->pos(), QPointF(100, 50));
    EXPECT_EQ(changed.count(), 4) << "a step cut at the border still reports";

    roi->setPos(120, 50);
    // False means the position had to be corrected; the second call finds it on the border, which
    // counts as inside, and returns true.
    EXPECT_FALSE(roi->constrainToLimit());
    EXPECT_EQ(roi->pos(), QPointF(100, 50));
    EXPECT_TRUE(roi->constrainToLimit());

    roi->setLimitRect(QRectF());
    roi->setPos(500, 500);
    EXPECT_TRUE(roi->constrainToLimit()) << "no limit";
    EXPECT_EQ(roi->pos(), QPointF(500, 500));
}

TEST_F(AwesomePointRoiTest, APressOutsideTheCircleDoesNotReachThePoint)
{
    // With a radius of 20, the press at (18, 18) is about 25.5 from the centre, so it misses the
    // circle although both coordinates are below 20.
    AwesomePointRoi *roi = makeRoi(QPointF(0, 0), 20.0);
    QSignalSpy picks(roi, &AwesomeRoiBase::toggledPick);
    const QPointF pictureBefore = picture()->pos();
    // Inside the square around the circle, outside the circle.
    input.drag(sceneAt(*roi, {18, 18}), sceneAt(*roi, {38, 28}));
    EXPECT_EQ(picks.count(), 0);
    EXPECT_EQ(roi->pos(), QPointF(0, 0));
    EXPECT_EQ(picture()->pos(), pictureBefore + QPointF(20, 10)) << "the picture took the drag";
}

TEST_F(AwesomePointRoiTest, HoverShowsTheMoveCursorWhileMovable)
{
    AwesomePointRoi *roi = makeRoi(QPointF(0, 0));
    input.move(sceneAt(*roi, {1, 1}));
    EXPECT_TRUE(roi->isHovered());
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);
    input.move(sceneAt(*roi, {0, 60}));
    EXPECT_FALSE(roi->isHovered());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    roi->setFlags(QGraphicsItem::GraphicsItemFlags());
    // The wait cursor serves as a marker: updateCursor() sets neither the move cursor nor the
    // arrow if it survives.
    view.setCursor(Qt::WaitCursor);
    roi->updateCursor(0, 0);
    EXPECT_EQ(view.cursor().shape(), Qt::WaitCursor) << "a point that cannot move leaves the cursor";
}

} // namespace
