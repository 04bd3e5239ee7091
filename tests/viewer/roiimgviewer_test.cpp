/*
 * Drives RoiImgViewer with simulated mouse, wheel and key input and checks that its accounts of
 * the drawn regions agree: the items in the scene, the roiItems() lists keyed by item type, the
 * roiNodes() records and the emitted signals. A rectangle gets a record, while a line is only
 * listed. The fixture shows a picture and offers shortcuts for filing and selecting items. Draw
 * type and selection decide what a press does, so the order in which a test sets them matters.
 */
#include "roiimgviewer.h"

#include "widgettestkit.h"

#include <QDateTime>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMetaType>
#include <QRegularExpression>
#include <QSignalSpy>

#include <ostream>
#include <vector>

namespace {

constexpr int kRectType = QGraphicsRectItem::Type;
constexpr int kLineType = QGraphicsLineItem::Type;

// A 400 x 300 picture shown at scale 1: scene coordinates are picture coordinates.
class RoiImgViewerTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // After a fatal failure in SetUp GoogleTest skips the test body, so the tests can use the
        // shown view and its picture without checking them again.
        ASSERT_TRUE(showWidget(view));
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_NE(view.setImg(picture), nullptr);
        view.setImgName("hub-42");
    }

    // Asks the scene instead of the viewer's own lists, so comparing the two reveals an item
    // missing from either. The scene returns items by stacking order, not filing order, so
    // positions mean little when there are several.
    QList<QGraphicsItem *> itemsOfType(int type) const
    {
        QList<QGraphicsItem *> found;
        for (QGraphicsItem *item : view.scene()->items()) {
            if (item->type() == type)
                found << item;
        }
        return found;
    }

    // Files a rectangle without the mouse and leaves the view in draw type none.
    QGraphicsRectItem *fileRect(const QRectF &rect)
    {
        // drawRect leaves the draw type at rectangle, and a later press on empty scene would then
        // start a drawing; hence the reset. The last() below relies on a new rectangle being
        // appended to the list of its type.
        view.drawRect(rect, QStringLiteral("r"));
        view.setDrawType(RoiImgViewer::DrawTypeNone);
        return qgraphicsitem_cast<QGraphicsRectItem *>(view.roiItems().value(kRectType).last());
    }

    // Selects an item by clicking on it.
    void select(QGraphicsItem *item, QPointF at)
    {
        input.click(at);
        // A fatal assertion returns from this helper alone; the calling test carries on even if
        // the click selected nothing.
        ASSERT_TRUE(item->isSelected());
    }

    RoiImgViewer view;
    ViewInput input{view};
};

TEST_F(RoiImgViewerTest, InTheInitialStateAClickOrDragDrawsNothingAndThePictureStays)
{
    QSignalSpy added(&view, &RoiImgViewer::roiAdded);
    QSignalSpy changed(&view, &RoiImgViewer::roiChanged);
    const QPointF picturePos = view.pixmapItem()->pos();
    // Without flags the picture is neither movable nor selectable, so the drag below cannot take
    // it along.
    EXPECT_EQ(view.pixmapItem()->flags(), QGraphicsItem::GraphicsItemFlags());

    input.click(QPointF(50, 50));
    input.drag(QPointF(100, 100), QPointF(180, 160));

    EXPECT_EQ(view.scene()->items().size(), 1) << "only the picture";
    EXPECT_EQ(view.pixmapItem()->pos(), picturePos);
    EXPECT_TRUE(view.roiItems().isEmpty());
    EXPECT_TRUE(view.roiNodes().empty());
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(RoiImgViewerTest, DrawingARectangleFilesItWithOneRecord)
{
    // The fixed scale goes into the record but not into the geometry: the rectangle keeps the
    // scene coordinates of the drag, 110 - 10 = 100 wide and 80 - 20 = 60 high.
    view.setFixedScale(0.75);
    view.setDrawType(RoiImgViewer::DrawTypeRect);
    QSignalSpy added(&view, &RoiImgViewer::roiAdded);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    input.drag(QPointF(10, 20), QPointF(110, 80));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QList<QGraphicsItem *> rects = itemsOfType(kRectType);
    ASSERT_EQ(rects.size(), 1);
    auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(rects.first());
    EXPECT_EQ(rect->rect(), QRectF(10, 20, 100, 60));
    EXPECT_EQ(rect->pen().color(), QColor(Qt::yellow));
    EXPECT_EQ(rect->pen().width(), 5);
    EXPECT_EQ(view.roiItems().value(kRectType), rects);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).value<QGraphicsItem *>(), rect);

    ASSERT_EQ(view.roiNodes().size(), 1u);
    const HX_ROI_NODE &node = view.roiNodes().front();
    EXPECT_EQ(node.item, rect);
    EXPECT_TRUE(node.valid);
    EXPECT_DOUBLE_EQ(node.scale, 0.75);
    EXPECT_EQ(node.imageName, "hub-42");
    // The id is the creation time in milliseconds since the epoch, in lower-case hex. Eleven
    // digits suit present-day times: about 1.7e12 lies between 16^10 (1.1e12) and 16^11 (1.76e13).
    // The clock readings around the drag bracket the parsed value.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{11}$").match(node.id).hasMatch()) << node.id.toStdString();
    bool parsed = false;
    const qint64 created = node.id.toLongLong(&parsed, 16);
    EXPECT_TRUE(parsed);
    EXPECT_GE(created, before);
    EXPECT_LE(created, after);
}

