/*
 * Shows a picture with editable regions on it, draws new ones with the mouse and reports their
 * geometry in picture pixels. Regions are children of the picture item, are kept in m_rois under
 * their names and share m_style, which holds the handle size and the detect, fixed and
 * drag-selection states. The adders end in registerRoi(), which connects the region's signals to
 * the slots here; these find the region through sender() and pass changes on. m_mode decides
 * whether a press picks a pixel, draws or reaches the regions. Keys containing "Detect" or
 * "Filter" give a region its role.
 */
#include "awesomeimgviewer.h"

#include "awesomeaffineroi.h"
#include "awesomepointroi.h"
#include "awesomeroicursors.h"
#include "awesomerectroi.h"
#include "hxviewerconstants.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QString kDetectKey = QStringLiteral("Detect");
const QString kFilterKey = QStringLiteral("Filter");
const char kPlaceholderPicture[] = ":/imagena.png";

// Colours of the "Detect" and "Filter" rectangles: normal, selected.
const QColor kDetectColor(0, 200, 0);
const QColor kDetectSelectedColor(0, 200, 111);
const QColor kFilterColor(230, 200, 0);
const QColor kFilterSelectedColor(230, 200, 111);

// A case-sensitive substring test, so a key such as "Detect_2" counts as well.
bool isDetectKey(const QString &key)
{
    return key.contains(kDetectKey);
}

void setRoiSelected(AwesomeRoiBase *roi, bool selected)
{
    roi->setSelected(selected);
    // The flag alone does not repaint the region in its new colour.
    roi->item()->update();
}

// Moves the region to `pos` (its parent's coordinates); a rectangle also gets a body of `size`
// centred on its origin.
void applyGeometry(AwesomeRoiBase *roi, QPointF pos, QSizeF size)
{
    // Regions other than rectangles take just the position, and their size argument is ignored. A
    // size of 40 by 20 gives a rectangle body from (-20, -10) to (20, 10) around that position.
    roi->item()->setPos(pos);
    if (auto *rect = dynamic_cast<AwesomeRectRoi *>(roi))
        rect->setBodyRect(QRectF(-size.width() / 2.0, -size.height() / 2.0, size.width(), size.height()));
}

} // namespace

AwesomeImgViewer::AwesomeImgViewer(QWidget *parent)
    : hxImgViewer(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt 5.15 folds its former high-quality antialiasing hint into this one.
    setRenderHint(QPainter::Antialiasing, true);
}

AwesomeImgViewer::~AwesomeImgViewer()
{
    // The regions point to m_style, which goes before the base's scene would delete them.
    if (scene())
        scene()->clear();
}

QGraphicsItem *AwesomeImgViewer::setImg(const QImage &image)
{
    QGraphicsItem *picture = hxImgViewer::setImg(image);
    if (!picture)
        return nullptr;
    // Set for whatever picture the base accepted, the placeholder included; clearImg() therefore
    // takes it back after its own call.
    m_imageLoaded = true;
    picture->setFlag(QGraphicsItem::ItemIsMovable, true);
    ensurePreview();
    updateLabelFont();
    if (m_constrainToImage) {
        // The new picture may differ in size, so the regions kept from the previous one get its
        // limits.
        for (AwesomeRoiBase *roi : qAsConst(m_rois))
            roi->setLimitRect(imageLimit());
    }
    return picture;
}

void AwesomeImgViewer::clearImg()
{
    hxImgViewer::clearImg();
    // The cleared scene deleted the regions, the preview and the overlay item.
    m_preview = nullptr;
    // These pointers and the region map must be emptied before setImg() below: ensurePreview()
    // makes a new preview only when m_preview is null, and updateLabelFont() walks m_rois.
    m_overlayItem = nullptr;
    m_rois.clear();
    m_drawPoints.clear();
    m_drawKind = DrawNothing;
    setImg(QImage(QString::fromLatin1(kPlaceholderPicture)));
    // Comes after setImg(), which sets it to true. With false, the placeholder yields no pixel
    // clicks and the pipette cannot be switched on.
    m_imageLoaded = false;
    if (pixmapItem())
        pixmapItem()->setFlag(QGraphicsItem::ItemIsMovable, false);
    m_overlayImage = QImage();
}

