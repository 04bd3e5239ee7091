/*
 * Lets the operator move, resize and turn a rectangle with the mouse while keeping its corners
 * inside a limit. A press picks one of three drags by its place: on an edge band, further inside,
 * or in the margin outside. That choice is held in m_edgeHit and m_rotating until the release.
 * Each move applies the drag, then the limit, then signals the change. The body is kept centred on
 * the item's origin, so a resize changes both the rectangle and the item's position.
 */
#include "awesomerectroi.h"

#include "awesomeroicursors.h"
#include "hxviewerconstants.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The tolerance grows with the larger magnitude, so it is relative and not a fixed distance. Two
// zeros compare equal, because 0 <= 0.
bool nearlyEqual(double a, double b)
{
    return std::abs(a - b) <= hxViewer::kRectCompareEpsilon * std::max(std::abs(a), std::abs(b));
}

bool sameRect(const QRectF &a, const QRectF &b)
{
    return nearlyEqual(a.x(), b.x()) && nearlyEqual(a.y(), b.y()) && nearlyEqual(a.width(), b.width())
           && nearlyEqual(a.height(), b.height());
}

// A body corner and the edges that meet there, in the order the limit check visits them.
struct CornerEdges
{
    // A member pointer and not a point, so that the corner is read afresh from the body after each
    // shift or cut.
    QPointF (QRectF::*corner)() const;
    AwesomeRectRoi::EdgeHit codes;
};

const std::array<CornerEdges, 4> kLimitCorners = {{
    {&QRectF::topLeft, {AwesomeRectRoi::EdgeLeft, AwesomeRectRoi::EdgeTop}},
    {&QRectF::topRight, {AwesomeRectRoi::EdgeRight, AwesomeRectRoi::EdgeTop}},
    {&QRectF::bottomLeft, {AwesomeRectRoi::EdgeLeft, AwesomeRectRoi::EdgeBottom}},
    {&QRectF::bottomRight, {AwesomeRectRoi::EdgeRight, AwesomeRectRoi::EdgeBottom}},
}};

} // namespace

AwesomeRectRoi::AwesomeRectRoi(AwesomeRoiStyle *style, QSizeF size, QGraphicsItem *parent)
    : AwesomeRoiBase(style, RectRoi)
    , QGraphicsRectItem(parent)
{
    setFlags(QGraphicsItem::ItemIsMovable);
    const double w = size.width();
    const double h = size.height();
    setBodyRect(QRectF(-w / 2.0, -h / 2.0, w, h));
    setAcceptHoverEvents(true);
    updateZValue();
}

AwesomeRectRoi::~AwesomeRectRoi() = default;

QList<QPointF> AwesomeRectRoi::keyPoints() const
{
    return {m_bodyRect.topLeft(), m_bodyRect.topRight(), m_bodyRect.bottomRight(), m_bodyRect.bottomLeft()};
}

void AwesomeRectRoi::updateGeometry()
{
    setBodyRect(m_bodyRect);
}

QRectF AwesomeRectRoi::roiRect() const
{
    return rect();
}

// Derives all zones from the body. With a handle size of 16 and the body (-50, -30, 100, 60), the
// item rectangle is (-66, -46, 132, 92), the outer one (-54, -34, 108, 68) and the inner one (-46,
// -26, 92, 52). Edges are grabbed between inner and outer, and the margin beyond the outer one
// turns the item.
void AwesomeRectRoi::setBodyRect(const QRectF &body)
{
    prepareGeometryChange();
    const double h = handleSize();
    const double quarter = h / 4.0;
    setRect(body.adjusted(-h, -h, h, h));
    m_bodyRect = body;
    m_innerRect = body.adjusted(quarter, quarter, -quarter, -quarter);
    m_outerRect = body.adjusted(-quarter, -quarter, quarter, quarter);
    setTransformOriginPoint(body.center());
}

// Tests x and y separately, so a point near a corner gets two codes. With the inner rectangle
// starting at (-46, -26), the point (-48, -28) gives left and top, while (-48, 0) gives left only.
// On a body narrower than the band the left and top tests win, as they come first.
AwesomeRectRoi::EdgeHit AwesomeRectRoi::edgeAt(qreal x, qreal y) const
{
    EdgeHit codes;
    if (!m_outerRect.contains(x, y))
        return codes;
    if (x < m_innerRect.left())
        codes.x = EdgeLeft;
    else if (x > m_innerRect.right())
        codes.x = EdgeRight;
    if (y < m_innerRect.top())
        codes.y = EdgeTop;
    else if (y > m_innerRect.bottom())
        codes.y = EdgeBottom;
    return codes;
}

// Numbers the eight directions around the body clockwise on screen from 0 at the right, as y grows
// downwards. A point over the body itself gives 2, which can happen while a turn is in progress.
int AwesomeRectRoi::directionAt(qreal x, qreal y) const
{
    const QRectF &body = m_bodyRect;
    const bool above = y < body.top();
    const bool below = y > body.bottom();
    if (x < body.left())
        return above ? 5 : below ? 3 : 4;
    if (x > body.right())
        return above ? 7 : below ? 1 : 0;
    return above ? 6 : 2;
}