TEST_F(RoiImgViewerTest, DrawingALineFilesItUnderItsTypeWithoutARecord)
{
    view.setDrawType(RoiImgViewer::DrawTypeLine);
    QSignalSpy added(&view, &RoiImgViewer::roiAdded);
    input.drag(QPointF(30, 40), QPointF(130, 90));

    const QList<QGraphicsItem *> lines = view.roiItems().value(kLineType);
    ASSERT_EQ(lines.size(), 1);
    auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(lines.first());
    EXPECT_EQ(line->line(), QLineF(30, 40, 130, 90));
    EXPECT_EQ(line->pen().color(), QColor(Qt::yellow));
    EXPECT_TRUE(view.roiNodes().empty());
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).value<QGraphicsItem *>(), line);
}

TEST_F(RoiImgViewerTest, WithASelectionAPressOnEmptySceneOnlyClearsIt)
{
    QGraphicsRectItem *rect = fileRect(QRectF(100, 80, 150, 100));
    view.setDrawType(RoiImgViewer::DrawTypeRect);
    select(rect, QPointF(175, 130));
    QSignalSpy added(&view, &RoiImgViewer::roiAdded);

    // The selection uses up this press, so nothing is drawn although the draw type is rectangle.
    // The same drag repeated without a selection files a second rectangle.
    input.drag(QPointF(20, 20), QPointF(60, 50));
    EXPECT_FALSE(rect->isSelected());
    EXPECT_EQ(view.roiItems().value(kRectType).size(), 1);
    EXPECT_EQ(added.count(), 0);

    input.drag(QPointF(20, 20), QPointF(60, 50));
    EXPECT_EQ(view.roiItems().value(kRectType).size(), 2) << "the next press on empty scene draws";
    EXPECT_EQ(added.count(), 1);
}

// One press and drag on a selected rectangle. A resize changes rect() and leaves pos() at the
// origin; a move changes pos() and leaves rect() alone, so the expected pair also tells which of
// the two must happen.
struct EdgePressCase
{
    const char *description;
    QPointF press;         // on the rectangle (100, 80, 150 x 100)
    QPointF moveBy;        // then moved with the left button held
    QRectF expectedRect;   // in item coordinates
    QPointF expectedPos;   // item position
};

void PrintTo(const EdgePressCase &c, std::ostream *os) { *os << c.description; }

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class RoiImgViewerEdges : public RoiImgViewerTest, public ::testing::WithParamInterface<EdgePressCase>
{
};

TEST_P(RoiImgViewerEdges, APressWithinTheToleranceResizesElseTheRectangleMoves)
{
    const EdgePressCase &c = GetParam();
    QGraphicsRectItem *rect = fileRect(QRectF(100, 80, 150, 100));
    select(rect, QPointF(175, 130));
    QSignalSpy changed(&view, &RoiImgViewer::roiChanged);

    input.press(c.press);
    // Grabbing an edge takes ItemIsMovable away for the length of the drag. This has to be read
    // between press and release, because the release restores the flag.
    const bool resizing = !(rect->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_EQ(resizing, c.expectedPos == QPointF(0, 0));
    input.move(c.press + c.moveBy, Qt::LeftButton);
    input.release(c.press + c.moveBy);

    EXPECT_EQ(rect->rect(), c.expectedRect);
    EXPECT_EQ(rect->pos(), c.expectedPos);
    EXPECT_TRUE(rect->flags() & QGraphicsItem::ItemIsMovable) << "the release makes it movable again";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QGraphicsItem *>(), rect);
}

