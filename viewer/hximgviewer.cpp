/*
 * Displays a picture as one reusable pixmap item and turns mouse and wheel events into pixel
 * reports and zoom. setImg() keeps a private copy in m_image, which pixel texts and re-rendering
 * read, while m_geometry holds the picture size and does the arithmetic. In the normal mode the
 * wheel changes the view transform through setScale(); in the fixed-view mode it changes
 * m_fixedScale and replaces only the pixmap. The item pointer is valid until the scene is cleared,
 * so most steps test it first.
 */
#include "hximgviewer.h"

#include "hxpixelinfo.h"
#include "hxviewerconstants.h"
#include "hxviewerlog.h"

#include <QBrush>
#include <QCloseEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

hxImgViewer::hxImgViewer(QWidget *parent)
    : QGraphicsView(parent)
{
    // Parented to the view so the scene, and every item placed in it, goes with the view.
    setScene(new QGraphicsScene(this));
    setUpScene();
}

hxImgViewer::hxImgViewer(QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
{
    setUpScene();
}

hxImgViewer::~hxImgViewer() = default;

void hxImgViewer::setUpScene()
{
    // Zooming keeps the scene point under the mouse in place.
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

QGraphicsItem *hxImgViewer::setImg(const QImage &image)
{
    QGraphicsScene *target = scene();
    if (!target) {
        qCWarning(hxViewerLog) << "hxImgViewer::setImg: the view has no scene";
        return nullptr;
    }
    target->setBackgroundBrush(QBrush(Qt::darkGray));
    // The deep copy is what lets the caller free or overwrite a buffer that `image` merely wraps.
    m_image = image.copy();

    const QPixmap pixmap = QPixmap::fromImage(m_image, Qt::NoFormatConversion);
    if (!m_pixmapItem)
        m_pixmapItem = target->addPixmap(pixmap);
    else
        m_pixmapItem->setPixmap(pixmap);

    const QSize size = m_image.size();
    // Asked while m_geometry still holds the previous picture's size, since a change of size
    // decides between centring and keeping the dragged position. setPictureSize() therefore has to
    // come afterwards.
    m_pixmapItem->setPos(m_geometry.itemPositionFor(size, m_pixmapItem->pos()));
    m_pixmapItem->setOffset(hxViewGeometry::itemOffsetFor(size));
    target->setSceneRect(0, 0, size.width(), size.height());
    m_geometry.setPictureSize(size);

    if (m_keepActualSize) {
        m_pixmapItem->setPos(0, 0);
        setScale(1.0);
        centerOn(0, 0);
    }
    m_pixmapItem->setFlags(QGraphicsItem::ItemIsMovable);
    return m_pixmapItem;
}

void hxImgViewer::clearImg()
{
    m_scale = 1.0;
    m_imgName.clear();
    if (scene())
        scene()->clear();
    // Clearing the scene has deleted the item. Without this reset the next setImg() would write to
    // freed memory instead of creating a new item.
    m_pixmapItem = nullptr;
    m_image = QImage();
}

double hxImgViewer::scale() const
{
    return m_scale;
}

void hxImgViewer::setImgName(const QString &name)
{
    m_imgName = name;
}

QString hxImgViewer::imgName() const
{
    return m_imgName;
}

bool hxImgViewer::setViewScale(double s)
{
    return setScale(s);
}

void hxImgViewer::setKeepActualSize(bool on)
{
    m_keepActualSize = on;
}

void hxImgViewer::setInfoLabel(QLabel *label)
{
    m_infoLabel = label;
}

QLabel *hxImgViewer::infoLabel() const
{
    return m_infoLabel;
}

void hxImgViewer::centerImage()
{
    if (!m_pixmapItem || !scene())
        return;
    const QRectF rect = scene()->sceneRect();
    // The item's origin is the picture's centre, so a 640 x 480 scene rectangle puts it at (320,
    // 240).
    m_pixmapItem->setPos(rect.width() / 2.0, rect.height() / 2.0);
}

bool hxImgViewer::setScale(double s)
{
    if (!hxViewGeometry::acceptsViewScale(s))
        return false;
    m_scale = s;
    // Replaces the transform instead of multiplying it, so applying 2 twice gives 2 and not 4. The
    // centre below is mapped afterwards and thus belongs to the new zoom.
    setTransform(QTransform::fromScale(s, s));
    const QPointF centre = mapToScene(QPoint(width() / 2, height() / 2));
    emit imgScaled(transform(), centre);
    return true;
}

QPointF hxImgViewer::eventScenePos(const QMouseEvent *event) const
{
    // mapToScene() takes whole view pixels, so the inverse transform is applied by hand to keep
    // the fraction.
    return viewportTransform().inverted().map(event->localPos());
}

void hxImgViewer::scaleImg(QTransform tf, QPointF center)
{
    // Bypasses setScale(): scale() keeps its old value and imgScaled() is not emitted, so two
    // views connected to each other do not echo forever.
    setTransform(tf);
    centerOn(center);
}

void hxImgViewer::moveImg(QPointF pos)
{
    if (m_pixmapItem)
        m_pixmapItem->setPos(pos);
}

void hxImgViewer::selectPixel(QPoint pos)
{
    if (!m_infoLabel)
        return;
    // clearImg() leaves the size in m_geometry, so a position can pass this test with no picture
    // present; the item test further down covers that case.
    if (!m_geometry.containsPixel(pos)) {
        m_infoLabel->setText(hxPixelInfo::outOfImageText());
        return;
    }
    // Read from the stored picture: converting the pixmap back on every move costs a full copy.
    if (m_pixmapItem)
        m_infoLabel->setText(hxPixelInfo::describe(m_image, pos));
}

void hxImgViewer::scaleImageWithFixedViewSize()
{
    if (m_image.isNull() || !m_pixmapItem)
        return;
    const double s = m_fixedScale;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(s > 0.0 && s <= hxViewer::kMaxFixedScale)) {
        qCWarning(hxViewerLog) << "hxImgViewer::scaleImageWithFixedViewSize: scale out of range" << s;
        return;
    }
    QImage shown;
    if (m_resizeFunc) {
        const QImage reduced = m_resizeFunc(m_image.copy(), s, true);
        shown = m_resizeFunc(reduced, 1.0 / s, false);
    } else {
        // At scale 0.25 a 1000 x 800 picture shrinks to 250 x 200 and grows back to 1000 x 800.
        // Smooth scaling averages on the way down, fast scaling repeats pixels on the way up.
        const int w = m_image.width();
        const int h = m_image.height();
        const QImage reduced = m_image.scaled(static_cast<int>(w * s), static_cast<int>(h * s),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shown = reduced.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // Only the pixmap changes. m_image stays at full resolution, so successive wheel steps do not
    // add up their losses.
    m_pixmapItem->setPixmap(QPixmap::fromImage(shown, Qt::NoFormatConversion));
    emit imgScaledWithFixedSize(m_fixedScale);
}

void hxImgViewer::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (m_pixmapItem)
        m_pixmapItem->setSelected(false);
}

void hxImgViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pixmapItem) {
        // Found before the base class handles the move and possibly shifts the picture.
        // pixelSelected() passes it on without a range check, which selectPixel() does make.
        const QPoint pixel = m_geometry.pixelAt(m_pixmapItem->mapFromScene(eventScenePos(event)));
        if (m_infoLabel)
            selectPixel(pixel);
        else
            emit pixelSelected(pixel);
        if (m_pixmapItem->isSelected()) {
            qCDebug(hxViewerLog) << "hxImgViewer::mouseMoveEvent: picture at" << m_pixmapItem->scenePos();
            emit imgMoved(m_pixmapItem->scenePos());
        }
    }
    QGraphicsView::mouseMoveEvent(event);
}

void hxImgViewer::wheelEvent(QWheelEvent *event)
{
    // The wheel zooms and never scrolls, so QGraphicsView never sees it.
    event->accept();
    if (!m_pixmapItem)
        return;
    const int notches = m_geometry.takeWheelNotches(event->angleDelta().y());
    if (notches == 0)
        return;
    if (!m_fixedViewSize) {
        // Starts from the transform actually in force, because scaleImg() can change it without
        // updating m_scale.
        const double s = hxViewGeometry::wheelViewScale(transform().m11(), notches);
        m_pixmapItem->setTransformOriginPoint(0, 0);
        // Only a scale that took effect is reported, so a listener that stores it can hand it back.
        if (setScale(s))
            emit sgImageScale(s);
        return;
    }
    m_fixedScale = m_geometry.wheelFixedScale(m_fixedScale, notches);
    scaleImageWithFixedViewSize();
}

void hxImgViewer::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing destroys the view, so it must live on the heap and no pointer to it may be used
    // later. Deletion waits for the event loop, as this handler is still running on the object.
    deleteLater();
}
