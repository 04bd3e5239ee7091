/*
 * Draws a quadrilateral region and lets the mouse reshape it by its corners and sides.
 * setCorners() derives the outline, the inner polygon, the side bands and the item's polygon from
 * four corners, and both the constructor and a drag go through it. A press stores what hitTest()
 * caught in m_hit; moves then pass through dragSide() to setCorners() and announce the change, and
 * the release clears m_hit. The tolerances come from the style's handle size, so the shapes must
 * be rebuilt when that changes.
 */
#include "awesomeaffineroi.h"

#include "awesomeroicursors.h"
#include "hxuihelpers.h"
#include "hxviewerconstants.h"
#include "hxviewerlog.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Guards the array accesses in dragSide(); the default index -1 of a hit that caught nothing fails
// here.
bool isCornerIndex(int index)
{
    return index >= 0 && index < 4;
}

// The outline moved by (±e, ±e) per corner, signs fixed for corners in top-left, top-right,
// bottom-right, bottom-left order: e < 0 grows it, e > 0 shrinks it.
QPolygonF offsetPolygon(const AwesomeAffineRoi::Corners &c, double e)
{
    // The first corner is repeated to close the polygon. With e = -3 a corner c0 at (0, 0) goes to
    // (-3, -3) and c2 at (100, 100) to (103, 103).
    return QPolygonF({c[0] + QPointF(e, e), c[1] + QPointF(-e, e), c[2] + QPointF(-e, -e),
                      c[3] + QPointF(e, -e), c[0] + QPointF(e, e)});
}

// Grab band of the side p-q, widened by `across` on both sides.
QPolygonF band(QPointF p, QPointF q, QPointF across)
{
    // For p (0, 0), q (0, 100) and across (3, 0) this gives a strip from x = -3 to x = 3 over the
    // side's full length.
    return QPolygonF({p - across, p + across, q + across, q - across, p - across});
}

} // namespace

AwesomeAffineRoi::AwesomeAffineRoi(AwesomeRoiStyle *style, const Corners &corners, QGraphicsItem *parent)
    : AwesomeRoiBase(style, AffineRoi)
    , QGraphicsPolygonItem(parent)
{
    setCorners(corners);
    setAcceptHoverEvents(true);
    updateZValue();
}

AwesomeAffineRoi::~AwesomeAffineRoi() = default;

// Item coordinates; the viewer's makeRoiInfo() maps them to picture pixels.
QList<QPointF> AwesomeAffineRoi::keyPoints() const
{
    return {m_corners[0], m_corners[1], m_corners[2], m_corners[3]};
}

void AwesomeAffineRoi::updateGeometry()
{
    // The corners stay as they are, but the handle size may have changed with the zoom, and the
    // bands and both offset polygons depend on it.
    setCorners(m_corners);
}

void AwesomeAffineRoi::setCorners(const Corners &corners)
{
    // A handle of 12 units gives d = 3: the item's polygon reaches 3 units outside the outline,
    // the inner polygon starts 3 units inside it, and a side band is 6 units wide.
    const double d = handleSize() / 4.0;
    const Corners &c = corners;
    m_outline = QPolygonF({c[0], c[1], c[2], c[3], c[0]});
    // setPolygon() announces the geometry change itself.
    setPolygon(offsetPolygon(c, -d));
    m_innerPolygon = offsetPolygon(c, d);
    m_leftBand = band(c[0], c[3], QPointF(d, 0));
    m_rightBand = band(c[1], c[2], QPointF(d, 0));
    m_topBand = band(c[0], c[1], QPointF(0, d));
    m_bottomBand = band(c[2], c[3], QPointF(0, d));
    m_corners = corners;
    setTransformOriginPoint(polygonCentroid(m_innerPolygon));
}