// A grabbed edge goes to the pointer itself: pressed at 109.9 and moved by -20, the left edge
// lands on 89.9, and the width becomes 250 - 89.9 = 160.1. The other edges stay, so the corner
// case ignores the vertical movement. A right edge taken past the left one is not normalised: 248
// - 178 = 70 gives the width 70 - 100 = -30.
INSTANTIATE_TEST_SUITE_P(
    Edges, RoiImgViewerEdges,
    ::testing::Values(
        EdgePressCase{"9.9 inside the left edge grabs it", {109.9, 130}, {-20, 0},
                      QRectF(89.9, 80, 160.1, 100), {0, 0}},
        EdgePressCase{"10.0 inside the left edge moves the rectangle", {110, 130}, {-20, 0},
                      QRectF(100, 80, 150, 100), {-20, 0}},
        EdgePressCase{"9.9 outside the left edge grabs it", {90.1, 130}, {30, 0},
                      QRectF(120.1, 80, 129.9, 100), {0, 0}},
        EdgePressCase{"near the top-left corner the left edge wins", {103, 83}, {-10, -10},
                      QRectF(93, 80, 157, 100), {0, 0}},
        EdgePressCase{"the bottom edge", {175, 176}, {0, 24}, QRectF(100, 80, 150, 120), {0, 0}},
        EdgePressCase{"the right edge dragged past the left one", {248, 130}, {-178, 0},
                      QRectF(100, 80, -30, 100), {0, 0}}));

TEST_F(RoiImgViewerTest, TheCursorShowsWhichEdgeAHoverWouldGrab)
{
    QGraphicsRectItem *rect = fileRect(QRectF(100, 80, 150, 100));
    select(rect, QPointF(175, 130));
    struct Case { QPointF at; Qt::CursorShape shape; };
    // The rectangle spans 100 to 250 across and 80 to 180 down, so the first four points lie
    // within 10 of one edge. The arrow cases come last and so also show that a resize cursor is
    // taken back.
    const std::vector<Case> cases = {
        {{104, 130}, Qt::SizeHorCursor}, {{246, 130}, Qt::SizeHorCursor},
        {{175, 84}, Qt::SizeVerCursor}, {{175, 178}, Qt::SizeVerCursor},
        {{175, 130}, Qt::ArrowCursor}, {{300, 250}, Qt::ArrowCursor}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shape);
        input.move(c.at);
        EXPECT_EQ(view.viewport()->cursor().shape(), c.shape);
    }
}

