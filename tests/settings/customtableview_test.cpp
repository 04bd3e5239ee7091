/*
 * Tests moving table rows by drag and drop with events sent by hand. fill() sets up the rows, and
 * pressAndPull() makes the view start a drag. The runner installed by dropNextDragAt() then takes
 * the place of the real drag: it records the drag's data and sends enter, move and drop events to
 * a chosen point. It has to be installed before the pull. Afterwards the tests compare the row
 * texts, the sgRowChange signals and the selection.
 */
#include "customtableview.h"

#include "widgettestkit.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// The pixel offsets in the drop cases rest on this value: 0 to 14 is the upper half of a row, 15
// to 29 the lower.
constexpr int kRowHeight = 30;

// Where on the table a row is dropped.
struct DropPoint
{
    // The place decides only while `offset` is negative; with an explicit offset it merely tells
    // the reader which half is meant.
    enum Place { UpperHalf, LowerHalf, BelowRows } place;
    int row = 0; // for the halves
    int offset = -1; // pixels below the row's top edge; -1: two pixels off the middle, into the half
};

struct DropCase
{
    const char *description;
    QStringList rows;
    int dragged;
    DropPoint drop;
    QStringList expected;
    // The target counts positions before the dragged row is taken out: A dropped behind C is (0,
    // 3), although A ends up in row 2.
    std::optional<std::pair<int, int>> signal; // (from, to), none when nothing moves
    int firstVisibleRow = 0;
};

void PrintTo(const DropCase &c, std::ostream *os)
{
    *os << c.description;
}

// Reads the model and not the view, so the hidden number column can be checked as well.
QStringList columnTexts(const QStandardItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Starts at 1, like the numbers fill() puts into column 0.
QStringList numbers(int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << QString::number(i);
    return texts;
}

// An order table set up as the work-order window sets up its own, with a drag that sends the
// drag events itself: a real drag would block on the offscreen platform.
class CustomTableViewTest : public WidgetTest
{
protected:
    void fill(const QStringList &names)
    {
        model.clear();
        // The model takes ownership of the items.
        for (int row = 0; row < names.size(); ++row)
            model.appendRow({new QStandardItem(QString::number(row + 1)), new QStandardItem(names.at(row))});
        // Has to come before hideColumn(), which does nothing for a column the header does not
        // have yet.
        view.setModel(&model);
        view.horizontalHeader()->hide();
        view.verticalHeader()->hide();
        view.verticalHeader()->setDefaultSectionSize(kRowHeight);
        view.horizontalHeader()->setStretchLastSection(true);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        view.setEditTriggers(QAbstractItemView::NoEditTriggers);
        view.hideColumn(0);
    }

    // Viewport point inside `row` at `offset` pixels below its top edge.
    QPoint inRow(int row, int offset) const
    {
        // Column 1 is asked because the hidden column 0 has no rectangle. The result is in
        // viewport coordinates and follows the scroll position.
        const QRect rect = view.visualRect(model.index(row, 1));
        return QPoint(rect.left() + 20, rect.top() + offset);
    }
    QPoint at(DropPoint drop) const
    {
        // An explicit offset wins over the place: {UpperHalf, 2, 14} is 14 pixels below the top of
        // row 2.
        if (drop.offset >= 0)
            return inRow(drop.row, drop.offset);
        switch (drop.place) {
        // With rows of 30 pixels the two halves are hit at 13 and 17, close to the middle but
        // clear of rounding at the border.
        case DropPoint::UpperHalf:
            return inRow(drop.row, kRowHeight / 2 - 2);
        case DropPoint::LowerHalf:
            return inRow(drop.row, kRowHeight / 2 + 2);
        case DropPoint::BelowRows:
            break;
        }
        // 40 pixels below the top of the last row, which is 10 pixels past its end.
        return inRow(model.rowCount() - 1, kRowHeight + 10);
    }

    // `button` is the one that changed and `held` the ones down after the event. A move therefore
    // passes no button, and a release passes no held ones.
    bool sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), button, held, Qt::NoModifier);
        return ViewInput::sendSpontaneous(view.viewport(), event);
    }
    // Presses `row` and moves the pointer far enough to start a drag, with `held` buttons.
    void pressAndPull(int row, QPoint pullBy, Qt::MouseButton button = Qt::LeftButton)
    {
        // The 10 pixels come back as the height of the hot spot in the drag picture test.
        const QPoint press = inRow(row, 10);
        sendMouse(QEvent::MouseButtonPress, press, button, button);
        sendMouse(QEvent::MouseMove, press + pullBy, Qt::NoButton, button);
    }
    // One pixel more than the distance, so it counts as a drag whether the view compares with
    // "greater" or "at least".
    QPoint farEnough() const { return QPoint(0, QApplication::startDragDistance() + 1); }

    // Accepted flags of the enter, move and drop events sent with `data` at `pos`.
    struct Delivery
    {
        bool entered = false;
        bool moved = false;
        bool dropped = false;
    };
    // Sends all three events whatever the view answered before. A real drag would not drop where
    // the move was refused, so this way each handler has to refuse for itself.
    Delivery deliver(const QMimeData *data, QPoint pos)
    {
        Delivery delivery;
        QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        delivery.entered = enter.isAccepted();
        QDragMoveEvent move(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        delivery.moved = move.isAccepted();
        QDropEvent drop(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &drop);
        delivery.dropped = drop.isAccepted();
        return delivery;
    }
    // The next drag of the view is dropped at `pos`; returns where its data and result go.
    struct DragRecord
    {
        int drags = 0;
        QString text;
        QPixmap picture;
        QPoint hotSpot;
        Delivery delivery;
    };
    // The point is passed as a function and worked out during the drag, from the scroll position
    // of that moment. The record is shared, because both the runner kept by the view and the test
    // use it.
    std::shared_ptr<DragRecord> dropNextDragAt(std::function<QPoint()> pos)
    {
        auto record = std::make_shared<DragRecord>();
        view.setDragRunner([this, record, pos](QDrag &drag) {
            ++record->drags;
            record->text = drag.mimeData()->text();
            record->picture = drag.pixmap();
            record->hotSpot = drag.hotSpot();
            // Delivered while the drag is alive, because the drag owns its MIME data.
            record->delivery = deliver(drag.mimeData(), pos());
            // After a real drag Qt disposes of the QDrag itself, so the runner has to do it here.
            // It must happen later, as the caller may still use the reference.
            drag.deleteLater();
        });
        return record;
    }

    // The order matters at the end: members are destroyed in reverse, so the spy goes before the
    // view and the view before its model.
    QStandardItemModel model;
    CustomTableView view;
    QSignalSpy moves{&view, &CustomTableView::sgRowChange};
};

