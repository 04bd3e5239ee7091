/*
 * Sends mouse, wheel and key input through ViewInput to a graphics view and checks what the view's
 * handlers find while they run. RecordingView appends one Seen per handled event, holding both the
 * event's own data and the state QGuiApplication reports at that moment, and the tests read that
 * list afterwards. The fixture shows the view first and scales it by 3, so that scene and viewport
 * coordinates differ. The picture tests at the end check coordinate conversion alone and send no
 * events.
 */
#include "widgettestkit.h"

#include <gtest/gtest-spi.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <ostream>
#include <vector>

namespace {

// What a handler saw while it ran.
struct Seen
{
    QEvent::Type type;
    QPointF scenePos;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    // Asked of the application and not of the event, because handlers may call QGuiApplication and
    // must find the simulated state there too.
    Qt::KeyboardModifiers queriedModifiers;
    Qt::MouseButtons applicationButtons;
    bool spontaneous;
    QPoint angleDelta;
    int key;
};

// The overrides do not call the base class, so handled input neither scrolls the view nor reaches
// scene items. Key releases have no override and leave no entry.
class RecordingView : public QGraphicsView
{
public:
    RecordingView()
    {
        setScene(&m_scene);
        // Hovers reach only a viewport that tracks the mouse, as with real input.
        viewport()->setMouseTracking(true);
    }
    std::vector<Seen> seen;

protected:
    void mousePressEvent(QMouseEvent *event) override { recordMouse(event); }
    void mouseMoveEvent(QMouseEvent *event) override { recordMouse(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { recordMouse(event); }
    void wheelEvent(QWheelEvent *event) override
    {
        // QGraphicsView::mapToScene() takes whole pixels; mapping through the inverted viewport
        // transform keeps the fraction of the position.
        seen.push_back({event->type(), viewportTransform().inverted().map(event->position()), Qt::NoButton,
                        event->buttons(), QGuiApplication::queryKeyboardModifiers(),
                        QGuiApplication::mouseButtons(), event->spontaneous(), event->angleDelta(), 0});
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // A key event has no position, so scenePos stays at (0, 0).
        seen.push_back({event->type(), {}, Qt::NoButton, Qt::NoButton, QGuiApplication::queryKeyboardModifiers(),
                        QGuiApplication::mouseButtons(), event->spontaneous(), {}, event->key()});
    }

private:
    void recordMouse(QMouseEvent *event)
    {
        seen.push_back({event->type(), viewportTransform().inverted().map(event->localPos()), event->button(),
                        event->buttons(), QGuiApplication::queryKeyboardModifiers(),
                        QGuiApplication::mouseButtons(), event->spontaneous(), {}, 0});
    }

    // The fixed rectangle keeps the scene's extent independent of the items a test adds.
    QGraphicsScene m_scene{0, 0, 200, 100};
};

class ViewInputTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(showWidget(view, QSize(400, 300)));
        // Makes rounding visible: 12.25 in the scene is 36.75 in the viewport, scroll offset
        // aside. Rounded to 37 it would map back to about 12.33 and fail the exact comparison.
        view.scale(3.0, 3.0);
    }

