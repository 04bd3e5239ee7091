/*
 * Draws a circle that can be dragged and held inside a limit, with the radius kept as half the
 * width of m_circleRect. Hover and press events feed the shared hover and selection state, whereas
 * a drag goes through the ellipse item's own move handling. After each move the centre is pulled
 * back into the limit before the change is signalled, so receivers see the corrected position.
 */
#include "awesomepointroi.h"

#include "awesomeroicursors.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

AwesomePointRoi::AwesomePointRoi(AwesomeRoiStyle *style, double radius, QGraphicsItem *parent)
    : AwesomeRoiBase(style, PointRoi)
    , QGraphicsEllipseItem(parent)
{
    setFlags(QGraphicsItem::ItemIsMovable);
    setRadius(radius);
    setAcceptHoverEvents(true);
    updateZValue();
}

AwesomePointRoi::~AwesomePointRoi() = default;

QList<QPointF> AwesomePointRoi::keyPoints() const
{
    return {m_circleRect.center()};
}

void AwesomePointRoi::updateGeometry()
{
    setRadius(radius());
}

bool AwesomePointRoi::constrainToLimit()
{
    if (m_limitRect.isNull() || !m_limitRect.isValid())
        return true;
    // The limit is in parent coordinates, so the centre is mapped there first. Only the centre
    // counts: part of the circle may lie outside the limit.
    const QPointF shift = offsetIntoLimit(mapToParent(m_circleRect.center()));
    if (shift.isNull())
        return true;
    moveBy(shift.x(), shift.y());
    return false;
}

void AwesomePointRoi::setRadius(double r)
{
    // The bounding rectangle is computed from m_circleRect, so the scene must be told before that
    // changes, or it would keep a stale area for this item.
    prepareGeometryChange();
    m_circleRect = QRectF(-r, -r, 2.0 * r, 2.0 * r);
    setRect(m_circleRect);
    setTransformOriginPoint(0, 0);
}

void AwesomePointRoi::setAngle(double degrees)
{
    // The transform origin is the circle's centre, so the turn leaves the key point where it is.
    setRotation(degrees);
    m_crossShown = true;
    update();
}

void AwesomePointRoi::updateCursor(qreal x, qreal y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    if (flags() & QGraphicsItem::ItemIsMovable)
        setViewCursor(scene(), QCursor(Qt::SizeAllCursor));
}

QRectF AwesomePointRoi::labelRect() const
{
    const QPointF centre = m_circleRect.center();
    const QSizeF size = labelSize(centre, true);
    return size.isEmpty() ? QRectF() : QRectF(centre, size);
}

QRectF AwesomePointRoi::boundingRect() const
{
    const double r = radius();
    const double w = outlineWidth();
    // With a radius of 10 and an outline width of 2 the result is (-12, -22, 24, 44).
    return QRectF(-r, -2.0 * r, 2.0 * r, 4.0 * r).adjusted(-w, -w, w, w);
}

QPainterPath AwesomePointRoi::shape() const
{
    QPainterPath path;
    path.addEllipse(rect());
    return path;
}

void AwesomePointRoi::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    painter->save();
    const QColor colour = paintColor(widget);
    const double width = outlineWidth();
    painter->setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(m_circleRect);
    drawLabel(painter, widget);
    if (m_crossShown) {
        // In item coordinates, so the cross turns with the item.
        const double r = radius();
        painter->setPen(QPen(colour, width / 2.0));
        painter->drawLine(QPointF(0, -r), QPointF(0, r));
        painter->drawLine(QPointF(-r, 0), QPointF(r, 0));
    }
    painter->restore();
}

void AwesomePointRoi::activeStateChanging()
{
    prepareGeometryChange();
}

void AwesomePointRoi::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    updateCursor(event->pos().x(), event->pos().y());
    setHovered(true);
}

void AwesomePointRoi::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event)
    leaveHover();
}

void AwesomePointRoi::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    selectOnPress();
    // Movable, so the item grabs the mouse and a drag moves it.
    QGraphicsEllipseItem::mousePressEvent(event);
}

void AwesomePointRoi::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The base handler is skipped, so a locked point keeps its position and roiChanged() is not
    // emitted.
    if (m_locked) {
        emit roiLockIng();
        return;
    }
    QGraphicsEllipseItem::mouseMoveEvent(event);
    constrainToLimit();
    emit roiChanged();
}

void AwesomePointRoi::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsEllipseItem::mouseReleaseEvent(event);
}
