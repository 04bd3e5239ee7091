/*
 * Lets the operator draw lines and rectangles over a picture, select and move them, resize
 * rectangles and delete them, with a record kept for each filed rectangle. A press creates the
 * unfinished item, moves stretch it and the release files it: the pointer passes from m_lineItem
 * or m_rectItem to m_roiItems, and a rectangle also gets an entry in m_roiNodes. The scene's
 * selectionChanged signal drives m_selectedNode, so deleting a selected item re-enters this class
 * through updateSelectedRoiNode(). The removal code is ordered around that re-entry. drawRect()
 * and drawLine() run the same create and finish steps without the mouse.
 */
#include "roiimgviewer.h"

#include "hxviewerconstants.h"
#include "hxviewerlog.h"

#include <QDateTime>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPen>
#include <QWheelEvent>

#include <cmath>

RoiImgViewer::RoiImgViewer(QWidget *parent)
    : hxImgViewer(parent)
    , m_tolerance(hxViewer::kEdgeTolerance)
{
    // The records and items travel through queued signals when a receiver lives elsewhere.
    qRegisterMetaType<HX_ROI_NODE *>("HX_ROI_NODE*");
    qRegisterMetaType<QGraphicsItem *>("QGraphicsItem *");
    connect(scene(), &QGraphicsScene::selectionChanged, this, &RoiImgViewer::updateSelectedRoiNode);
}

RoiImgViewer::~RoiImgViewer()
{
    // The scene outlives this part of the object and emits selectionChanged while it deletes
    // selected items; the slot must not run on a half-destroyed view.
    disconnect(scene(), nullptr, this, nullptr);
}

QGraphicsItem *RoiImgViewer::setImg(const QImage &image)
{
    QGraphicsItem *item = hxImgViewer::setImg(image);
    if (!item)
        return nullptr;
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    return item;
}

void RoiImgViewer::clearImg()
{
    // The scene is about to delete every drawn item; nothing may keep pointing at them.
    m_roiItems.clear();
    resetDrawingItems();
    // Clears m_selectedNode and reports it while the items still exist. When the base then deletes
    // a selected item, the slot finds no record, compares null with null and stays silent.
    dropRecords();
    hxImgViewer::clearImg();
}

void RoiImgViewer::setDrawType(int type)
{
    m_drawType = type;
}

std::optional<double> RoiImgViewer::fitScale(QSize pictureSize) const
{
    return hxViewGeometry::fitViewScale(size(), pictureSize);
}

QRectF RoiImgViewer::inflatedRect(const QRectF &rect, qreal distance)
{
    return QRectF(rect.x() - distance, rect.y() - distance, rect.width() + 2 * distance,
                  rect.height() + 2 * distance);
}

// Example with a tolerance of 5 and a rectangle from (0, 0) to (100, 50): the point (3, 2) is
// close to both left and top and gives EdgeLeft, (50, 2) gives EdgeTop, and (50, 25) lies inside
// but near no edge and gives EdgeNone.
int RoiImgViewer::hitTestRectEdge(const QRectF &rect, const QPointF &point, qreal tolerance)
{
    if (!inflatedRect(rect, tolerance).contains(point))
        return EdgeNone;
    if (std::abs(point.x() - rect.left()) < tolerance)
        return EdgeLeft;
    if (std::abs(point.x() - rect.right()) < tolerance)
        return EdgeRight;
    if (std::abs(point.y() - rect.top()) < tolerance)
        return EdgeTop;
    if (std::abs(point.y() - rect.bottom()) < tolerance)
        return EdgeBottom;
    return EdgeNone;
}

int RoiImgViewer::hitTestLineEdge(const QLineF &line, const QPointF &point, qreal tolerance)
{
    Q_UNUSED(line)
    Q_UNUSED(point)
    Q_UNUSED(tolerance)
    return EdgeNone;
}

QGraphicsItem *RoiImgViewer::selectedItem() const
{
    const QList<QGraphicsItem *> selected = scene()->selectedItems();
    // The scene returns selected items in no particular order, so with several selected this is
    // just one of them.
    return selected.isEmpty() ? nullptr : selected.first();
}

HX_ROI_NODE *RoiImgViewer::lastRoiNode()
{
    return m_roiNodes.empty() ? nullptr : &m_roiNodes.back();
}

// Compares addresses only and never looks into the item, so it also works from the selection slot
// while items are being deleted. A null item matches nothing, since filed records hold real items.
HX_ROI_NODE *RoiImgViewer::findRoiNode(const QGraphicsItem *item)
{
    for (HX_ROI_NODE &node : m_roiNodes) {
        if (node.item == item)
            return &node;
    }
    return nullptr;
}