class CustomTableViewDrop : public CustomTableViewTest, public testing::WithParamInterface<DropCase>
{
};

const QStringList kABCD = {"A", "B", "C", "D"};
// Ten rows need 300 pixels in a view of 150, so row 3 can be scrolled to the top.
const QStringList kTen = {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"};

// The upper half inserts before the row, the lower half after it: for C in row 2 the targets are 2
// and 3, and below the rows it is the row count, 4. No signal is sent when the target equals the
// source, as for B in its own upper half (1 and 1). B's own lower half and C's upper half both
// give target 2, which is reported although the order stays the same.
INSTANTIATE_TEST_SUITE_P(
    HalfRowRule, CustomTableViewDrop,
    testing::Values(
        DropCase{"A into the upper half of C", kABCD, 0, {DropPoint::UpperHalf, 2}, {"B", "A", "C", "D"},
                 std::make_pair(0, 2)},
        DropCase{"A into the lower half of C", kABCD, 0, {DropPoint::LowerHalf, 2}, {"B", "C", "A", "D"},
                 std::make_pair(0, 3)},
        DropCase{"A 14 pixels into C: the last pixel of its upper half", kABCD, 0, {DropPoint::UpperHalf, 2, 14},
                 {"B", "A", "C", "D"}, std::make_pair(0, 2)},
        DropCase{"A 15 pixels into C: the first pixel of its lower half", kABCD, 0, {DropPoint::LowerHalf, 2, 15},
                 {"B", "C", "A", "D"}, std::make_pair(0, 3)},
        DropCase{"D into the upper half of B", kABCD, 3, {DropPoint::UpperHalf, 1}, {"A", "D", "B", "C"},
                 std::make_pair(3, 1)},
        DropCase{"D into the lower half of A", kABCD, 3, {DropPoint::LowerHalf, 0}, {"A", "D", "B", "C"},
                 std::make_pair(3, 1)},
        DropCase{"B below the last row", kABCD, 1, {DropPoint::BelowRows, 0}, {"A", "C", "D", "B"},
                 std::make_pair(1, 4)},
        DropCase{"B into its own upper half", kABCD, 1, {DropPoint::UpperHalf, 1}, kABCD, std::nullopt},
        DropCase{"B into its own lower half", kABCD, 1, {DropPoint::LowerHalf, 1}, kABCD, std::make_pair(1, 2)},
        DropCase{"B into the upper half of C", kABCD, 1, {DropPoint::UpperHalf, 2}, kABCD, std::make_pair(1, 2)},
        DropCase{"scrolled: r4 into the lower half of r6", kTen, 4, {DropPoint::LowerHalf, 6},
                 {"r0", "r1", "r2", "r3", "r5", "r6", "r4", "r7", "r8", "r9"}, std::make_pair(4, 7), 3},
        DropCase{"scrolled: r7 into the upper half of r3", kTen, 7, {DropPoint::UpperHalf, 3},
                 {"r0", "r1", "r2", "r7", "r3", "r4", "r5", "r6", "r8", "r9"}, std::make_pair(7, 3), 3}));

TEST_P(CustomTableViewDrop, MovesTheRowAndReportsItOnce)
{
    const DropCase &c = GetParam();
    fill(c.rows);
    // Tall enough for four rows and the space below them, so the ten rows scroll.
    ASSERT_TRUE(showWidget(view, QSize(200, 5 * kRowHeight)));
    // Scrolling needs the layout of the shown widget, so it comes after showing.
    view.scrollTo(model.index(c.firstVisibleRow, 1), QAbstractItemView::PositionAtTop);
    // Without this check a scrolled case could quietly run unscrolled and still pass.
    ASSERT_EQ(view.indexAt(QPoint(5, 5)).row(), c.firstVisibleRow);

    QStringList numbersWhenSignalled;
    QModelIndexList selectedWhenSignalled;
    // Records the state at the moment of the signal. A receiver has to find the rows already
    // renumbered and the moved row selected; looking after the drag would not show that.
    QObject::connect(&view, &CustomTableView::sgRowChange, [&] {
        numbersWhenSignalled = columnTexts(model, 0);
        selectedWhenSignalled = view.selectionModel()->selectedRows(1);
    });
    const auto drag = dropNextDragAt([&] { return at(c.drop); });
    pressAndPull(c.dragged, farEnough());

    ASSERT_EQ(drag->drags, 1);
    EXPECT_EQ(drag->text, c.rows.at(c.dragged));
    // The drop is accepted even where the row stays in its place.
    EXPECT_TRUE(drag->delivery.dropped);
    EXPECT_EQ(columnTexts(model, 1), c.expected);
    if (!c.signal) {
        EXPECT_EQ(moves.count(), 0);
        return;
    }
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), c.signal->first);
    EXPECT_EQ(moves.at(0).at(1).toInt(), c.signal->second);
    // The numbers are written anew and do not travel with their rows: with A moved behind C they
    // would otherwise read 2, 3, 1, 4.
    EXPECT_EQ(numbersWhenSignalled, numbers(c.rows.size()));
    // Taking the row out shifts everything behind it up by one: (0, 3) ends in row 2, while (3, 1)
    // ends in row 1.
    const int movedTo = c.signal->second > c.signal->first ? c.signal->second - 1 : c.signal->second;
    ASSERT_EQ(selectedWhenSignalled.size(), 1);
    EXPECT_EQ(selectedWhenSignalled.at(0).row(), movedTo);
}