    // Declared before input, which is constructed from it and destroyed first.
    RecordingView view;
    ViewInput input{view};
};

struct MouseCase
{
    const char *description;
    QEvent::Type type;
    Qt::MouseButton button;
    // A move passes these to move(). For a press or release they are only the expected
    // event->buttons(): a press already includes its button, a release no longer does.
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons applicationButtons;   // what QGuiApplication::mouseButtons() says meanwhile
};

// GoogleTest finds this by argument lookup and prints the description instead of the raw bytes of
// the parameter.
void PrintTo(const MouseCase &c, std::ostream *os) { *os << c.description; }

class ViewInputMouse : public ViewInputTest, public ::testing::WithParamInterface<MouseCase>
{
};

TEST_P(ViewInputMouse, HandlersSeeTheButtonsModifiersAndExactScenePoint)
{
    const MouseCase &c = GetParam();
    const QPointF at(12.25, 7.75);
    switch (c.type) {
    case QEvent::MouseButtonPress: input.press(at, c.button, c.modifiers); break;
    case QEvent::MouseMove: input.move(at, c.held, c.modifiers); break;
    default: input.release(at, c.button, c.modifiers); break;
    }
    // Exactly one entry also proves that a press or release sends no extra move of its own.
    ASSERT_EQ(view.seen.size(), 1u);
    const Seen &seen = view.seen.front();
    EXPECT_EQ(seen.type, c.type);
    EXPECT_EQ(seen.scenePos, at);
    EXPECT_EQ(seen.button, c.button);
    EXPECT_EQ(seen.buttons, c.held);
    EXPECT_EQ(seen.queriedModifiers, c.modifiers);
    EXPECT_EQ(seen.applicationButtons, c.applicationButtons);
    EXPECT_TRUE(seen.spontaneous);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, ViewInputMouse,
    ::testing::Values(
        MouseCase{"left press", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                  Qt::LeftButton},
        MouseCase{"ctrl right press", QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton,
                  Qt::ControlModifier, Qt::RightButton},
        MouseCase{"hover with shift", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier,
                  Qt::NoButton},
        // Only presses and releases change the application's record of held buttons.
        MouseCase{"move with two buttons and nothing pressed", QEvent::MouseMove, Qt::NoButton,
                  Qt::LeftButton | Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, Qt::NoButton},
        MouseCase{"release", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier,
                  Qt::NoButton}));

TEST_F(ViewInputTest, WheelStepsArriveWhole)
{
    // One notch is 120. The list covers a single notch, three notches backwards in one event, a
    // quarter notch and the smallest step, none of which may be split or rounded.
    for (int delta : {120, -360, 30, -1}) {
        SCOPED_TRACE(delta);
        view.seen.clear();
        input.wheel(QPointF(50, 20), delta, Qt::ControlModifier);
        ASSERT_EQ(view.seen.size(), 1u);
        EXPECT_EQ(view.seen.front().angleDelta, QPoint(0, delta));
        EXPECT_EQ(view.seen.front().queriedModifiers, Qt::ControlModifier);
        EXPECT_TRUE(view.seen.front().spontaneous);
    }
}

TEST_F(ViewInputTest, KeysGoToTheViewWithTheirModifiers)
{
    input.keyClick(Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(view.seen.size(), 1u) << "the release is not recorded";
    EXPECT_EQ(view.seen.front().key, Qt::Key_Delete);
    EXPECT_EQ(view.seen.front().queriedModifiers, Qt::ShiftModifier);
    EXPECT_TRUE(view.seen.front().spontaneous);
}

TEST_F(ViewInputTest, DragPressesMovesWithTheButtonHeldAndReleases)
{
    // Two steps split the way from (10, 10) to (30, 50) in halves, so the moves land on (20, 30)
    // and (30, 50), between one press and one release.
    input.drag(QPointF(10, 10), QPointF(30, 50), Qt::LeftButton, Qt::NoModifier, 2);
    ASSERT_EQ(view.seen.size(), 4u);
    EXPECT_EQ(view.seen[0].type, QEvent::MouseButtonPress);
    EXPECT_EQ(view.seen[1].scenePos, QPointF(20, 30));
    EXPECT_EQ(view.seen[1].buttons, Qt::LeftButton);
    EXPECT_EQ(view.seen[2].scenePos, QPointF(30, 50));
    EXPECT_EQ(view.seen[3].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(view.seen[3].applicationButtons, Qt::NoButton);
}

TEST_F(ViewInputTest, ButtonsAndModifiersStayRecordedUntilReset)
{
    // No release follows, so the button and modifier are still recorded after the handlers have
    // returned; without the reset they would reach the next test.
    input.press(QPointF(5, 5), Qt::LeftButton, Qt::ControlModifier);
    input.move(QPointF(6, 6), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(view.seen.size(), 2u);
    EXPECT_EQ(view.seen.back().applicationButtons, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
    ViewInput::resetInputState();
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

TEST_F(ViewInputTest, PictureCoordinatesFollowTheItemsPlacement)
{
    QPixmap pixmap(40, 20);
    pixmap.fill(Qt::red);
    QGraphicsPixmapItem *item = view.scene()->addPixmap(pixmap);
    // Picture pixel (0, 0) lies at position plus offset: 100 - 20 = 80 and 50 - 10 = 40.
    item->setOffset(-20, -10);
    item->setPos(100, 50);
    EXPECT_EQ(input.atPicture(QPointF(0, 0)), QPointF(80, 40));
    EXPECT_EQ(input.atPicture(QPointF(39.5, 19.5)), QPointF(119.5, 59.5));
    // Scaling acts on the offset but not on the position: 100 - 2 * 20 = 60 and 50 - 2 * 10 = 30.
    item->setScale(2.0);
    EXPECT_EQ(ViewInput::sceneFromPicture(*item, QPointF(0, 0)), QPointF(60, 30));
}

TEST_F(ViewInputTest, PictureCoordinatesNeedExactlyOnePixmapItem)
{
    // The scene is still empty here. The macro catches the failure that atPicture() reports and
    // passes only if its message contains this text.
    EXPECT_NONFATAL_FAILURE(input.atPicture(QPointF(1, 1)), "0 pixmap items");
}

} // namespace
