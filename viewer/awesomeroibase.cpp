/*
 * Holds the flags, colours and limit shared by the region shapes and derives stacking, pen width,
 * paint colour and label box from them. The hover, selection and negative setters ignore an
 * unchanged value, then store the new one and restack the item. Style values are read at each use,
 * with defaults when there is no style. A label passes from the first key point through a size cut
 * to the free room to a box and then to the painter.
 */
#include "awesomeroibase.h"

#include "awesomeroicursors.h"
#include "awesomeroistyle.h"
#include "hxviewerconstants.h"

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>

// The item belongs to the derived shape and does not exist yet, so nothing here may call item() or
// set a z-value.
AwesomeRoiBase::AwesomeRoiBase(AwesomeRoiStyle *style, int type)
    : m_type(type)
    , m_style(style)
{
}

AwesomeRoiBase::~AwesomeRoiBase() = default;

const QGraphicsItem *AwesomeRoiBase::item() const
{
    // item() only hands out this object's own item part, which a const caller may only read.
    return const_cast<AwesomeRoiBase *>(this)->item();
}

QList<QPointF> AwesomeRoiBase::keyPoints() const
{
    return {};
}

void AwesomeRoiBase::updateGeometry()
{
}

QRectF AwesomeRoiBase::roiRect() const
{
    const QGraphicsItem *own = item();
    return own ? own->boundingRect() : QRectF();
}

void AwesomeRoiBase::setLocked(bool locked)
{
    m_locked = locked;
}

bool AwesomeRoiBase::constrainToLimit()
{
    return true;
}

void AwesomeRoiBase::updateZValue()
{
    QGraphicsItem *own = item();
    if (!own)
        return;
    // The first matching flag wins, so a region that is both negative and hovered gets kZHovered,
    // not kZNegative.
    double z = hxViewer::kZNormal;
    if (m_selected)
        z = hxViewer::kZSelected;
    else if (m_hovered)
        z = hxViewer::kZHovered;
    else if (m_negative)
        z = hxViewer::kZNegative;
    own->setZValue(z);
}

void AwesomeRoiBase::setName(const QString &name)
{
    m_name = name;
}

void AwesomeRoiBase::setColor(const QColor &color)
{
    m_color = color;
}

void AwesomeRoiBase::setSelectedColor(const QColor &color)
{
    m_selectedColor = color;
}

void AwesomeRoiBase::setShowLabel(bool show)
{
    m_showLabel = show;
}

void AwesomeRoiBase::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    // Also runs when isActive() will stay the same, as when a selected region becomes hovered.
    activeStateChanging();
    m_hovered = hovered;
    updateZValue();
}

void AwesomeRoiBase::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    activeStateChanging();
    m_selected = selected;
    updateZValue();
    // Emitted last, so a directly connected slot already sees the new flag and z-value.
    emit toggledPick(m_selected);
}

void AwesomeRoiBase::setNegative(bool negative)
{
    if (negative == m_negative)
        return;
    m_negative = negative;
    updateZValue();
}

void AwesomeRoiBase::setLimitRect(const QRectF &rect)
{
    m_limitRect = rect;
    // Runs even for an unchanged rectangle and goes to the shape's override; its result is not
    // passed on to the caller.
    constrainToLimit();
}

double AwesomeRoiBase::handleSize() const
{
    return m_style ? m_style->handleSize : hxViewer::kDefaultHandleSize;
}

QFont AwesomeRoiBase::labelFont() const
{
    return m_style ? m_style->labelFont : QGuiApplication::font();
}

bool AwesomeRoiBase::detectMode() const
{
    return m_style && m_style->detectMode;
}

bool AwesomeRoiBase::isFixed() const
{
    return m_style && m_style->fixed;
}

double AwesomeRoiBase::outlineWidth() const
{
    const double h = handleSize();
    // The width jumps at the threshold: a handle of 23 gives 1, one of 24 gives 24 / 24 + 1 = 2,
    // or 3 while active.
    double width = h >= hxViewer::kOutlineGrowthHandle ? h / hxViewer::kOutlineGrowthHandle + 1.0 : 1.0;
    if (isActive())
        width *= hxViewer::kActiveOutlineFactor;
    return width;
}