AffineRoiHit AwesomeAffineRoi::hitTest(qreal x, qreal y) const
{
    const QPointF p(x, y);
    // Tested first, so the inside wins over the corner boxes. With a handle of 12 and a square
    // whose c0 is (0, 0), the point (5, 5) catches nothing, while (2, 8) catches corner 0.
    if (m_innerPolygon.containsPoint(p, Qt::WindingFill))
        return AffineRoiHit();
    if (m_cornerHandles) {
        const double h = handleSize();
        for (int i = 0; i < 4; ++i) {
            // A square box around the corner, not a circle. Where the boxes of a small region
            // overlap, the lower index wins.
            if (std::abs(x - m_corners[i].x()) <= h && std::abs(y - m_corners[i].y()) <= h)
                return AffineRoiHit{AffineRoiHit::KindCorner, AffineRoiHit::ActionCorner, i};
        }
    }
    // The index given with a side is the corner from which dragSide() works out the side's other
    // end: 0 pairs with 3 here, 1 with 2 on the right, 0 with 1 on top and 3 with 2 at the bottom.
    if (m_leftBand.containsPoint(p, Qt::WindingFill))
        return AffineRoiHit{AffineRoiHit::KindSide, AffineRoiHit::ActionLeft, 0};
    if (m_rightBand.containsPoint(p, Qt::WindingFill))
        return AffineRoiHit{AffineRoiHit::KindSide, AffineRoiHit::ActionRight, 1};
    if (m_topBand.containsPoint(p, Qt::WindingFill))
        return AffineRoiHit{AffineRoiHit::KindSide, AffineRoiHit::ActionTop, 0};
    if (m_bottomBand.containsPoint(p, Qt::WindingFill))
        return AffineRoiHit{AffineRoiHit::KindSide, AffineRoiHit::ActionBottom, 3};
    return AffineRoiHit();
}

// Changes just the action. The kind stays KindCorner, which is what makes dragSide() stretch the
// side instead of sliding it; an index outside 0 to 3 leaves the hit as it was.
AffineRoiHit AwesomeAffineRoi::cornerToSide(AffineRoiHit hit, bool vertical)
{
    switch (hit.index) {
    case 0:
        hit.action = vertical ? AffineRoiHit::ActionLeft : AffineRoiHit::ActionTop;
        break;
    case 1:
        hit.action = vertical ? AffineRoiHit::ActionRight : AffineRoiHit::ActionTop;
        break;
    case 2:
        hit.action = vertical ? AffineRoiHit::ActionRight : AffineRoiHit::ActionBottom;
        break;
    case 3:
        hit.action = vertical ? AffineRoiHit::ActionLeft : AffineRoiHit::ActionBottom;
        break;
    default:
        break;
    }
    return hit;
}

AwesomeAffineRoi::UnitVector AwesomeAffineRoi::unitVector(QPointF p, QPointF q)
{
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double length = std::hypot(dx, dy);
    // Written as a negation so that a NaN length also ends here, before the division.
    if (!(length > 0.0))
        return UnitVector();
    return UnitVector{dx / length, dy / length, length};
}

void AwesomeAffineRoi::dragSide(const Corners &corners, qreal dx, qreal dy, const AffineRoiHit &hit)
{
    // The unit vectors run left to right or top to bottom, so a positive t moves right or down
    // along the side. The corner j is the side's other end, and shrinking tells whether the
    // leading corner i is heading towards it.
    const Corners &c = corners;
    const int i = hit.index;
    UnitVector u;
    double t = 0.0;
    int j = -1;
    bool shrinking = false;
    // A side of no length has no direction of its own: it moves along the axis of the drag.
    QPointF axis;
    switch (hit.action) {
    case AffineRoiHit::ActionTop:
        u = unitVector(c[0], c[1]);
        t = dx;
        j = 1 - i;
        shrinking = (i == 0 && t > 0) || (i == 1 && t < 0);
        axis = QPointF(1, 0);
        break;
    case AffineRoiHit::ActionBottom:
        u = unitVector(c[3], c[2]);
        t = dx;
        j = 5 - i;
        shrinking = (i == 3 && t > 0) || (i == 2 && t < 0);
        axis = QPointF(1, 0);
        break;
    case AffineRoiHit::ActionLeft:
        u = unitVector(c[0], c[3]);
        t = dy;
        j = 3 - i;
        shrinking = (i == 0 && t > 0) || (i == 3 && t < 0);
        axis = QPointF(0, 1);
        break;
    default:
        u = unitVector(c[1], c[2]);
        t = dy;
        j = 3 - i;
        shrinking = (i == 1 && t > 0) || (i == 2 && t < 0);
        axis = QPointF(0, 1);
        break;
    }
    // Checked before i and j are used as indices: a bottom hit with index 0, for example, gives j
    // = 5.
    if (!isCornerIndex(i) || !isCornerIndex(j)) {
        qCWarning(hxViewerLog) << "AwesomeAffineRoi::dragSide: no side for corner" << i << "action" << hit.action;
        return;
    }
    if (u.length == 0.0) {
        u.x = axis.x();
        u.y = axis.y();
    }
    // A side already shorter than the minimum is not shrunk further.
    const double room = std::max(0.0, u.length - hxViewer::kMinAffineSide);
    // Both ends of the side move by t, so it loses twice |t|. With a length of 10 and a minimum of
    // 2 the room is 8; a t of 6 would take 12, so it is cut to 4 and the side ends at length 2.
    if (hit.kind == AffineRoiHit::KindCorner && shrinking && std::abs(2.0 * t) > room)
        t = std::copysign(room / 2.0, t);

    // The whole displacement is laid along the side: t = 10 on a side with direction (0.6, 0.8)
    // gives a step of (6, 8).
    const QPointF step(t * u.x, t * u.y);
    Corners moved = corners;
    moved[static_cast<size_t>(i)] += step;
    // Opposite steps keep the side's midpoint in place; equal steps keep its length and direction.
    if (hit.kind == AffineRoiHit::KindCorner)
        moved[static_cast<size_t>(j)] -= step;
    else
        moved[static_cast<size_t>(j)] += step;
    setCorners(moved);
}