// As children of the picture item the regions pan along with it. Null without a picture, in which
// case registerRoi() adds the region to the scene directly.
QGraphicsItem *AwesomeImgViewer::roiParent() const
{
    return pixmapItem();
}

// Adding this to picture pixels gives the picture item's coordinates, subtracting it leads back.
// With an offset of (-100, -50), pixel (10, 10) lies at item point (-90, -40).
QPointF AwesomeImgViewer::pictureOffset() const
{
    return pixmapItem() ? pixmapItem()->offset() : QPointF(0, 0);
}

QSize AwesomeImgViewer::pixmapSize() const
{
    return pixmapItem() ? pixmapItem()->pixmap().size() : QSize(0, 0);
}

// One unit is taken off on each side, so a bounding rectangle of 200 by 100 leaves 198 by 98.
// Empty without a picture.
QRectF AwesomeImgViewer::imageLimit() const
{
    return pixmapItem() ? pixmapItem()->boundingRect().adjusted(1, 1, -1, -1) : QRectF();
}

AwesomeRoiBase *AwesomeImgViewer::addRectRoi(QPointF centre, QSizeF size, double angle, const QString &id,
                                             const QColor &color, const QColor &selectedColor)
{
    auto *roi = new AwesomeRectRoi(&m_style, QSizeF(std::abs(size.width()), std::abs(size.height())), roiParent());
    // The sign of the size carries the region's negative flag: (-40, 20) makes a 40 by 20
    // rectangle marked negative.
    if (size.width() < 0 || size.height() < 0)
        roi->setNegative(true);
    // The centre arrives in picture pixels, while an item position is in the parent's coordinates.
    roi->setPos(centre + pictureOffset());
    registerRoi(roi, id, color, selectedColor);
    roi->setRotation(angle);
    return roi;
}

AwesomeRoiBase *AwesomeImgViewer::addAffineRoi(QPointF c0, QPointF c1, QPointF c2, QPointF c3, const QString &id,
                                               const QColor &color, const QColor &selectedColor)
{
    // The corners are used as picture item coordinates, with no offset added, unlike the centre in
    // addRectRoi().
    auto *roi = new AwesomeAffineRoi(&m_style, {c0, c1, c2, c3}, roiParent());
    registerRoi(roi, id, color, selectedColor);
    return roi;
}

AwesomeRoiBase *AwesomeImgViewer::addPointRoi(QPointF centre, double radius, double angle, const QString &id,
                                              const QColor &color, const QColor &selectedColor)
{
    auto *roi = new AwesomePointRoi(&m_style, std::abs(radius), roiParent());
    if (radius < 0)
        roi->setNegative(true);
    roi->setPos(centre);
    // kNoAngle is a marker compared exactly; with it the point region keeps the angle state it was
    // constructed with.
    if (angle != kNoAngle)
        roi->setAngle(angle);
    registerRoi(roi, id, color, selectedColor);
    return roi;
}

void AwesomeImgViewer::registerRoi(AwesomeRoiBase *roi, const QString &id, const QColor &color,
                                   const QColor &selectedColor)
{
    // Without a picture item the region has no parent and must join the scene itself.
    if (!roi->item()->parentItem() && scene())
        scene()->addItem(roi->item());
    // A valid colour from the caller goes first, then the viewer's default; with neither, the
    // region keeps its own. The selected colour follows the same order.
    if (color.isValid())
        roi->setColor(color);
    else if (m_defaultColor.isValid())
        roi->setColor(m_defaultColor);
    if (selectedColor.isValid())
        roi->setSelectedColor(selectedColor);
    else if (m_defaultSelectedColor.isValid())
        roi->setSelectedColor(m_defaultSelectedColor);
    // Counts named regions too: after one region with an id, the next one without gets the name
    // "2".
    ++m_roiCounter;
    const QString name = id.isNull() ? QString::number(m_roiCounter) : id;
    roi->setName(name);
    // The object name equals the map key; the slots read it from sender() to tell which region a
    // signal came from.
    roi->setObjectName(name);
    if (m_constrainToImage)
        roi->setLimitRect(imageLimit());
    connect(roi, &AwesomeRoiBase::toggledPick, this, &AwesomeImgViewer::onRoiSelected);
    connect(roi, &AwesomeRoiBase::roiChanged, this, &AwesomeImgViewer::onRoiChanged);
    connect(roi, &AwesomeRoiBase::roiLockIng, this, &AwesomeImgViewer::onRoiLockIng);
    m_rois.insert(name, roi);
}

