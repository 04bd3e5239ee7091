#pragma once

#include <QPointF>
#include <QString>
#include <Qt>

class QEvent;
class QGraphicsPixmapItem;
class QGraphicsView;
class QWidget;

// Sends mouse, wheel and key input to a QGraphicsView the way the window system does, so
// widget code under test sees what a real operator's input gives it.
//
// Contracts:
// - Every event is built here (QTest's mouseMove on a widget only moves the cursor, and QTest
//   has no wheel helper), carries the buttons and modifiers given, is marked spontaneous
//   (QSpontaneKeyEvent::setSpontaneous from QtTest) and is delivered through
//   QApplication::notify. For spontaneous input, QApplication::notify records the event's
//   modifiers and buttons as the application's state before delivery, so
//   QGuiApplication::keyboardModifiers(), queryKeyboardModifiers() (which the offscreen platform
//   answers from that state) and mouseButtons() report them inside the handlers.
//   QCoreApplication::sendEvent would clear the spontaneous mark and leave that state alone.
// - As with real input, the recorded buttons change only on presses and releases (a move carries
//   its own buttons() but leaves the record), and a hover (a move without buttons) reaches only a
//   viewport that tracks the mouse (QGraphicsView turns tracking on for hover items, item cursors
//   and the AnchorUnderMouse anchors).
// - The state stays as the last event left it: a press with Ctrl keeps Ctrl and the button
//   "held" until events without them; resetInputState() (run by WidgetTest after each test)
//   clears both.
// - Mouse and wheel events go to the view's viewport at the viewport point of a scene point,
//   kept in floating point (QMouseEvent::localPos()); key events go to the view itself, which
//   is where QGraphicsView handles keys.
// - Positions are scene coordinates; atPicture() turns picture coordinates (pixels, top-left
//   corner of the picture at (0, 0), pixel centres at .5) into scene coordinates.
// - Each send returns whether the receiver accepted the event.
class ViewInput
{
public:
    explicit ViewInput(QGraphicsView &view);

    // Viewport point (view pixels) that shows the scene point `scenePos`.
    QPointF viewportPos(QPointF scenePos) const;
    // Scene point of the picture point `picturePoint` of `item` (its offset and transform included).
    static QPointF sceneFromPicture(const QGraphicsPixmapItem &item, QPointF picturePoint);
    // The same for the one pixmap item of the view's scene; fails the test and returns
    // `picturePoint` unchanged when the scene holds none or several.
    QPointF atPicture(QPointF picturePoint) const;

    bool press(QPointF scenePos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A move with the buttons `held` (none: a hover).
    bool move(QPointF scenePos, Qt::MouseButtons held = Qt::NoButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool release(QPointF scenePos, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press and release at one point.
    void click(QPointF scenePos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press at `from`, `steps` (at least 1) moves along the straight line to `to` with the button
    // held, release at `to`.
    void drag(QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 4);
    // One wheel step of `angleDeltaY` eighths of a degree (120 = one notch; smaller steps are
    // what high-resolution wheels and touchpads send), positive away from the user.
    bool wheel(QPointF scenePos, int angleDeltaY, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButtons held = Qt::NoButton);

    bool keyPress(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString &text = QString());
    bool keyRelease(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString &text = QString());
    void keyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString &text = QString());

    // Clears the application's record of held buttons and modifiers.
    static void resetInputState();
    // Delivers `event` to `receiver` as spontaneous input; returns whether it was accepted.
    static bool sendSpontaneous(QWidget *receiver, QEvent &event);

private:
    bool sendMouse(int type, QPointF scenePos, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers);

    QGraphicsView &m_view;
};