void AwesomeAffineRoi::updateCursor(qreal x, qreal y)
{
    const AffineRoiHit hit = hitTest(x, y);
    const bool onHandle = hit.kind == AffineRoiHit::KindCorner || hit.kind == AffineRoiHit::KindSide;
    setViewCursor(scene(), QCursor(onHandle ? Qt::PointingHandCursor : Qt::ArrowCursor));
}

QPainterPath AwesomeAffineRoi::shape() const
{
    return QGraphicsPolygonItem::shape();
}

void AwesomeAffineRoi::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    painter->save();
    const QColor colour = paintColor(widget);
    const double width = outlineWidth();
    painter->setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // The true outline is drawn, not the item's polygon, which is larger by the grab margin.
    painter->drawPolygon(m_outline, Qt::OddEvenFill);
    // An active region also shows dots at its corners and at the middle of its sides; the modulo
    // joins the last corner to the first.
    if (isActive()) {
        painter->setPen(QPen(colour.lighter(hxViewer::kHoverLighterFactor), 2.0 * width));
        for (size_t i = 0; i < m_corners.size(); ++i) {
            const QPointF &here = m_corners[i];
            const QPointF &next = m_corners[(i + 1) % m_corners.size()];
            painter->drawPoint(here);
            painter->drawPoint((here + next) / 2.0);
        }
    }
    painter->restore();
}

void AwesomeAffineRoi::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // While a handle is held, the cursor and hover state stay as the press left them.
    if (m_hit.isActive())
        return;
    updateCursor(event->pos().x(), event->pos().y());
    setHovered(true);
}

void AwesomeAffineRoi::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event)
    leaveHover();
}

void AwesomeAffineRoi::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    selectOnPress();
    m_hit = hitTest(event->pos().x(), event->pos().y());
    m_pressPos = event->pos();
    if (m_hit.isActive()) {
        // Kept for corner drags, which restart from this shape at each move. Accepting the press
        // makes this item receive the moves that follow.
        m_pressCorners = m_corners;
        event->accept();
        return;
    }
    // Neither movable nor selectable: the press goes on to the items below (the picture pans).
    QGraphicsPolygonItem::mousePressEvent(event);
}

void AwesomeAffineRoi::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_hit.isActive()) {
        QGraphicsPolygonItem::mouseMoveEvent(event);
        return;
    }
    const QPointF p = event->pos();
    // The dragged side can switch between horizontal and vertical during one drag. Working from
    // the press shape undoes the stretch of the side led before; steps added up would leave it in
    // place.
    if (m_hit.kind == AffineRoiHit::KindCorner && isCornerIndex(m_hit.index)) {
        // Each step starts afresh from the shape at the press, led by the corner's press position.
        const bool vertical = std::abs(p.y() - m_pressPos.y()) > std::abs(p.x() - m_pressPos.x());
        const QPointF led = m_pressCorners[static_cast<size_t>(m_hit.index)];
        dragSide(m_pressCorners, p.x() - led.x(), p.y() - led.y(), cornerToSide(m_hit, vertical));
    } else {
        // A slide is added up move by move, so m_pressPos has to advance with the corners or the
        // same distance would be applied again.
        dragSide(m_corners, p.x() - m_pressPos.x(), p.y() - m_pressPos.y(), m_hit);
        m_pressPos = p;
    }
    emit roiChanged();
}

void AwesomeAffineRoi::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_hit = AffineRoiHit();
    QGraphicsPolygonItem::mouseReleaseEvent(event);
}