// Maps the key points through the region's position and rotation into the picture item, then takes
// the offset off to get picture pixels. The points are appended, so callers should pass an info
// without points; a null region leaves it untouched.
void AwesomeImgViewer::makeRoiInfo(AwesomeRoiBase *roi, AwesomeRoiInfo &info) const
{
    if (!roi)
        return;
    info.type = roi->roiType();
    info.name = roi->name();
    const QGraphicsItem *item = roi->item();
    const QGraphicsPixmapItem *picture = pixmapItem();
    for (const QPointF &point : roi->keyPoints()) {
        const QPointF inPicture = picture ? item->mapToItem(picture, point) : item->mapToScene(point);
        info.points.append(inPicture - pictureOffset());
    }
}

void AwesomeImgViewer::deleteRoi(AwesomeRoiBase *roi)
{
    // The QObject side's destructor takes the item part, which leaves the scene with it.
    delete roi;
}

// Goes through detect mode, which deletes the regions, and leaves that mode switched on.
void AwesomeImgViewer::clearRois()
{
    setDetectMode(true);
}

void AwesomeImgViewer::setDetectMode(bool on)
{
    m_style.detectMode = on;
    if (on) {
        // The map is emptied before the deletions, so code that runs during them finds no pointer
        // to a region already gone.
        const QList<AwesomeRoiBase *> doomed = m_rois.values();
        m_rois.clear();
        for (AwesomeRoiBase *roi : doomed)
            deleteRoi(roi);
        return;
    }
    // Rectangles shrink their bounding rectangle back from the limit.
    for (AwesomeRoiBase *roi : qAsConst(m_rois))
        roi->updateGeometry();
}

void AwesomeImgViewer::showRoiLabels(bool on)
{
    for (AwesomeRoiBase *roi : qAsConst(m_rois)) {
        roi->setShowLabel(on);
        roi->item()->update();
    }
}

void AwesomeImgViewer::lockRois(bool locked)
{
    for (AwesomeRoiBase *roi : qAsConst(m_rois))
        roi->setLocked(locked);
}

// With nullptr no region is spared, which is how a press on empty picture clears the selection.
void AwesomeImgViewer::deselectOthers(AwesomeRoiBase *keep)
{
    for (AwesomeRoiBase *roi : qAsConst(m_rois)) {
        if (roi != keep)
            setRoiSelected(roi, false);
    }
}

// A name that is not in the map deselects the regions altogether.
void AwesomeImgViewer::selectRoi(const QString &name)
{
    for (auto it = m_rois.cbegin(); it != m_rois.cend(); ++it)
        setRoiSelected(it.value(), it.key() == name);
}

void AwesomeImgViewer::updateLabelFont()
{
    if (!pixmapItem())
        return;
    // Measures how many scene units a fixed number of viewport pixels covers, so that handles keep
    // their size on the screen: at zoom 2, ten viewport pixels span 5 units. It has to run after
    // each change of scale.
    const double top = mapToScene(QPoint(0, 0)).y();
    const double bottom = mapToScene(QPoint(0, hxViewer::kHandleViewPixels)).y();
    const double handleSize = static_cast<float>(std::abs(bottom - top));
    m_style.rescale(handleSize, QApplication::font());
    for (AwesomeRoiBase *roi : qAsConst(m_rois))
        roi->updateGeometry();
}