TEST_F(CustomTableViewTest, DragPictureShowsTheRowUnderThePointer)
{
    fill(kABCD);
    ASSERT_TRUE(showWidget(view, QSize(200, 5 * kRowHeight)));
    const auto drag = dropNextDragAt([&] { return at({DropPoint::UpperHalf, 3}); });
    pressAndPull(2, farEnough());

    ASSERT_EQ(drag->drags, 1);
    // One row high and as wide as the whole view. The hot spot is measured from the picture's
    // corner, so its y counts from the top of the row and not of the viewport.
    EXPECT_EQ(drag->picture.size(), QSize(view.width(), kRowHeight));
    // Pressed 10 pixels below the top of its row.
    EXPECT_EQ(drag->hotSpot, QPoint(inRow(2, 10).x(), 10));
}

TEST_F(CustomTableViewTest, ShortOrRightButtonPullsStartNoDrag)
{
    fill(kABCD);
    ASSERT_TRUE(showWidget(view, QSize(200, 5 * kRowHeight)));
    const auto drag = dropNextDragAt([&] { return at({DropPoint::BelowRows, 0}); });

    // One pixel short of the drag distance. The release then ends this attempt before the next one
    // starts.
    pressAndPull(0, QPoint(0, QApplication::startDragDistance() - 1));
    sendMouse(QEvent::MouseButtonRelease, inRow(0, 10), Qt::LeftButton, Qt::NoButton);
    // The pull is long enough this time, so the button is the one reason left for not dragging.
    pressAndPull(1, farEnough(), Qt::RightButton);
    sendMouse(QEvent::MouseButtonRelease, inRow(1, 10), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(drag->drags, 0);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(columnTexts(model, 1), kABCD);
}

TEST_F(CustomTableViewTest, DropsFromElsewhereAreRefused)
{
    fill(kABCD);
    ASSERT_TRUE(showWidget(view, QSize(200, 5 * kRowHeight)));
    // Press a row, so a drop accepted by mistake would move it.
    sendMouse(QEvent::MouseButtonPress, inRow(0, 10), Qt::LeftButton, Qt::LeftButton);
    // The release does not disarm the press, as the test of the armed press shows, so A remains
    // the row a wrongly accepted drop would move.
    sendMouse(QEvent::MouseButtonRelease, inRow(0, 10), Qt::LeftButton, Qt::NoButton);

    CustomTableView other;
    QMimeData text;
    text.setText(QStringLiteral("A"));
    QMimeData otherView;
    otherView.setText(QStringLiteral("A"));
    // Right format, wrong sender: the view has to compare the identity and not just look for the
    // format.
    otherView.setData(CustomTableView::rowMimeType(), other.identity());
    QMimeData empty;
    for (const QMimeData *data : {&text, &otherView, &empty}) {
        SCOPED_TRACE(data->formats().join(QLatin1Char(' ')).toStdString());
        const Delivery delivery = deliver(data, at({DropPoint::BelowRows, 0}));
        EXPECT_FALSE(delivery.entered);
        EXPECT_FALSE(delivery.moved);
        EXPECT_FALSE(delivery.dropped);
    }
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(columnTexts(model, 1), kABCD);
    // If the two identities were equal, the second case above would not have been a foreign drop.
    EXPECT_NE(other.identity(), view.identity());
}

TEST_F(CustomTableViewTest, APressStaysArmedUntilADragHasEnded)
{
    fill(kABCD);
    // One row taller than in the other tests: the press lies 140 pixels down, and the pull goes
    // further still.
    ASSERT_TRUE(showWidget(view, QSize(200, 6 * kRowHeight)));
    const auto drag = dropNextDragAt([&] { return at({DropPoint::BelowRows, 0}); });
    // A click on A without a drag, then a press below the rows and a long pull: A is dragged.
    sendMouse(QEvent::MouseButtonPress, inRow(0, 10), Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, inRow(0, 10), Qt::LeftButton, Qt::NoButton);
    const QPoint belowRows = inRow(3, kRowHeight + 20);
    // A press that hits no row leaves the earlier one in force, so the pull drags A.
    sendMouse(QEvent::MouseButtonPress, belowRows, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, belowRows + farEnough(), Qt::NoButton, Qt::LeftButton);

    ASSERT_EQ(drag->drags, 1);
    EXPECT_EQ(drag->text, QStringLiteral("A"));
    EXPECT_EQ(columnTexts(model, 1), (QStringList{"B", "C", "D", "A"}));
    // The drag ended: a further pull starts none.
    sendMouse(QEvent::MouseMove, belowRows + 2 * farEnough(), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(drag->drags, 1);
}

} // namespace
