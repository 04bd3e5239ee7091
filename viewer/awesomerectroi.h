#pragma once

#include "awesomeroibase.h"

#include <QGraphicsRectItem>
#include <QSizeF>

// Rotatable rectangle region: a body centred on the item's origin that the operator moves by
// dragging its inside, resizes by an edge or a corner (the opposite corner stays on the
// picture) and rotates by dragging just outside its border. Region type 1. GUI thread only.
class AwesomeRectRoi : public AwesomeRoiBase, public QGraphicsRectItem
{
    Q_OBJECT

public:
    // Edge codes of an edge zone: x 0 none, 1 left, 2 right; y 0 none, 1 top, 2 bottom.
    struct EdgeHit
    {
        int x = 0;
        int y = 0;
        bool any() const { return x != 0 || y != 0; }
        bool operator==(const EdgeHit &other) const { return x == other.x && y == other.y; }
    };
    enum EdgeCode { EdgeNone = 0, EdgeLeft = 1, EdgeRight = 2, EdgeTop = 1, EdgeBottom = 2 };

    // A movable region with a body of `size` (absolute values expected) centred on its origin.
    AwesomeRectRoi(AwesomeRoiStyle *style, QSizeF size, QGraphicsItem *parent = nullptr);
    ~AwesomeRectRoi() override;

    // The region's flags and selection, not QGraphicsItem's (Qt's item selection plays no part).
    using AwesomeRoiBase::isActive;
    using AwesomeRoiBase::isSelected;
    using AwesomeRoiBase::setSelected;

    QGraphicsItem *item() override { return this; }
    // Body corners: top-left, top-right, bottom-right, bottom-left.
    QList<QPointF> keyPoints() const override;
    void updateGeometry() override;
    // The item's own rectangle: the body grown by a full handle.
    QRectF roiRect() const override;
    // Shifts the item until every body corner lies inside the limit, then shrinks the body at
    // the corners still outside (a body larger than the limit). True when nothing changed;
    // true without a valid limit.
    bool constrainToLimit() override;

    // Sets the body (item coordinates) and the rectangles derived from it; the item's own
    // rectangle becomes the body grown by a full handle, the transform origin the body's centre.
    // Does not move the item.
    void setBodyRect(const QRectF &body);
    QRectF bodyRect() const { return m_bodyRect; }
    // The body shrunk and grown by a quarter handle.
    QRectF innerRect() const { return m_innerRect; }
    QRectF outerRect() const { return m_outerRect; }

    // Edge zone under the item point (x, y): the ring half a handle wide around the body's
    // border; a point near a corner gets both codes; none outside that ring.
    EdgeHit edgeAt(qreal x, qreal y) const;
    // Direction (45-degree steps clockwise from east on the unrotated item) of a point outside
    // the body, for the rotate cursor.
    int directionAt(qreal x, qreal y) const;
    // Angle (radians, single precision) of the item point (x, y) about the transform origin.
    float angleAt(qreal x, qreal y) const;
    // Shows the cursor for the item point (x, y) on the view: a resize cursor on an edge zone,
    // the rotate cursor outside the body ring, the move cursor inside.
    void updateCursor(qreal x, qreal y);
    // Moves the edges named by `codes` to the item point (x, y), keeps the body centred on the
    // origin (at least 1 unit wide and high) and moves the item so the corner opposite the
    // dragged edges stays where it was in the parent's coordinates.
    void resizeTo(qreal x, qreal y, EdgeHit codes);
    // Resize cursor for edge codes on an item turned into rotation sector `sector`;
    // the arrow cursor without codes.
    static Qt::CursorShape resizeCursorShape(EdgeHit codes, int sector);
    // The edge drag in progress and whether a rotation drag is.
    EdgeHit edgeHit() const { return m_edgeHit; }
    bool isRotating() const { return m_rotating; }

    // In detect mode with a limit: the limit's bounds in item coordinates; else the own rectangle.
    QRectF boundingRect() const override;
    // Idle: a frame of bands two handles thick inside the own rectangle; active: all of it.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPolygonF limitInItem() const;
    // The item point under a scene point, through the item's current transform. A mouse event's
    // own item positions may be mapped through a transform cached before this drag's last
    // step moved the item.
    QPointF itemPointAt(QPointF scenePoint) const;

    QRectF m_bodyRect;
    QRectF m_innerRect;
    QRectF m_outerRect;
    EdgeHit m_edgeHit;
    bool m_rotating = false;
};