void AwesomeImgViewer::setConstrainToImage(bool on)
{
    m_constrainToImage = on;
    // Switching off leaves limits already given to regions in place; it affects regions and
    // pictures that come later.
    if (!on || !pixmapItem())
        return;
    for (AwesomeRoiBase *roi : qAsConst(m_rois))
        roi->setLimitRect(imageLimit());
}

void AwesomeImgViewer::setDefaultColors(const QColor &color, const QColor &selectedColor)
{
    m_defaultColor = color;
    m_defaultSelectedColor = selectedColor;
}

// Arms drawing for the next press, or returns to normal mode. Regions are disabled while it is
// armed, so they take no mouse events.
void AwesomeImgViewer::setDrawMode(bool on)
{
    m_mode = on ? ModeDrawArmed : ModeNormal;
    setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    for (AwesomeRoiBase *roi : qAsConst(m_rois))
        roi->item()->setEnabled(!on);
}

// Clearing the points before the update empties the preview path. Cursor and enabled state of the
// regions are left to setDrawMode(false).
void AwesomeImgViewer::cancelDraw()
{
    m_mode = ModeNormal;
    m_drawPoints.clear();
    updateDrawPreview();
}

void AwesomeImgViewer::addDrawPoint(QPointF itemPoint, int index)
{
    // An index past the end appends. After the press stored point 0, the first move with index 1
    // appends the second point and later moves replace it.
    if (index < 0 || index >= m_drawPoints.size())
        m_drawPoints.append(itemPoint);
    else
        m_drawPoints[index] = itemPoint;
}

void AwesomeImgViewer::ensurePreview()
{
    if (m_preview || !pixmapItem())
        return;
    m_preview = new QGraphicsPathItem(pixmapItem());
    const int grey = hxViewer::kPreviewGrey;
    m_preview->setPen(QPen(QColor(grey, grey, grey), hxViewer::kPreviewPenWidth, Qt::DashLine));
    // The preview only shows; presses go to the picture below it.
    m_preview->setAcceptedMouseButtons(Qt::NoButton);
}

void AwesomeImgViewer::updateDrawPreview()
{
    if (!m_preview)
        return;
    // With too few points the path stays empty, which removes the previous preview. Normalizing
    // allows a box to be dragged in either direction.
    QPainterPath path;
    if ((m_drawKind == DrawRect || m_drawKind == DrawAffine) && m_drawPoints.size() >= 2)
        path.addRect(QRectF(m_drawPoints.at(0), m_drawPoints.at(1)).normalized());
    else if (m_drawKind == DrawPoint && !m_drawPoints.isEmpty())
        path.addEllipse(m_drawPoints.at(0), hxViewer::kDrawnPointRadius, hxViewer::kDrawnPointRadius);
    m_preview->setPath(path);
}

void AwesomeImgViewer::createDrawnRoi()
{
    // Press and release points are both needed; they are in the picture item's coordinates.
    if (m_drawPoints.size() < 2)
        return;
    const QPointF first = m_drawPoints.at(0);
    const QPointF second = m_drawPoints.at(1);
    const QRectF box = QRectF(first, second).normalized();
    switch (m_drawKind) {
    case DrawRect:
        // The adder takes the centre in picture pixels.
        addRectRoi(box.center() - pictureOffset(), box.size(), 0.0, QString(), QColor(), QColor());
        break;
    case DrawAffine:
        addAffineRoi(box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(), QString(), QColor(), QColor());
        break;
    case DrawPoint: {
        const QPointF moved = second - first;
        // A point region is made when the pointer hardly moved between press and release. The
        // distance is the sum of both axes, so a move by (2, -1) counts as 3.
        if (std::abs(moved.x()) + std::abs(moved.y()) < hxViewer::kDrawnPointTolerance)
            addPointRoi(first, hxViewer::kDrawnPointRadius, kNoAngle, QString(), QColor(), QColor());
        break;
    }
    default:
        break;
    }
}