// Starts an item from m_line or m_rect, which the caller sets first; DrawTypeNone creates nothing.
// An unfinished item is kept and a second request only logged, because overwriting the pointer
// would leave the first item in the scene with nothing here to file or delete it.
void RoiImgViewer::createDrawingItem()
{
    constexpr QGraphicsItem::GraphicsItemFlags drawnFlags =
        QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable;
    if (m_drawType == DrawTypeLine) {
        if (m_lineItem) {
            qCWarning(hxViewerLog).noquote() << tr("line item is already created");
            return;
        }
        m_lineItem = scene()->addLine(m_line, QPen());
        m_lineItem->setFlags(drawnFlags);
    } else if (m_drawType == DrawTypeRect) {
        if (m_rectItem) {
            qCWarning(hxViewerLog).noquote() << tr("rect item is already created");
            return;
        }
        m_rectItem = scene()->addRect(m_rect, QPen(), QBrush());
        m_rectItem->setFlags(drawnFlags);
    }
}

void RoiImgViewer::updateDrawingItem()
{
    // Takes the item's pen by value and changes just colour and width, so its other properties
    // carry over.
    const auto drawingPen = [](QPen pen) {
        pen.setColor(Qt::yellow);
        pen.setWidth(hxViewer::kDrawingPenWidth);
        return pen;
    };
    if (m_drawType == DrawTypeLine) {
        if (!m_lineItem) {
            qCWarning(hxViewerLog).noquote() << tr("line item is not created");
            return;
        }
        m_lineItem->setPen(drawingPen(m_lineItem->pen()));
        m_lineItem->setLine(m_line);
    } else if (m_drawType == DrawTypeRect && m_rectItem) {
        m_rectItem->setPen(drawingPen(m_rectItem->pen()));
        m_rectItem->setRect(m_rect);
    }
}

// Hands the unfinished item over to the filed ones. The member is set to null without deleting,
// which makes room for the next createDrawingItem() and keeps removeDrawingItem() away from a
// filed item.
void RoiImgViewer::finishDrawingItem()
{
    if (m_drawType == DrawTypeLine && m_lineItem) {
        addRoiNode(m_lineItem);
        m_lineItem = nullptr;
    } else if (m_drawType == DrawTypeRect && m_rectItem) {
        addRoiNode(m_rectItem);
        m_rectItem = nullptr;
    }
}

void RoiImgViewer::removeDrawingItem()
{
    // Deleting the item also takes it out of the scene.
    if (m_drawType == DrawTypeLine) {
        delete m_lineItem;
        m_lineItem = nullptr;
    } else if (m_drawType == DrawTypeRect) {
        delete m_rectItem;
        m_rectItem = nullptr;
    }
}

// Forgets the unfinished items without deleting them, unlike removeDrawingItem(). It suits
// clearImg(), where the scene does the deleting and a second delete would be fatal.
void RoiImgViewer::resetDrawingItems()
{
    m_lineItem = nullptr;
    m_rectItem = nullptr;
}

void RoiImgViewer::addRoiNode(QGraphicsItem *item)
{
    const int type = item->type();
    m_roiItems[type].append(item);
    // Lines are filed in m_roiItems only; the rest of the class relies on records belonging to
    // rectangles.
    if (type != QGraphicsRectItem::Type)
        return;
    HX_ROI_NODE node;
    // The default identifier is the clock in milliseconds written in hexadecimal, so 255 would
    // read "ff". Both drawRect() overloads overwrite it with the caller's.
    node.id = QString::number(QDateTime::currentMSecsSinceEpoch(), 16);
    node.scale = fixedScale();
    node.imageName = imgName();
    node.item = item;
    node.valid = true;
    m_roiNodes.push_back(node);
}

void RoiImgViewer::deleteFiledItems(int type)
{
    QList<QGraphicsItem *> doomed;
    if (type < 0) {
        for (const QList<QGraphicsItem *> &items : qAsConst(m_roiItems))
            doomed += items;
        m_roiItems.clear();
    } else {
        // take() removes the entry and returns its list, or an empty list for a type with nothing
        // filed, in which case nothing is deleted.
        doomed = m_roiItems.take(type);
    }
    // The map no longer names them, so the selection slot that deleting a selected item runs
    // sees a consistent view.
    qDeleteAll(doomed);
}

