#pragma once

#include "awesomeroibase.h"

#include <QGraphicsPolygonItem>
#include <QPolygonF>

#include <array>

// What a press on a four-corner region caught.
struct AffineRoiHit
{
    enum Kind { KindNone = 0, KindCorner = 1, KindSide = 2 };
    enum Action { ActionNone = 0, ActionTop = 1, ActionBottom = 2, ActionLeft = 3, ActionRight = 4, ActionCorner = 5 };

    int kind = KindNone;
    int action = ActionNone;
    // The corner that leads the drag (0 to 3), or -1.
    int index = -1;

    // Both a kind and an action: the press started a drag.
    bool isActive() const { return kind != KindNone && action != ActionNone; }
    bool operator==(const AffineRoiHit &other) const
    {
        return kind == other.kind && action == other.action && index == other.index;
    }
};

// Quadrilateral region of four free corners c0 to c3 (top-left, top-right, bottom-right,
// bottom-left in the picture's axes). Dragging a side slides it along itself; dragging a
// corner stretches or shrinks one of its sides about the side's midpoint. It is not moved as a
// whole. Region type 2. GUI thread only.
class AwesomeAffineRoi : public AwesomeRoiBase, public QGraphicsPolygonItem
{
    Q_OBJECT

public:
    using Corners = std::array<QPointF, 4>;

    // Unit vector and length of a segment; a zero-length segment gives (0, 0) and 0.
    struct UnitVector
    {
        double x = 0.0;
        double y = 0.0;
        double length = 0.0;
    };

    AwesomeAffineRoi(AwesomeRoiStyle *style, const Corners &corners, QGraphicsItem *parent = nullptr);
    ~AwesomeAffineRoi() override;

    // The region's flags and selection, not QGraphicsItem's (Qt's item selection plays no part).
    using AwesomeRoiBase::isActive;
    using AwesomeRoiBase::isSelected;
    using AwesomeRoiBase::setSelected;

    QGraphicsItem *item() override { return this; }
    // c0, c1, c2, c3.
    QList<QPointF> keyPoints() const override;
    void updateGeometry() override;

    // Rebuilds outline, grab bands and the item's polygon (the outline grown by a quarter
    // handle) from four corners in item coordinates; the transform origin becomes the mean of
    // the inner polygon's five points.
    void setCorners(const Corners &corners);
    const Corners &corners() const { return m_corners; }
    QPolygonF outline() const { return m_outline; }
    // The outline shrunk by a quarter handle: a press inside it catches nothing.
    QPolygonF innerPolygon() const { return m_innerPolygon; }

    // What a press at the item point (x, y) catches: nothing inside the inner polygon, else a
    // corner within a full handle, else a side band.
    AffineRoiHit hitTest(qreal x, qreal y) const;
    // A corner hit turned into the side it drags: with `vertical` (the pointer moved further in
    // y than in x) the corner's left or right side, else its top or bottom side.
    static AffineRoiHit cornerToSide(AffineRoiHit hit, bool vertical);
    // One drag step from `corners`: the pointer displacement in x (top, bottom) or y (left,
    // right) laid along the side of `hit`; a side hit slides the side, a corner hit grows or
    // shrinks it about its midpoint (never below 2 units). Applies the result with
    // setCorners(); nothing for a hit whose corner index is out of range.
    void dragSide(const Corners &corners, qreal dx, qreal dy, const AffineRoiHit &hit);
    // Unit vector from p to q and their distance.
    static UnitVector unitVector(QPointF p, QPointF q);
    // Pointing-hand cursor on the view over a corner or a side, else the arrow.
    void updateCursor(qreal x, qreal y);
    // The press in progress.
    AffineRoiHit currentHit() const { return m_hit; }

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    Corners m_corners;
    QPolygonF m_outline;
    QPolygonF m_innerPolygon;
    QPolygonF m_leftBand;
    QPolygonF m_rightBand;
    QPolygonF m_topBand;
    QPolygonF m_bottomBand;
    AffineRoiHit m_hit;
    Corners m_pressCorners;
    QPointF m_pressPos;
    bool m_cornerHandles = true;
};