void AwesomeImgViewer::setPipetteMode(bool on)
{
    if (!m_imageLoaded || !pixmapItem())
        return;
    // With panning off, a press picks a pixel and does not move the picture.
    pixmapItem()->setFlag(QGraphicsItem::ItemIsMovable, !on);
    setCursor(on ? pipetteCursor() : QCursor(Qt::ArrowCursor));
    m_mode = on ? ModePipette : ModeNormal;
}

void AwesomeImgViewer::fixRois(bool on)
{
    m_style.fixed = on;
    if (!on)
        return;
    // mousePressEvent() still hands the press on to the items, so the flag must be off to keep a
    // fixed region from being dragged.
    for (AwesomeRoiBase *roi : qAsConst(m_rois))
        roi->item()->setFlag(QGraphicsItem::ItemIsMovable, false);
}

void AwesomeImgViewer::setDetectRoi(bool enable, QPointF centre, QSizeF size, double angle, const QString &id)
{
    // Enabling deletes the existing regions first; disabling keeps them and adds none.
    setDetectMode(enable);
    if (enable) {
        if (centre.isNull() || size.isEmpty()) {
            const QSize picture = pixmapSize();
            // Without a usable centre and size a square near the picture's origin is made. A side
            // of 100 gets the centre (49, 49) in whole-number division. A centre of exactly (0, 0)
            // counts as not given.
            const int side = std::max({hxViewer::kDefaultDetectSide, picture.width() / hxViewer::kDetectSideDivisor,
                                       picture.height() / hxViewer::kDetectSideDivisor});
            centre = QPointF(side / 2 - 1, side / 2 - 1);
            size = QSizeF(side, side);
        }
        addRectRoi(centre, size, angle, id, kDetectColor, kDetectSelectedColor);
    }
    // Remembered even when disabling, because addFilterRect() turns its rectangles by this angle.
    m_detectAngle = angle;
}

void AwesomeImgViewer::setDetectAffineRoi(bool enable, QPointF c0, QPointF c1, QPointF c2, QPointF c3,
                                          const QString &id)
{
    setDetectMode(enable);
    if (!enable)
        return;
    const QSize picture = pixmapSize();
    const double halfW = picture.width() / 2.0;
    const double halfH = picture.height() / 2.0;
    // Each corner falls back on its own, and a given (0, 0) counts as missing. The fallbacks lie
    // around the item's origin: for 640 by 480 they run from (-320, -240) to (320, 240).
    const auto orCorner = [](QPointF given, QPointF corner) { return given.isNull() ? corner : given; };
    addAffineRoi(orCorner(c0, QPointF(-halfW, -halfH)), orCorner(c1, QPointF(halfW, -halfH)),
                 orCorner(c2, QPointF(halfW, halfH)), orCorner(c3, QPointF(-halfW, halfH)), id, QColor(), QColor());
}

void AwesomeImgViewer::addFilterRect(QPointF centre, QSizeF size, double angle, const QString &id)
{
    Q_UNUSED(angle)
    if (centre.isNull() || size.isEmpty()) {
        const QSize picture = pixmapSize();
        // The result is the picture's shorter side, but at least the default: 640 by 480 gives
        // 480, unless the default is larger.
        const int side = std::min(std::max(hxViewer::kDefaultFilterSide, picture.width()),
                                  std::max(hxViewer::kDefaultFilterSide, picture.height()));
        centre = QPointF(side / 2 - 1, side / 2 - 1);
        size = QSizeF(side, side);
    }
    // Filters turn with the "Detect" region they belong to.
    addRectRoi(centre, size, m_detectAngle, id, kFilterColor, kFilterSelectedColor);
}

void AwesomeImgViewer::setDetectRoiGeometry(QPointF pos, QSizeF size)
{
    for (auto it = m_rois.cbegin(); it != m_rois.cend(); ++it) {
        if (isDetectKey(it.key())) {
            applyGeometry(it.value(), pos, size);
            return;
        }
    }
}

void AwesomeImgViewer::setRoiGeometry(QPointF pos, QSizeF size, const QString &key)
{
    if (AwesomeRoiBase *found = roi(key))
        applyGeometry(found, pos, size);
}