// The pointer is nulled before the signal, so a receiver that asks selectedRoiNode() gets null and
// not a removed record. After deleteFiledItems() the slot has usually reported the lost selection
// already, and then no second signal goes out.
void RoiImgViewer::dropRecords()
{
    m_roiNodes.clear();
    if (m_selectedNode) {
        m_selectedNode = nullptr;
        emit roiSelectionChanged(nullptr);
    }
}

void RoiImgViewer::clearRois(int type)
{
    deleteFiledItems(type);
    if (type < 0 || type == QGraphicsRectItem::Type)
        dropRecords();
    // The unfinished item is not in m_roiItems yet, so deleteFiledItems() cannot reach it; only
    // the one of the current draw type is deleted.
    removeDrawingItem();
}

void RoiImgViewer::clearAllRois()
{
    deleteFiledItems(-1);
    dropRecords();
}

void RoiImgViewer::drawRect(const QRectF &rect, double scale, const QString &imageName,
                            const QString &id, bool valid, const QColor &colour)
{
    const int savedDrawType = m_drawType;
    const QString savedImageName = imgName();
    // addRoiNode() reads the image name and the scale from the view, so both are swapped in before
    // filing and put back at the end. updateDrawingItem() is left out, which keeps the default
    // pen.
    setImgName(imageName);
    m_drawType = DrawTypeRect;
    m_rect = rect;
    createDrawingItem();
    const double savedScale = fixedScale();
    setFixedScale(scale);
    finishDrawingItem();
    // The new record is the last in the list because addRoiNode() appends; identifier and validity
    // can be set only now that it exists.
    if (HX_ROI_NODE *node = lastRoiNode()) {
        node->id = id;
        node->valid = valid;
        auto *item = qgraphicsitem_cast<QGraphicsRectItem *>(node->item);
        if (!valid && item) {
            QPen pen = item->pen();
            pen.setColor(colour);
            item->setPen(pen);
        }
    }
    setFixedScale(savedScale);
    m_drawType = savedDrawType;
    setImgName(savedImageName);
}

void RoiImgViewer::drawRect(const QRectF &rect, const QString &id)
{
    m_drawType = DrawTypeRect;
    m_rect = rect;
    createDrawingItem();
    updateDrawingItem();
    finishDrawingItem();
    if (HX_ROI_NODE *node = lastRoiNode())
        node->id = id;
}

void RoiImgViewer::drawLine(const QLineF &line)
{
    m_drawType = DrawTypeLine;
    m_line = line;
    createDrawingItem();
    updateDrawingItem();
    finishDrawingItem();
    m_drawType = DrawTypeNone;
}

void RoiImgViewer::updateSelectedRoiNode()
{
    HX_ROI_NODE *node = findRoiNode(selectedItem());
    // Without this check, changes that leave the record the same would be signalled again. Going
    // from no selection to a selected line, for example, is null both times.
    if (node == m_selectedNode)
        return;
    m_selectedNode = node;
    emit roiSelectionChanged(node);
}

// A left press has three outcomes: with nothing selected it starts a drawing, on an edge of the
// selected rectangle it starts a resize, and otherwise QGraphicsView handles it, moving or
// reselecting items.
void RoiImgViewer::mousePressEvent(QMouseEvent *event)
{
    QGraphicsItem *selected = selectedItem();
    if (!selected) {
        // Lets QGraphicsView select the item under the mouse first.
        QGraphicsView::mousePressEvent(event);
        selected = selectedItem();
    }
    const QPointF scenePos = eventScenePos(event);
    if (event->button() == Qt::LeftButton) {
        if (!selected) {
            if (m_drawType == DrawTypeLine)
                m_line = QLineF(scenePos, scenePos);
            else if (m_drawType == DrawTypeRect)
                m_rect = QRectF(scenePos, scenePos);
            createDrawingItem();
            // The view has already had this press, as nothing was selected on entry.
            return;
        }
        const QPointF itemPos = selected->mapFromScene(scenePos);
        if (auto *rectItem = qgraphicsitem_cast<QGraphicsRectItem *>(selected)) {
            // The rectangle is in item coordinates, hence the mapped point. The edge found here
            // stays in m_edge until the release, and the moves in between read it to know what to
            // drag.
            m_edge = hitTestRectEdge(rectItem->rect(), itemPos, m_tolerance);
            if (m_edge != EdgeNone) {
                // The drag resizes the rectangle instead of moving it.
                selected->setFlag(QGraphicsItem::ItemIsMovable, false);
                return;
            }
        } else if (auto *lineItem = qgraphicsitem_cast<QGraphicsLineItem *>(selected)) {
            m_edge = hitTestLineEdge(lineItem->line(), itemPos, m_tolerance);
        }
    }
    // Calls QGraphicsView directly and passes over hxImgViewer, so the base's own press handling
    // does not run.
    QGraphicsView::mousePressEvent(event);
}