TEST(RoiImgViewerHitTest, EdgeCodesAroundARectangle)
{
    const QRectF rect(100, 80, 150, 100);
    struct Case { const char *description; QPointF point; int edge; };
    // The distance must be strictly below the tolerance of 10, while the inflated rectangle
    // includes its border. So (90, 85) is inside but exactly 10 from the left, which leaves the
    // top, 5 away. Where two edges qualify, left is found before top and right before bottom.
    const std::vector<Case> cases = {
        {"9.9 from the left", {109.9, 130}, RoiImgViewer::EdgeLeft},
        {"10.0 from the left", {110, 130}, RoiImgViewer::EdgeNone},
        {"right", {255, 130}, RoiImgViewer::EdgeRight},
        {"top", {175, 71}, RoiImgViewer::EdgeTop},
        {"bottom", {175, 189.9}, RoiImgViewer::EdgeBottom},
        {"corner: left before top", {103, 83}, RoiImgViewer::EdgeLeft},
        {"corner: right before bottom", {247, 177}, RoiImgViewer::EdgeRight},
        {"outside the inflated rectangle", {89.9, 130}, RoiImgViewer::EdgeNone},
        {"on the inflated border counts as inside", {90, 85}, RoiImgViewer::EdgeTop},
        {"interior", {175, 130}, RoiImgViewer::EdgeNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(RoiImgViewer::hitTestRectEdge(rect, c.point, 10.0), c.edge);
    }
    EXPECT_EQ(RoiImgViewer::inflatedRect(rect, 10.0), QRectF(90, 70, 170, 120));
    // For a line the result is no edge, even with the point exactly on one of its ends.
    EXPECT_EQ(RoiImgViewer::hitTestLineEdge(QLineF(0, 0, 10, 10), QPointF(0, 0), 10.0),
              RoiImgViewer::EdgeNone);
}

TEST_F(RoiImgViewerTest, DeleteRemovesTheSelectedRectangleFromSceneMapAndRecords)
{
    QGraphicsRectItem *doomed = fileRect(QRectF(20, 20, 80, 60));
    QGraphicsRectItem *kept = fileRect(QRectF(200, 150, 80, 60));
    QSignalSpy selection(&view, &RoiImgViewer::roiSelectionChanged);
    select(doomed, QPointF(60, 50));
    ASSERT_EQ(selection.count(), 1);
    // This points at the viewer's own record, not at a copy. The Delete key removes that record,
    // so the pointer must not be followed afterwards.
    HX_ROI_NODE *selected = selection.at(0).at(0).value<HX_ROI_NODE *>();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->item, doomed);
    EXPECT_EQ(view.selectedRoiNode(), selected);

    input.keyClick(Qt::Key_Delete);

    EXPECT_EQ(itemsOfType(kRectType), QList<QGraphicsItem *>{kept});
    EXPECT_EQ(view.roiItems().value(kRectType), QList<QGraphicsItem *>{kept});
    ASSERT_EQ(view.roiNodes().size(), 1u);
    EXPECT_EQ(view.roiNodes().front().item, kept);
    EXPECT_EQ(view.selectedRoiNode(), nullptr);
    EXPECT_EQ(selection.last().at(0).value<HX_ROI_NODE *>(), nullptr)
        << "receivers learn that the record is gone";

    // The deleted item is in no list: clearing the rest deletes nothing twice.
    view.clearRois(-1);
    EXPECT_EQ(view.scene()->items().size(), 1);
}

TEST_F(RoiImgViewerTest, OtherKeysAndDeleteWithoutASelectedRectangleChangeNothing)
{
    QGraphicsRectItem *rect = fileRect(QRectF(20, 20, 80, 60));
    view.drawLine(QLineF(200, 200, 300, 250));
    // Nothing is selected yet, so this Delete must leave both items alone; the keys in the loop
    // then meet a selected rectangle.
    input.keyClick(Qt::Key_Delete);
    select(rect, QPointF(60, 50));
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        input.keyClick(key);
    }
    EXPECT_TRUE(rect->isSelected());
    EXPECT_EQ(view.roiItems().value(kRectType).size(), 1);
    EXPECT_EQ(view.roiItems().value(kLineType).size(), 1);
    EXPECT_EQ(view.roiNodes().size(), 1u);
}

TEST_F(RoiImgViewerTest, SelectingALineSelectsNoRecord)
{
    QGraphicsRectItem *rect = fileRect(QRectF(20, 20, 80, 60));
    view.drawLine(QLineF(200, 200, 300, 200));
    ASSERT_EQ(view.roiItems().value(kLineType).size(), 1);
    QGraphicsItem *line = view.roiItems().value(kLineType).first();
    select(rect, QPointF(60, 50));
    ASSERT_NE(view.selectedRoiNode(), nullptr);
    QSignalSpy selection(&view, &RoiImgViewer::roiSelectionChanged);
    select(line, QPointF(250, 200));
    // Going from the rectangle straight to the line is reported once, with null, since a line has
    // no record to hand out.
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection.at(0).at(0).value<HX_ROI_NODE *>(), nullptr);
    EXPECT_EQ(view.selectedRoiNode(), nullptr);
}

TEST_F(RoiImgViewerTest, AHandedOutRecordStaysValidAfterAHundredMoreRectangles)
{
    view.setDrawType(RoiImgViewer::DrawTypeRect);
    input.drag(QPointF(10, 10), QPointF(60, 50));
    view.setDrawType(RoiImgViewer::DrawTypeNone);
    ASSERT_EQ(view.roiItems().value(kRectType).size(), 1);
    QGraphicsItem *first = view.roiItems().value(kRectType).first();
    select(first, QPointF(35, 30));
    HX_ROI_NODE *handedOut = view.selectedRoiNode();
    ASSERT_NE(handedOut, nullptr);
    const QString id = handedOut->id;

    // Records must keep their address while more are added. A container that relocates its
    // elements, as std::vector does when it outgrows its capacity, would leave handedOut dangling.
    for (int i = 0; i < 100; ++i)
        view.drawRect(QRectF(100 + i, 100, 20, 20), QString::number(i));
    ASSERT_EQ(view.roiNodes().size(), 101u);
    EXPECT_EQ(view.selectedRoiNode(), handedOut);
    EXPECT_EQ(handedOut, &view.roiNodes().front());
    EXPECT_EQ(handedOut->item, first);
    EXPECT_EQ(handedOut->id, id);

    // The wheel refreshes the selected record's scale.
    view.setFixedScale(0.37);
    input.wheel(QPointF(35, 30), 120);
    // The record takes the fixed scale as it was set, not a value changed by the notch.
    EXPECT_DOUBLE_EQ(handedOut->scale, 0.37);
}