void AwesomeImgViewer::setRoisRotation(double angle)
{
    for (auto it = m_rois.cbegin(); it != m_rois.cend(); ++it) {
        it.value()->item()->setRotation(angle);
        // The angle is kept for filters added later, but just when a "Detect" region was among
        // those turned.
        if (isDetectKey(it.key()))
            m_detectAngle = angle;
    }
}

void AwesomeImgViewer::removeFilterRois()
{
    for (auto it = m_rois.begin(); it != m_rois.end();) {
        // Regions with neither role in their key, such as numbered ones drawn by hand, stay.
        if (it.key().contains(kFilterKey)) {
            deleteRoi(it.value());
            it = m_rois.erase(it);
        } else {
            ++it;
        }
    }
}

// Appends to the caller's vector without clearing it.
void AwesomeImgViewer::allRoiInfos(std::vector<AwesomeRoiInfo> &infos) const
{
    for (AwesomeRoiBase *roi : m_rois) {
        AwesomeRoiInfo info;
        makeRoiInfo(roi, info);
        infos.push_back(info);
    }
}

// Reports the first match; without one it returns false and leaves info untouched.
bool AwesomeImgViewer::detectRoiInfo(AwesomeRoiInfo &info) const
{
    for (auto it = m_rois.cbegin(); it != m_rois.cend(); ++it) {
        if (isDetectKey(it.key())) {
            makeRoiInfo(it.value(), info);
            return true;
        }
    }
    return false;
}

// Covers the regions whose key lacks "Detect", numbered ones included, which is wider than what
// removeFilterRois() deletes.
void AwesomeImgViewer::filterRoiInfos(QList<AwesomeRoiInfo> &infos) const
{
    for (auto it = m_rois.cbegin(); it != m_rois.cend(); ++it) {
        if (isDetectKey(it.key()))
            continue;
        AwesomeRoiInfo info;
        makeRoiInfo(it.value(), info);
        infos.append(info);
    }
}

QMap<QString, QList<QPoint>> AwesomeImgViewer::filterRoiPoints() const
{
    QMap<QString, QList<QPoint>> points;
    for (auto it = m_rois.cbegin(); it != m_rois.cend(); ++it) {
        if (isDetectKey(it.key()))
            continue;
        AwesomeRoiInfo info;
        makeRoiInfo(it.value(), info);
        QList<QPoint> rounded;
        for (const QPointF &point : qAsConst(info.points))
            rounded.append(point.toPoint());
        // The coordinates were rounded to the nearest pixel: (10.6, 3.4) becomes (11, 3).
        points.insert(it.key(), rounded);
    }
    return points;
}

QStringList AwesomeImgViewer::filterRoiNames() const
{
    QStringList names;
    for (const QString &key : m_rois.keys()) {
        if (!isDetectKey(key))
            names.append(key);
    }
    return names;
}

QGraphicsPixmapItem *AwesomeImgViewer::setOverlayImg(const QImage &image)
{
    if (!scene())
        return nullptr;
    // A deep copy, so the caller may reuse or free the image's buffer afterwards.
    m_overlayImage = image.copy();
    const QPixmap pixmap = QPixmap::fromImage(m_overlayImage, Qt::NoFormatConversion);
    if (!m_overlayItem) {
        m_overlayItem = scene()->addPixmap(pixmap);
        // The overlay only shows; presses reach the regions and the picture below it.
        m_overlayItem->setAcceptedMouseButtons(Qt::NoButton);
    } else {
        m_overlayItem->setPixmap(pixmap);
    }
    // Parent and offset are those of the picture, so the overlay pans with it and its pixels lie
    // on the picture's pixels.
    m_overlayItem->setParentItem(pixmapItem());
    m_overlayItem->setOffset(pictureOffset());
    return m_overlayItem;
}

void AwesomeImgViewer::showActualSize()
{
    setScale(1.0);
    setKeepActualSize(true);
}