// With y pointing down the angle grows clockwise, the same sense as the item's rotation.
float AwesomeRectRoi::angleAt(qreal x, qreal y) const
{
    const QPointF origin = transformOriginPoint();
    return std::atan2(static_cast<float>(y - origin.y()), static_cast<float>(x - origin.x()));
}

Qt::CursorShape AwesomeRectRoi::resizeCursorShape(EdgeHit codes, int sector)
{
    if (!codes.any())
        return Qt::ArrowCursor;
    int step = 0;
    if ((codes.x == EdgeLeft && codes.y == EdgeTop) || (codes.x == EdgeRight && codes.y == EdgeBottom))
        step = 1;
    else if ((codes.x == EdgeRight && codes.y == EdgeTop) || (codes.x == EdgeLeft && codes.y == EdgeBottom))
        step = 3;
    else if (codes.x != EdgeNone)
        step = 0;
    else
        step = 2;
    static const std::array<Qt::CursorShape, 4> kShapes = {Qt::SizeHorCursor, Qt::SizeFDiagCursor,
                                                           Qt::SizeVerCursor, Qt::SizeBDiagCursor};
    // The remainder of a negative number is negative in C++, hence the second wrap: sector -3 with
    // step 0 gives -3, then 1. A top edge (step 2) at sector 1 gives 3, the other diagonal.
    const int wrapped = (((sector + step) % 4) + 4) % 4;
    return kShapes[static_cast<size_t>(wrapped)];
}

void AwesomeRectRoi::updateCursor(qreal x, qreal y)
{
    const EdgeHit codes = edgeAt(x, y);
    const int sector = rotationSector(rotation());
    QCursor cursor;
    // During a turn the rotate cursor stays, even when the pointer passes over an edge or the
    // body.
    if (codes.any() && !m_rotating)
        cursor = QCursor(resizeCursorShape(codes, sector));
    else if (!m_outerRect.contains(x, y) || m_rotating)
        cursor = rotateCursor(directionAt(x, y) + sector);
    else
        cursor = QCursor(Qt::SizeAllCursor);
    setViewCursor(scene(), cursor);
}

// Moves the edges named in `codes` to (x, y), recentres the body on the origin and shifts the item
// so that the opposite corner stays put. Dragging the right edge of (-50, -30, 100, 60) to x = 70
// gives (-60, -30, 120, 60). The top-left anchors differ by (10, 0), so the item moves 10 along
// its own x axis.
void AwesomeRectRoi::resizeTo(qreal x, qreal y, EdgeHit codes)
{
    double left = m_bodyRect.left();
    double right = m_bodyRect.right();
    double top = m_bodyRect.top();
    double bottom = m_bodyRect.bottom();
    if (codes.x == EdgeLeft)
        left = x;
    else if (codes.x == EdgeRight)
        right = x;
    if (codes.y == EdgeTop)
        top = y;
    else if (codes.y == EdgeBottom)
        bottom = y;
    // An edge dragged across its opposite leaves a thin body instead of flipping it.
    const double w = std::max(hxViewer::kMinRectSide, right - left);
    const double h = std::max(hxViewer::kMinRectSide, bottom - top);
    const QRectF body(-w / 2.0, -h / 2.0, w, h);
    if (sameRect(body, m_bodyRect))
        return;

    QPointF (QRectF::*anchor)() const = &QRectF::bottomRight;
    if (codes.x == EdgeRight && codes.y == EdgeTop)
        anchor = &QRectF::bottomLeft;
    else if (codes.x == EdgeLeft && codes.y == EdgeBottom)
        anchor = &QRectF::topRight;
    else if (codes.x == EdgeRight || codes.y == EdgeBottom)
        anchor = &QRectF::topLeft;
    // Mapped through the item's transform, so the anchor also stays for a rotated item.
    setPos(mapToParent((m_bodyRect.*anchor)() - (body.*anchor)()));
    // Must follow setPos(), which still needs the old body for the anchor.
    setBodyRect(body);
}

bool AwesomeRectRoi::constrainToLimit()
{
    if (m_limitRect.isNull() || !m_limitRect.isValid())
        return true;
    bool unchanged = true;
    // Each shift moves the whole item, so a later corner can undo an earlier one when the body is
    // too large. A body 240 wide in a limit from 0 to 200 ends here at -40 to 200, and the next
    // loop cuts its left edge to 0.
    for (const CornerEdges &corner : kLimitCorners) {
        const QPointF shift = offsetIntoLimit(mapToParent((m_bodyRect.*corner.corner)()));
        if (!shift.isNull()) {
            setPos(pos() + shift);
            unchanged = false;
        }
    }
    // Whatever still sticks out after the shifts is larger than the limit: cut it off.
    for (const CornerEdges &corner : kLimitCorners) {
        const QPointF inParent = mapToParent((m_bodyRect.*corner.corner)());
        const QPointF shift = offsetIntoLimit(inParent);
        if (!shift.isNull()) {
            const QPointF target = mapFromParent(inParent + shift);
            resizeTo(target.x(), target.y(), corner.codes);
            unchanged = false;
        }
    }
    return unchanged;
}

