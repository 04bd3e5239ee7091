#pragma once

#include "awesomeroibase.h"

#include <QGraphicsEllipseItem>

// Point region: a circle of a given radius around the item's origin, which is the point,
// optionally with a cross through it. The operator drags it as a whole; a locked point stays
// and reports the attempt (roiLockIng()) instead. Region type 3. GUI thread only.
class AwesomePointRoi : public AwesomeRoiBase, public QGraphicsEllipseItem
{
    Q_OBJECT

public:
    // A movable point with a circle of `radius` (non-negative expected).
    AwesomePointRoi(AwesomeRoiStyle *style, double radius, QGraphicsItem *parent = nullptr);
    ~AwesomePointRoi() override;

    // The region's flags and selection, not QGraphicsItem's (Qt's item selection plays no part).
    using AwesomeRoiBase::isActive;
    using AwesomeRoiBase::isSelected;
    using AwesomeRoiBase::setSelected;

    QGraphicsItem *item() override { return this; }
    // The centre, (0, 0).
    QList<QPointF> keyPoints() const override;
    void updateGeometry() override;
    // Moves the point onto the nearest point of a valid limit; true when it was inside.
    bool constrainToLimit() override;

    // Circle of radius `r` around the origin, which also becomes the transform origin.
    void setRadius(double r);
    double radius() const { return m_circleRect.width() / 2.0; }
    // Turns the item by `degrees` and shows the cross from then on.
    void setAngle(double degrees);
    bool isCrossShown() const { return m_crossShown; }
    // Move cursor on the view while the item is movable.
    void updateCursor(qreal x, qreal y);

    // The label box, its top-left corner at the centre.
    QRectF labelRect() const override;
    // (-r, -2r, 2r, 4r) grown by the outline width on every side.
    QRectF boundingRect() const override;
    // The circle: pointer events reach the item only inside it.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    // The outline width, and with it the bounding rectangle, follows the active state.
    void activeStateChanging() override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QRectF m_circleRect;
    bool m_crossShown = false;
};