void AwesomeImgViewer::resetScale(double ignored)
{
    Q_UNUSED(ignored)
    setScale(1.0);
}

void AwesomeImgViewer::reservedRoiOperation(bool on, int value)
{
    Q_UNUSED(on)
    Q_UNUSED(value)
}

// Meaningful just inside a slot run by a region's signal; otherwise the key is null.
QString AwesomeImgViewer::senderKey() const
{
    const auto *roi = qobject_cast<const AwesomeRoiBase *>(sender());
    return roi ? roi->objectName() : QString();
}

void AwesomeImgViewer::onBtnAddClicked(bool checked)
{
    // Acts when regions are fixed and detect mode is off: the selected ones lose their negative
    // mark, their selection and their hover state.
    Q_UNUSED(checked)
    if (m_style.detectMode || !m_style.fixed)
        return;
    for (AwesomeRoiBase *roi : qAsConst(m_rois)) {
        if (!roi->isSelected())
            continue;
        roi->setNegative(false);
        setRoiSelected(roi, false);
        roi->setHovered(false);
    }
}

void AwesomeImgViewer::onBtnDeleteClicked()
{
}

void AwesomeImgViewer::onBtnSubClicked(bool checked)
{
    Q_UNUSED(checked)
}

void AwesomeImgViewer::onBtnHideRoiPressed()
{
    for (AwesomeRoiBase *roi : qAsConst(m_rois))
        roi->item()->hide();
}

void AwesomeImgViewer::onBtnHideRoiReleased()
{
    for (AwesomeRoiBase *roi : qAsConst(m_rois))
        roi->item()->show();
}

void AwesomeImgViewer::onRoiSelected(bool isSelected)
{
    // During a drag selection several regions may be picked without deselecting the rest.
    // Deselections end here as well, so deselectOthers() below cannot lead back into itself.
    if (!isSelected || m_style.dragSelect != 0)
        return;
    // Shift or Ctrl extends the selection; a plain press keeps one region selected.
    if (QGuiApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    deselectOthers(qobject_cast<AwesomeRoiBase *>(sender()));
}

void AwesomeImgViewer::onRoiChanged()
{
    auto *roi = qobject_cast<AwesomeRoiBase *>(sender());
    if (!roi)
        return;
    AwesomeRoiInfo info;
    makeRoiInfo(roi, info);
    const QString key = roi->objectName();
    // The key decides the signal: a "Detect" region reports through roiChanged, the others through
    // filterroiChanged with their key.
    if (isDetectKey(key))
        emit roiChanged(info);
    else
        emit filterroiChanged(info, key);
}

void AwesomeImgViewer::onRoiLockIng()
{
    emit roiLockIng(senderKey());
}

// Maps in floating point from the viewport to the scene and on to the picture item, which keeps
// fractions of a pixel. The pixel is also written when it lies outside the picture, so use it only
// when the result is true.
bool AwesomeImgViewer::pixelUnder(QPointF viewportPos, QPoint &pixel) const
{
    if (!m_imageLoaded || !pixmapItem())
        return false;
    const QPointF scenePoint = viewportTransform().inverted().map(viewportPos);
    pixel = geometry().pixelAt(pixmapItem()->mapFromScene(scenePoint));
    return geometry().containsPixel(pixel);
}

QPointF AwesomeImgViewer::pictureItemPos(const QMouseEvent *event) const
{
    const QPointF scenePoint = eventScenePos(event);
    return pixmapItem() ? pixmapItem()->mapFromScene(scenePoint) : scenePoint;
}

void AwesomeImgViewer::mousePressEvent(QMouseEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    QPoint pixel;
    if (m_mode == ModeNormal && pixelUnder(event->localPos(), pixel))
        emit pixelClicked(pixel);

    // The press that starts a drawing is consumed here, so neither picture nor regions react to
    // it. The moves and the release then supply the second point.
    if (m_mode == ModeDrawArmed) {
        m_drawPoints.clear();
        addDrawPoint(pictureItemPos(event), 0);
        m_mode = ModeDrawing;
        deselectOthers(nullptr);
        return;
    }
    if (m_mode == ModePipette && m_imageLoaded) {
        if (pixelUnder(event->localPos(), pixel))
            emit pixelClicked(pixel);
        return;
    }

    const QPointF scenePoint = eventScenePos(event);
    AwesomeRoiBase *hit = nullptr;
    for (AwesomeRoiBase *roi : qAsConst(m_rois)) {
        // The point is taken into each region's own coordinates, so rotated regions are tested
        // correctly.
        if (roi->roiRect().contains(roi->item()->mapFromScene(scenePoint))) {
            hit = roi;
            break;
        }
    }
    if (!hit) {
        deselectOthers(nullptr);
    } else if (m_style.fixed) {
        // Fixed regions do not move: the press toggles and starts a selection drag instead.
        setCursor(Qt::PointingHandCursor);
        // Set before the selection changes: onRoiSelected() then sees a drag selection and leaves
        // the other regions alone. The value is taken from the state before the toggle, 1 to
        // select and -1 to deselect.
        m_style.dragSelect = hit->isSelected() ? -1 : 1;
        setRoiSelected(hit, !hit->isSelected());
    }
    QGraphicsView::mousePressEvent(event);
}

void AwesomeImgViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mode == ModeDrawing) {
        addDrawPoint(pictureItemPos(event), 1);
        updateDrawPreview();
        return;
    }
    if (m_style.dragSelect == 0) {
        hxImgViewer::mouseMoveEvent(event);
        return;
    }
    // Regions the pointer sweeps over take the state that the pressed region got, whatever their
    // state was before.
    const bool target = m_style.dragSelect >= 1;
    const QPointF scenePoint = eventScenePos(event);
    for (AwesomeRoiBase *roi : qAsConst(m_rois)) {
        if (roi->isSelected() != target && roi->item()->boundingRect().contains(roi->item()->mapFromScene(scenePoint)))
            setRoiSelected(roi, target);
    }
}

void AwesomeImgViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_mode == ModeDrawing) {
        // For a click without a move this appends the second point, which createDrawnRoi()
        // requires. The region must be made before cancelDraw() clears the points.
        addDrawPoint(pictureItemPos(event), 1);
        createDrawnRoi();
        cancelDraw();
    } else if (m_style.dragSelect != 0) {
        setCursor(Qt::ArrowCursor);
        m_style.dragSelect = 0;
    } else if (m_mode != ModePipette) {
        // Restores the arrow cursor after the press changed it and drops an armed drawing. The
        // pipette is left out so that it stays on for further picks.
        setDrawMode(false);
    }
    hxImgViewer::mouseReleaseEvent(event);
}

void AwesomeImgViewer::wheelEvent(QWheelEvent *event)
{
    hxImgViewer::wheelEvent(event);
    // After the base has zoomed, because the handle size is measured from the current view
    // transform.
    updateLabelFont();
}

void AwesomeImgViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_A:
        // Compared for equality, so Ctrl+Shift+A is not taken and goes on to the view.
        if (event->modifiers() == Qt::ControlModifier) {
            for (AwesomeRoiBase *roi : qAsConst(m_rois))
                setRoiSelected(roi, true);
            return;
        }
        break;
    case Qt::Key_Delete:
        onBtnDeleteClicked();
        return;
    case Qt::Key_Insert:
        // Reserved key of the editor: consumed, so the scene does not act on it.
        return;
    case Qt::Key_Escape:
        if (m_mode != ModeNormal) {
            // Read before cancelDraw(), which resets m_mode.
            const bool wasPipette = m_mode == ModePipette;
            cancelDraw();
            // Also restore what arming the drawing or the pipette changed: cursor, regions, panning.
            setDrawMode(false);
            if (wasPipette && m_imageLoaded && pixmapItem())
                pixmapItem()->setFlag(QGraphicsItem::ItemIsMovable, true);
            return;
        }
        break;
    default:
        break;
    }
    QGraphicsView::keyPressEvent(event);
}
