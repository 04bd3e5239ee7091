/*
 * Turns scene positions into Qt mouse, wheel and key events and delivers them synchronously to a
 * graphics view. Mouse actions go through sendMouse, which maps the point, and then, like wheel
 * and key input, through sendSpontaneous, which marks the event and reads back its acceptance. The
 * view is held by reference and must outlive this object. Points are mapped at the moment of
 * sending, so a handler that scrolls or zooms the view changes where the next event at the same
 * scene point lands.
 */
#include "viewinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>

ViewInput::ViewInput(QGraphicsView &view)
    : m_view(view)
{
}

QPointF ViewInput::viewportPos(QPointF scenePos) const
{
    return m_view.viewportTransform().map(scenePos);
}

QPointF ViewInput::sceneFromPicture(const QGraphicsPixmapItem &item, QPointF picturePoint)
{
    // A pixmap item draws its picture from offset() in item coordinates, so the offset is added
    // before the item's transform applies. With an offset of (-50, -50), picture point (50, 50) is
    // the item's origin.
    return item.mapToScene(item.offset() + picturePoint);
}

QPointF ViewInput::atPicture(QPointF picturePoint) const
{
    const QGraphicsPixmapItem *picture = nullptr;
    int pictures = 0;
    if (m_view.scene()) {
        for (const QGraphicsItem *item : m_view.scene()->items()) {
            if (const auto *pixmap = qgraphicsitem_cast<const QGraphicsPixmapItem *>(item)) {
                picture = pixmap;
                ++pictures;
            }
        }
    }
    if (pictures != 1) {
        ADD_FAILURE() << "ViewInput::atPicture: the scene holds " << pictures << " pixmap items, not one";
        return picturePoint;
    }
    return sceneFromPicture(*picture, picturePoint);
}

bool ViewInput::press(QPointF scenePos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    return sendMouse(QEvent::MouseButtonPress, scenePos, button, button, modifiers);
}

bool ViewInput::move(QPointF scenePos, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    return sendMouse(QEvent::MouseMove, scenePos, Qt::NoButton, held, modifiers);
}

bool ViewInput::release(QPointF scenePos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A release reports the buttons still down after it, so the set is empty here, whereas a press
    // counts its own button as held.
    return sendMouse(QEvent::MouseButtonRelease, scenePos, button, Qt::NoButton, modifiers);
}

void ViewInput::click(QPointF scenePos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    press(scenePos, button, modifiers);
    release(scenePos, button, modifiers);
}

void ViewInput::drag(QPointF from, QPointF to, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers, int steps)
{
    steps = std::max(steps, 1);
    press(from, button, modifiers);
    // With 4 steps the moves land at 1/4, 1/2, 3/4 and the whole way, so the last move already
    // reaches the release point. The clamp above keeps the divisor from being zero.
    for (int step = 1; step <= steps; ++step)
        move(from + (to - from) * (double(step) / steps), button, modifiers);
    release(to, button, modifiers);
}

bool ViewInput::wheel(QPointF scenePos, int angleDeltaY, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButtons held)
{
    QWidget *viewport = m_view.viewport();
    const QPointF local = viewportPos(scenePos);
    // Only the viewport's origin goes through the whole-pixel mapping; adding the local point
    // afterwards keeps its fraction.
    const QPointF global = QPointF(viewport->mapToGlobal(QPoint(0, 0))) + local;
    QWheelEvent event(local, global, QPoint(), QPoint(0, angleDeltaY), held, modifiers,
                      Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized);
    return sendSpontaneous(viewport, event);
}

bool ViewInput::keyPress(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    return sendSpontaneous(&m_view, event);
}

bool ViewInput::keyRelease(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent event(QEvent::KeyRelease, key, modifiers, text);
    return sendSpontaneous(&m_view, event);
}

void ViewInput::keyClick(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    keyPress(key, modifiers, text);
    keyRelease(key, modifiers, text);
}

void ViewInput::resetInputState()
{
    // A spontaneous release clears its button from the record and any spontaneous mouse event
    // overwrites the modifiers; a widget that is never shown takes them without side effects.
    QWidget sink;
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    // Each mouse button is a single bit, so shifting visits them one by one. The held set was
    // copied before the loop, so the releases sent here do not disturb the test.
    for (unsigned bit = 1; bit <= Qt::MaxMouseButton; bit <<= 1) {
        const auto button = static_cast<Qt::MouseButton>(bit);
        if (!(held & button))
            continue;
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), QPointF(), button,
                            Qt::NoButton, Qt::NoModifier, Qt::MouseEventNotSynthesized);
        sendSpontaneous(&sink, release);
    }
    // Sent even when no button was held, since modifiers may still be recorded, for instance after
    // a key press with Ctrl.
    QMouseEvent move(QEvent::MouseMove, QPointF(), QPointF(), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier, Qt::MouseEventNotSynthesized);
    sendSpontaneous(&sink, move);
}

bool ViewInput::sendSpontaneous(QWidget *receiver, QEvent &event)
{
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Handlers refuse an event by calling ignore(), so it starts out accepted and the flag is read
    // only after delivery.
    event.setAccepted(true);
    qApp->notify(receiver, &event);
    return event.isAccepted();
}

// The type travels as an int because the header only forward-declares QEvent and so cannot name
// QEvent::Type.
bool ViewInput::sendMouse(int type, QPointF scenePos, Qt::MouseButton button,
                          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = m_view.viewport();
    const QPointF local = viewportPos(scenePos);
    const QPointF window = QPointF(viewport->mapTo(viewport->window(), QPoint(0, 0))) + local;
    const QPointF global = QPointF(viewport->mapToGlobal(QPoint(0, 0))) + local;
    QMouseEvent event(static_cast<QEvent::Type>(type), local, window, global, button, buttons,
                      modifiers, Qt::MouseEventNotSynthesized);
    return sendSpontaneous(viewport, event);
}