QColor AwesomeRoiBase::color(QWidget *widget) const
{
    if (m_color.isValid())
        return m_color;
    if (widget)
        return widget->palette().color(QPalette::Text);
    return QColor(0, hxViewer::kFallbackGreen, 0);
}

QColor AwesomeRoiBase::selectedColor(QWidget *widget) const
{
    if (m_selectedColor.isValid())
        return m_selectedColor;
    if (widget)
        return widget->palette().color(QPalette::Highlight);
    return QColor(hxViewer::kFallbackRed, 0, 0);
}

QColor AwesomeRoiBase::paintColor(QWidget *widget) const
{
    QColor paint;
    if (m_selected)
        paint = selectedColor(widget);
    else if (m_hovered)
        paint = color(widget).lighter(hxViewer::kHoverLighterFactor);
    else
        paint = color(widget);
    // Set after the choice above, so the transparency applies to the selected, hovered and plain
    // colour alike.
    if (m_negative)
        paint.setAlpha(hxViewer::kNegativeAlpha);
    return paint;
}

QSizeF AwesomeRoiBase::labelSize(QPointF anchor, bool below) const
{
    const QGraphicsItem *own = item();
    if (!m_showLabel || m_name.isEmpty() || !own)
        return QSizeF();
    const QFontMetricsF metrics(labelFont());
    const QRectF bounds = own->boundingRect();
    // The label stays inside the bounding rectangle, so the view repaints all of it.
    const double roomRight = bounds.right() - hxViewer::kLabelMargin - anchor.x();
    const double roomUpDown = below ? bounds.bottom() - hxViewer::kLabelMargin - anchor.y()
                                    : anchor.y() - hxViewer::kLabelMargin - bounds.top();
    // An anchor beyond the bounds gives negative room; raising it to 0 keeps the upper limit of
    // std::clamp from falling below the lower one. With 40 units of room, a name 55 wide is cut to
    // 40.
    return QSizeF(std::clamp(metrics.horizontalAdvance(m_name), 0.0, std::max(0.0, roomRight)),
                  std::clamp(metrics.height(), 0.0, std::max(0.0, roomUpDown)));
}

QRectF AwesomeRoiBase::labelRect() const
{
    const QList<QPointF> points = keyPoints();
    const QPointF anchor = points.isEmpty() ? QPointF(0, 0) : points.first();
    const QSizeF size = labelSize(anchor, false);
    if (size.isEmpty())
        return QRectF();
    // The box stands on the anchor: from (10, 20) a height of 12 spans y 8 to 20.
    return QRectF(QPointF(anchor.x(), anchor.y() - size.height()), size);
}

void AwesomeRoiBase::drawLabel(QPainter *painter, QWidget *widget) const
{
    const QRectF box = labelRect();
    if (box.isEmpty() || !painter)
        return;
    painter->setPen(QPen(paintColor(widget)));
    painter->setFont(labelFont());
    // Text wider than a box that was cut to the room is clipped at its edge, since no flag turns
    // clipping off.
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_name);
}

QPointF AwesomeRoiBase::offsetIntoLimit(QPointF p) const
{
    const QRectF &limit = m_limitRect;
    // Each axis is handled alone. With a limit from (0, 0) to (100, 100), the point (-5, 110)
    // gives the shift (5, -10). A null limit acts as the single point (0, 0), so callers must
    // check for a limit first.
    double dx = 0.0;
    if (p.x() < limit.left())
        dx = limit.left() - p.x();
    else if (p.x() > limit.right())
        dx = limit.right() - p.x();
    double dy = 0.0;
    if (p.y() < limit.top())
        dy = limit.top() - p.y();
    else if (p.y() > limit.bottom())
        dy = limit.bottom() - p.y();
    return QPointF(dx, dy);
}

void AwesomeRoiBase::selectOnPress()
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        setSelected(!m_selected);
    else
        setSelected(true);
}

void AwesomeRoiBase::leaveHover()
{
    QGraphicsItem *own = item();
    // An item in no scene passes null here, which setViewCursor() ignores; the hover flag is
    // cleared either way.
    if (own)
        setViewCursor(own->scene(), QCursor(Qt::ArrowCursor));
    setHovered(false);
}

void AwesomeRoiBase::activeStateChanging()
{
}
