#pragma once

#include "hx_roi_node.h"
#include "hximgviewer.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QRectF>

#include <list>
#include <optional>

class QGraphicsLineItem;
class QGraphicsRectItem;

// The picture view of the detection screen: zooms like its base but does not pan, and draws
// lines and rectangles with the mouse (one record per rectangle), resizes a selected rectangle
// by its edges and deletes it with the Delete key. GUI thread only.
class RoiImgViewer : public hxImgViewer
{
    Q_OBJECT

public:
    // Draw types (setDrawType()).
    enum DrawType { DrawTypeLine = 0, DrawTypeRect = 1, DrawTypeNone = 2 };
    // Edge codes of hitTestRectEdge().
    enum Edge { EdgeLeft = 0, EdgeRight = 1, EdgeTop = 2, EdgeBottom = 3, EdgeNone = 4 };

    explicit RoiImgViewer(QWidget *parent = nullptr);
    ~RoiImgViewer() override;

    // Shows the picture like the base view, but the picture can be neither dragged nor
    // selected. Null when the base shows nothing.
    QGraphicsItem *setImg(const QImage &image) override;
    // Also forgets every drawn item and record, which the cleared scene deletes.
    void clearImg() override;

    // DrawTypeLine, DrawTypeRect or DrawTypeNone: what a left drag on empty scene draws.
    void setDrawType(int type);
    int drawType() const { return m_drawType; }

    // Files `rect` (scene units) with a default pen; its record gets `scale`, `imageName`, `id`
    // and `valid`; an invalid one is drawn in `colour`. Draw type, fixed scale and image name
    // are restored afterwards.
    void drawRect(const QRectF &rect, double scale, const QString &imageName, const QString &id,
                  bool valid, const QColor &colour);
    // Files `rect` in the drawing pen with the record identifier `id`; the draw type stays
    // DrawTypeRect afterwards, so later drags on empty scene draw rectangles.
    void drawRect(const QRectF &rect, const QString &id);
    // Files `line` (scene units) in the drawing pen; the draw type is DrawTypeNone afterwards.
    void drawLine(const QLineF &line);
    // Deletes the filed items of item type `type` (QGraphicsItem::type(); below 0: all) and,
    // for rectangles or all, their records; also drops an item still being drawn.
    void clearRois(int type);
    // Deletes every filed item and record; an item still being drawn stays.
    void clearAllRois();

    // Scale at which a picture of `pictureSize` fits this view (see hxViewGeometry::fitViewScale);
    // no value while the view is hidden or unsized.
    std::optional<double> fitScale(QSize pictureSize) const;

    // Filed items by their QGraphicsItem::type() (3 rectangle, 6 line), in filing order.
    const QMap<int, QList<QGraphicsItem *>> &roiItems() const { return m_roiItems; }
    // One record per filed rectangle, in filing order. The list never moves a record, so a
    // pointer to one stays valid until that record is removed.
    const std::list<HX_ROI_NODE> &roiNodes() const { return m_roiNodes; }
    // Record of the selected rectangle, or null.
    HX_ROI_NODE *selectedRoiNode() const { return m_selectedNode; }

    // `rect` grown by `distance` on every side.
    static QRectF inflatedRect(const QRectF &rect, qreal distance);
    // Edge of `rect` within `tolerance` of `point` (same coordinates): EdgeNone outside the
    // inflated rectangle (its border counts as inside), else the first of left, right, top,
    // bottom closer than `tolerance`, so left or right wins near a corner.
    static int hitTestRectEdge(const QRectF &rect, const QPointF &point, qreal tolerance);
    // A line offers no edge to drag: always EdgeNone.
    static int hitTestLineEdge(const QLineF &line, const QPointF &point, qreal tolerance);

signals:
    // Left release while an item is selected.
    void roiChanged(QGraphicsItem *pItem);
    // Left release that ends a drawing, with the new item.
    void roiAdded(QGraphicsItem *pItem);
    // The selected record changed; null when the selection holds no filed rectangle.
    void roiSelectionChanged(HX_ROI_NODE *pSelectedRoiNode);

protected slots:
    void updateSelectedRoiNode();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QGraphicsItem *selectedItem() const;
    HX_ROI_NODE *lastRoiNode();
    HX_ROI_NODE *findRoiNode(const QGraphicsItem *item);

    void createDrawingItem();
    void updateDrawingItem();
    void finishDrawingItem();
    void removeDrawingItem();
    void resetDrawingItems();
    void addRoiNode(QGraphicsItem *item);
    // Deletes the filed items of `type` (below 0: all) and drops their map entries.
    void deleteFiledItems(int type);
    void dropRecords();

    float m_tolerance;
    int m_edge = EdgeNone;
    int m_drawType = DrawTypeNone;
    QLineF m_line;
    QRectF m_rect;
    QGraphicsLineItem *m_lineItem = nullptr;
    QGraphicsRectItem *m_rectItem = nullptr;
    QMap<int, QList<QGraphicsItem *>> m_roiItems;
    std::list<HX_ROI_NODE> m_roiNodes;
    HX_ROI_NODE *m_selectedNode = nullptr;
};