void RoiImgViewer::mouseMoveEvent(QMouseEvent *event)
{
    hxImgViewer::mouseMoveEvent(event);
    const QPointF scenePos = eventScenePos(event);
    const bool leftOnly = event->buttons() == Qt::LeftButton;
    if (QGraphicsItem *selected = selectedItem()) {
        auto *rectItem = qgraphicsitem_cast<QGraphicsRectItem *>(selected);
        if (!rectItem)
            return;
        // Moving an item changes its position and not its rect(), so the mouse must be mapped: for
        // an item moved 10 to the right, scene x 60 is item x 50.
        const QPointF itemPos = rectItem->mapFromScene(scenePos);
        QRectF rect = rectItem->rect();
        // The dragged edge follows the mouse and the opposite one stays; the rectangle is not
        // normalised, so an edge dragged past its opposite gives a negative extent.
        if (leftOnly) {
            switch (m_edge) {
            case EdgeLeft: rect.setLeft(itemPos.x()); break;
            case EdgeRight: rect.setRight(itemPos.x()); break;
            case EdgeTop: rect.setTop(itemPos.y()); break;
            case EdgeBottom: rect.setBottom(itemPos.y()); break;
            default: break;
            }
        }
        rectItem->setRect(rect);
        // Runs with no button held as well, so the cursor shows which edge a press would grab.
        switch (hitTestRectEdge(rect, itemPos, m_tolerance)) {
        case EdgeLeft:
        case EdgeRight: viewport()->setCursor(Qt::SizeHorCursor); break;
        case EdgeTop:
        case EdgeBottom: viewport()->setCursor(Qt::SizeVerCursor); break;
        default: viewport()->setCursor(Qt::ArrowCursor); break;
        }
        return;
    }
    if (!leftOnly)
        return;
    if (m_drawType == DrawTypeLine)
        m_line.setP2(scenePos);
    else if (m_drawType == DrawTypeRect)
        m_rect.setBottomRight(scenePos);
    updateDrawingItem();
}

void RoiImgViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_edge = EdgeNone;
        if (QGraphicsItem *selected = selectedItem()) {
            // Undoes the press that switched movement off for an edge drag; otherwise the
            // rectangle could not be moved again.
            selected->setFlag(QGraphicsItem::ItemIsMovable, true);
            emit roiChanged(selected);
        } else {
            // The signal goes out before filing, so a directly connected receiver does not yet
            // find the item in roiItems() or a record for it. If the receiver calls clearRois(),
            // the item is gone and finishDrawingItem() finds null and files nothing.
            if (m_drawType == DrawTypeRect && m_rectItem)
                emit roiAdded(m_rectItem);
            else if (m_drawType == DrawTypeLine && m_lineItem)
                emit roiAdded(m_lineItem);
            finishDrawingItem();
        }
    }
    hxImgViewer::mouseReleaseEvent(event);
}

void RoiImgViewer::wheelEvent(QWheelEvent *event)
{
    hxImgViewer::wheelEvent(event);
    // Read after the base has handled the wheel, so the selected record takes the scale then in
    // force; other records keep theirs.
    if (m_selectedNode)
        m_selectedNode->scale = fixedScale();
}

void RoiImgViewer::keyPressEvent(QKeyEvent *event)
{
    // No key reaches QGraphicsView, so the arrow keys do not scroll this view.
    if (!m_selectedNode || event->key() != Qt::Key_Delete)
        return;
    // Copied first because removeItem() below leads to m_selectedNode becoming null, while the
    // item is still needed for unlisting and deletion. removeItem() also passes ownership to the
    // caller, hence the delete at the end.
    QGraphicsItem *item = m_selectedNode->item;
    // Taking the selected item out of the scene runs updateSelectedRoiNode(), which reports
    // that no record is selected any more.
    scene()->removeItem(item);
    const auto listed = m_roiItems.find(item->type());
    if (listed != m_roiItems.end())
        listed->removeAll(item);
    m_roiNodes.remove_if([item](const HX_ROI_NODE &node) { return node.item == item; });
    m_selectedNode = nullptr;
    delete item;
}