TEST_F(RoiImgViewerTest, ClearRoisByType)
{
    struct Case { const char *description; int type; int rectsLeft; int linesLeft; size_t recordsLeft; };
    // Each run has two filed rectangles, one line and a third rectangle still under the mouse. The
    // expected counts leave out the third even for lines only and for the unknown type 99, so the
    // unfinished drawing goes whichever of these types is passed.
    const std::vector<Case> cases = {
        {"lines only: records stay", kLineType, 2, 0, 2},
        {"rectangles with their records", kRectType, 0, 1, 0},
        {"everything", -1, 0, 0, 0},
        {"a type never filed", 99, 2, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        view.clearAllRois();
        QGraphicsRectItem *rect = fileRect(QRectF(20, 20, 80, 60));
        fileRect(QRectF(200, 20, 80, 60));
        view.drawLine(QLineF(20, 200, 300, 250));
        select(rect, QPointF(60, 50));
        // A rectangle still being drawn goes as well.
        view.scene()->clearSelection();
        // With the selection still in place, the press below would merely clear it and start no
        // drawing.
        view.setDrawType(RoiImgViewer::DrawTypeRect);
        input.press(QPointF(300, 100));
        input.move(QPointF(350, 150), Qt::LeftButton);

        view.clearRois(c.type);

        EXPECT_EQ(view.roiItems().value(c.type).size(), 0);
        EXPECT_EQ(itemsOfType(kRectType).size(), c.rectsLeft);
        EXPECT_EQ(itemsOfType(kLineType).size(), c.linesLeft);
        EXPECT_EQ(view.roiNodes().size(), c.recordsLeft);
        input.release(QPointF(350, 150));
        EXPECT_EQ(itemsOfType(kRectType).size(), c.rectsLeft) << "the dropped drawing is not filed";
        view.setDrawType(RoiImgViewer::DrawTypeNone);
    }
}

TEST_F(RoiImgViewerTest, ClearImgForgetsTheDrawnItemsTheSceneDeletes)
{
    QGraphicsRectItem *rect = fileRect(QRectF(20, 20, 80, 60));
    view.drawLine(QLineF(200, 200, 300, 250));
    select(rect, QPointF(60, 50));
    QSignalSpy selection(&view, &RoiImgViewer::roiSelectionChanged);

    // The scene deletes the drawn items here, so the viewer has to drop its lists and records in
    // the same call. Otherwise they would keep dangling pointers that a later clearRois would
    // delete again.
    view.clearImg();

    EXPECT_TRUE(view.scene()->items().isEmpty());
    EXPECT_TRUE(view.roiItems().isEmpty());
    EXPECT_TRUE(view.roiNodes().empty());
    EXPECT_EQ(view.selectedRoiNode(), nullptr);
    // How many signals arrive is left open; what counts is that the last one carries null.
    ASSERT_GE(selection.count(), 1);
    EXPECT_EQ(selection.last().at(0).value<HX_ROI_NODE *>(), nullptr);
    view.clearRois(-1);   // nothing left to delete twice

    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_NE(view.setImg(picture), nullptr);
    view.setDrawType(RoiImgViewer::DrawTypeRect);
    input.drag(QPointF(10, 20), QPointF(110, 80));
    EXPECT_EQ(view.roiNodes().size(), 1u);
}

TEST_F(RoiImgViewerTest, ProgrammaticRectanglesCarryTheirValuesAndRestoreTheView)
{
    view.setFixedScale(0.8);
    // The scale, name and id passed here go into the new record alone: the view keeps its own
    // scale 0.8, name and draw type. Red is applied because the rectangle is marked as not valid.
    view.drawRect(QRectF(5, 6, 70, 80), 0.25, "other.png", "abc", false, Qt::red);

    ASSERT_EQ(view.roiNodes().size(), 1u);
    const HX_ROI_NODE &node = view.roiNodes().back();
    EXPECT_EQ(node.id, "abc");
    EXPECT_FALSE(node.valid);
    EXPECT_DOUBLE_EQ(node.scale, 0.25);
    EXPECT_EQ(node.imageName, "other.png");
    auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(node.item);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->rect(), QRectF(5, 6, 70, 80));
    EXPECT_EQ(rect->pen().color(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(view.fixedScale(), 0.8);
    EXPECT_EQ(view.drawType(), RoiImgViewer::DrawTypeNone);
    EXPECT_EQ(view.imgName(), "hub-42");

    // Red is passed again, but with valid set to true it is ignored. Black is the colour of a
    // default QPen, unlike the yellow of rectangles drawn with the mouse.
    view.drawRect(QRectF(100, 100, 10, 10), 0.25, "x", "valid", true, Qt::red);
    auto *validRect = qgraphicsitem_cast<QGraphicsRectItem *>(view.roiNodes().back().item);
    EXPECT_EQ(validRect->pen().color(), QColor(Qt::black)) << "a valid one keeps the default pen";

    // Unlike the long form above, this short one leaves the draw type changed, and drawLine then
    // sets it to none.
    view.drawRect(QRectF(200, 100, 10, 10), "short");
    EXPECT_EQ(view.roiNodes().back().id, "short");
    EXPECT_EQ(view.drawType(), RoiImgViewer::DrawTypeRect);
    view.drawLine(QLineF(0, 0, 50, 50));
    EXPECT_EQ(view.drawType(), RoiImgViewer::DrawTypeNone);
    EXPECT_EQ(view.roiNodes().size(), 3u);
}

TEST_F(RoiImgViewerTest, DrawingMisuseIsLoggedAndKeepsTheItemBeingDrawn)
{
    QtMessageGuard guard({QStringLiteral("no warning is fatal here")});
    view.setDrawType(RoiImgViewer::DrawTypeRect);
    input.press(QPointF(10, 10));
    // No release comes between the two presses, so the first rectangle is still unfinished when
    // the second press arrives.
    input.press(QPointF(50, 50));
    input.move(QPointF(90, 70), Qt::LeftButton);
    input.release(QPointF(90, 70));
    ASSERT_EQ(view.roiItems().value(kRectType).size(), 1);
    auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(view.roiItems().value(kRectType).first());
    // The second press restarted the geometry; the first item stays and takes it.
    EXPECT_EQ(rect->rect(), QRectF(50, 50, 40, 20));

    view.setDrawType(RoiImgViewer::DrawTypeLine);
    // No press came before this move in line mode, so there is no line to stretch, which gives the
    // second message.
    input.move(QPointF(30, 30), Qt::LeftButton);
    EXPECT_EQ(guard.messages(),
              QStringList({"rect item is already created", "line item is not created"}));
}

TEST_F(RoiImgViewerTest, FitScaleForLiveFrames)
{
    const std::optional<double> fit = view.fitScale(QSize(2448, 2048));
    ASSERT_TRUE(fit.has_value());
    // Each ratio is narrowed to float before the smaller is taken, as the viewer's result
    // requires: EXPECT_DOUBLE_EQ tolerates only 4 units in the last place of a double. The view's
    // actual size is read instead of assumed.
    const float ratio = std::min(float(double(view.width()) / 2448), float(double(view.height()) / 2048));
    EXPECT_DOUBLE_EQ(*fit, double(ratio) - 0.01);
    EXPECT_FALSE(view.fitScale(QSize()).has_value());

    RoiImgViewer unsized;
    unsized.resize(0, 0);
    EXPECT_FALSE(unsized.fitScale(QSize(2448, 2048)).has_value());
}

TEST_F(RoiImgViewerTest, RecordAndItemPointersAreKnownToTheMetaTypeSystem)
{
    // Queued connections need their argument types registered. Looking up an unregistered name
    // gives QMetaType::UnknownType, which would differ from the id on the right.
    EXPECT_EQ(QMetaType::type("HX_ROI_NODE*"), qMetaTypeId<HX_ROI_NODE *>());
    EXPECT_EQ(QMetaType::type("QGraphicsItem*"), qMetaTypeId<QGraphicsItem *>());
}

} // namespace