QPolygonF AwesomeRectRoi::limitInItem() const
{
    return mapFromParent(m_limitRect);
}

QPointF AwesomeRectRoi::itemPointAt(QPointF scenePoint) const
{
    return sceneTransform().inverted().map(scenePoint);
}

QRectF AwesomeRectRoi::boundingRect() const
{
    // paint() shades up to the limit in this case, so the bounds must cover it.
    if (detectMode() && !m_limitRect.isNull())
        return limitInItem().boundingRect();
    return rect();
}

QPainterPath AwesomeRectRoi::shape() const
{
    QPainterPath path;
    // The strips overlap at the corners; odd-even filling would leave holes there.
    path.setFillRule(Qt::WindingFill);
    const QRectF r = rect();
    if (isActive()) {
        path.addRect(r);
        return path;
    }
    // An inactive region reacts only on a frame around its outline, so pointer events in the
    // middle of a large one reach the items below.
    const double t = static_cast<int>(2.0 * handleSize());
    path.addRect(QRectF(r.left(), r.top(), r.width(), t));
    path.addRect(QRectF(r.left(), r.bottom() - t, r.width(), t));
    path.addRect(QRectF(r.left(), r.top(), t, r.height()));
    path.addRect(QRectF(r.right() - t, r.top(), t, r.height()));
    return path;
}

void AwesomeRectRoi::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    painter->save();
    const QColor colour = paintColor(widget);
    painter->setPen(QPen(colour, hxViewer::kRectOutlineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_bodyRect);
    drawLabel(painter, widget);

    if (isActive()) {
        const QColor light = colour.lighter(hxViewer::kHoverLighterFactor);
        painter->setPen(QPen(light, hxViewer::kRectGrabPointWidth));
        const QList<QPointF> corners = keyPoints();
        for (int i = 0; i < corners.size(); ++i) {
            const QPointF &here = corners.at(i);
            // The remainder joins the last corner to the first, so four corners give eight marks.
            const QPointF &next = corners.at((i + 1) % corners.size());
            painter->drawPoint(here);
            painter->drawPoint((here + next) / 2.0);
        }
        // The item's own axes: solid toward its right and up, dotted toward its left and down.
        const QPointF c = m_bodyRect.center();
        const double arm = hxViewer::kRectAxisArm;
        painter->setPen(QPen(light, hxViewer::kRectOutlineWidth, Qt::SolidLine));
        painter->drawLine(c, c + QPointF(arm, 0));
        painter->drawLine(c, c + QPointF(0, -arm));
        painter->setPen(QPen(light, hxViewer::kRectOutlineWidth, Qt::DotLine));
        painter->drawLine(c, c + QPointF(-arm, 0));
        painter->drawLine(c, c + QPointF(0, arm));
    }

    if (detectMode() && !m_limitRect.isNull()) {
        QColor shade = colour;
        shade.setAlpha(hxViewer::kDetectShadeAlpha);
        QPainterPath between;
        // The body lies within the limit polygon and is counted twice there, so it stays unshaded.
        between.setFillRule(Qt::OddEvenFill);
        between.addPolygon(limitInItem());
        between.addRect(m_bodyRect);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(shade, Qt::SolidPattern));
        painter->drawPath(between);
    }
    painter->restore();
}

void AwesomeRectRoi::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // An edge drag keeps the cursor it began with.
    if (m_edgeHit.any())
        return;
    updateCursor(event->pos().x(), event->pos().y());
    setHovered(true);
}

void AwesomeRectRoi::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event)
    leaveHover();
}

void AwesomeRectRoi::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    selectOnPress();
    const QPointF p = event->pos();
    m_edgeHit = edgeAt(p.x(), p.y());
    if (m_edgeHit.any()) {
        // Accepting without the base handler keeps the mouse grabbed for this item, but does not
        // start an ordinary move.
        event->accept();
        return;
    }
    if (m_outerRect.contains(p)) {
        QGraphicsRectItem::mousePressEvent(event);
        return;
    }
    m_rotating = true;
    event->accept();
}

void AwesomeRectRoi::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_locked)
        return;
    const QPointF p = itemPointAt(event->scenePos());
    if (m_edgeHit.any()) {
        resizeTo(p.x(), p.y(), m_edgeHit);
    } else if (m_rotating) {
        // Both points go through the item's current transform, so their difference is the
        // pointer's turn alone.
        const QPointF last = itemPointAt(event->lastScenePos());
        // Single precision and the four-decimal pi on purpose: the turn per step stays as
        // operators know it.
        const float step = (angleAt(p.x(), p.y()) - angleAt(last.x(), last.y())) / hxViewer::kDragPi * 180.0f;
        setRotation(rotation() + step);
        updateCursor(p.x(), p.y());
    } else {
        QGraphicsRectItem::mouseMoveEvent(event);
    }
    // Needed after a turn too, since turning can push corners out of the limit.
    constrainToLimit();
    emit roiChanged();
}

void AwesomeRectRoi::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_edgeHit = EdgeHit();
    m_rotating = false;
    QGraphicsRectItem::mouseReleaseEvent(event);
}
