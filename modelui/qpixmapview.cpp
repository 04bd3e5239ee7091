/*
 * Draws a row of thumbnails in cells of equal width, starting with the item at m_firstIndex, and
 * lets each shown item grow to its full size. Adding, removing, scrolling and resizing can start
 * the animation timer, whose ticks grow the unfinished shown items and repaint. Hovering and
 * clicking work only after a tick has found nothing left to grow. The view reports its scroll
 * range and position by signals, and takes positions back through setCurrentIndex().
 */
#include "qpixmapview.h"

#include "modeluiconstants.h"
#include "pixmapitem.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

using namespace hxModelUi;

namespace {

const QColor kBackgroundTop(89, 89, 89);
const QColor kBackgroundBottom(90, 90, 90);
const QColor kFramePen(139, 139, 139);
const QColor kFrameFill(177, 177, 177);
const QColor kNameText(Qt::yellow);
const QColor kHoverPen(100, 255, 0);
const QColor kHoverFill(177, 177, 177, 88);
const QColor kHoverText(Qt::white);
constexpr int kHoverPenWidth = 2;
constexpr double kHoverRadius = 2.0;

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

QPixmapView::QPixmapView(QWidget *parent)
    : QWidget(parent)
    , m_animationTimer(new QTimer(this))
    , m_countTimer(new QTimer(this))
    , m_capacity(kStripInitialCapacity)
{
    setMinimumHeight(kStripViewMinHeight);
    setMaximumHeight(kStripViewMaxHeight);
    m_animationTimer->setInterval(kStripAnimationTickMs);
    m_countTimer->setInterval(kStripCountTickMs);
    connect(m_animationTimer, &QTimer::timeout, this, &QPixmapView::DoRotation);
    connect(m_countTimer, &QTimer::timeout, this, &QPixmapView::UpdateItemCount);
    // Without tracking, move events come only while a button is pressed, and hovering would show
    // nothing.
    setMouseTracking(true);
}

QPixmapView::~QPixmapView() = default;

void QPixmapView::addItem(const QPixmap &picture, const QString &name)
{
    m_items.push_back(std::make_unique<PixmapItem>(picture, name));
    m_animationTimer->stop();
    // No repaint is requested here; the next timer tick grows the item if it is in the shown range
    // and repaints.
    m_animationTimer->start();
}

void QPixmapView::addItemBounded(const QPixmap &picture, const QString &name)
{
    // Makes room first: with a capacity of 8 and 8 items, one is dropped and the new one brings
    // the count back to 8. The minimum of 1 keeps the newest item even when the view is too narrow
    // for one cell.
    while (!m_items.empty() && count() >= std::max(m_capacity, 1))
        removeFirst();
    addItem(picture, name);
}

// The first index stays as it is, so the items behind the removed one move one cell to the left.
// An item that thereby enters the shown range may still have to grow, hence the resume.
void QPixmapView::removeFirst()
{
    if (!m_items.empty())
        m_items.pop_front();
    updateRange();
    update();
    resumeAnimation();
}

void QPixmapView::clear()
{
    m_items.clear();
    updateRange();
    update();
}

void QPixmapView::updateRange()
{
    // Counts whole cells only. With 12 items and 8 whole cells the reported maximum is 4; it is 0
    // when all fit.
    m_visibleCount = width() / kStripCellWidth;
    emit sig_setMaximum(std::max(count() - m_visibleCount, 0));
}

// Items outside the shown range are not grown by the ticks, so they can come into view unfinished
// after the timer has stopped. The range includes one cell more than fits, for the one cut off at
// the right edge.
void QPixmapView::resumeAnimation()
{
    for (int i = shownBegin(); i < shownEnd(m_visibleCount + 1); ++i) {
        if (m_items[size_t(i)]->finished())
            continue;
        if (!m_animationTimer->isActive()) {
            m_animationTimer->start();
            m_countTimer->start();
        }
        return;
    }
}

int QPixmapView::count() const
{
    return int(m_items.size());
}

// The view keeps ownership: the pointer is valid only until the item is removed. An index out of
// range gives null.
const PixmapItem *QPixmapView::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)].get() : nullptr;
}

int QPixmapView::capacity() const
{
    return m_capacity;
}

int QPixmapView::firstIndex() const
{
    return m_firstIndex;
}

void QPixmapView::setCurrentIndex(int curIndex)
{
    // This also ends the echo of a wheel step: wheelEvent() has already set the index when the
    // scroll bar reports it back, so the items are not reset. A drag of the bar brings a new index
    // and restarts the growth of the shown items.
    if (curIndex == m_firstIndex)
        return;
    m_firstIndex = curIndex;
    m_visibleCount = width() / kStripCellWidth + 1;
    for (int i = shownBegin(); i < shownEnd(m_visibleCount + 2); ++i)
        m_items[size_t(i)]->reset();
    m_animationTimer->start();
    m_countTimer->start();
}

void QPixmapView::DoRotation()
{
    // Hovering is off while items grow and comes back with the first tick that grows none, which
    // also stops the timer.
    m_hoverEnabled = false;
    m_hoverRect = QRectF();
    bool grew = false;
    for (int i = shownBegin(); i < shownEnd(m_visibleCount + 1); ++i) {
        PixmapItem &item = *m_items[size_t(i)];
        if (!item.finished()) {
            item.grow();
            grew = true;
        }
    }
    if (!grew) {
        m_animationTimer->stop();
        m_hoverEnabled = true;
    }
    update();
}

void QPixmapView::UpdateItemCount()
{
    // With 8 visible cells the timer stops at its ninth tick.
    if (++m_tickCount > m_visibleCount) {
        m_countTimer->stop();
        m_tickCount = 0;
    }
}

int QPixmapView::shownBegin() const
{
    return std::max(m_firstIndex, 0);
}

int QPixmapView::shownEnd(int limit) const
{
    // With 10 items, a first index of 5 and a limit of 9, the end is 10, not 14. A negative limit
    // gives an empty range.
    return std::min(count(), shownBegin() + std::max(limit, 0));
}

int QPixmapView::itemIndexAtX(int x) const
{
    // Tested before the division, which rounds toward zero and would put a small negative x into
    // the first cell.
    if (x < 0)
        return -1;
    const int index = shownBegin() + x / kStripCellWidth;
    return index >= 0 && index < count() ? index : -1;
}

void QPixmapView::mousePressEvent(QMouseEvent *event)
{
    if (!m_hoverEnabled)
        return;
    const int index = itemIndexAtX(event->pos().x());
    if (index >= 0)
        emit sig_itemClicked(m_items[size_t(index)]->name());
    update();
}

void QPixmapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_hoverEnabled)
        return;
    const int index = itemIndexAtX(event->pos().x());
    if (index < 0)
        return;
    // The cell is the position on screen, the index the position among the items: with a first
    // index of 5, cell 2 shows item 7.
    const int cell = event->pos().x() / kStripCellWidth;
    m_hoverRect = QRectF(cell * kStripCellWidth, (height() - kStripFrameHeight) / 2, kStripCellWidth, kStripFrameHeight);
    m_hoveredName = m_items[size_t(index)]->name();
    update();
}

void QPixmapView::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0) {
        m_firstIndex = std::max(m_firstIndex - 1, 0);
    } else {
        ++m_firstIndex;
        // Stops at the last full page: with 12 items and 8 visible, a step from 4 to 5 goes back
        // to 4. When fewer items exist than fit, the difference is negative and the next line
        // makes it 0.
        if (m_firstIndex + m_visibleCount > count())
            m_firstIndex = count() - m_visibleCount;
        m_firstIndex = std::max(m_firstIndex, 0);
    }
    update();
    emit sig_setCurrentIndex(m_firstIndex);
    resumeAnimation();
}

void QPixmapView::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
    m_hoverRect = QRectF();
    update();
}

void QPixmapView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(rect().topLeft(), rect().bottomLeft());
    background.setColorAt(0, kBackgroundTop);
    background.setColorAt(1, kBackgroundBottom);
    painter.setBrush(background);
    painter.drawRect(rect());

    // The comparison with <= draws one cell beyond the whole ones, the one partly visible at the
    // right edge.
    for (int cell = 0; shownBegin() + cell < count() && cell <= m_visibleCount; ++cell)
        paintCell(painter, cell, *m_items[size_t(shownBegin() + cell)]);
    paintHover(painter);
}

void QPixmapView::paintCell(QPainter &painter, int cell, const PixmapItem &item) const
{
    painter.save();
    // The origin moves to the middle of the cell before scaling, so the item grows from its
    // centre. The saved painter state keeps this shift and scale from adding up over the cells.
    painter.translate(cell * kStripCellWidth + kStripCellWidth / 2, height() / 2);
    painter.scale(item.scale(), item.scale());
    const QRect frame(-kStripFrameWidth / 2, -kStripFrameHeight / 2, kStripFrameWidth, kStripFrameHeight);
    painter.setPen(QPen(kFramePen, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(kFrameFill);
    painter.drawRect(frame);
    if (!item.pixmap().isNull())
        painter.drawPixmap(item.pictureRect().topLeft(), item.pixmap());
    painter.setFont(boldFont(painter.font()));
    painter.setPen(kNameText);
    painter.drawText(frame, Qt::AlignHCenter | Qt::AlignBottom, item.name());
    painter.restore();
}

void QPixmapView::paintHover(QPainter &painter) const
{
    // Only a hovered cell has a frame: the rectangle is null while nothing is hovered.
    if (m_hoverRect.isNull())
        return;
    painter.setPen(QPen(kHoverPen, kHoverPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(kHoverFill);
    painter.drawRoundedRect(m_hoverRect, kHoverRadius, kHoverRadius);
    painter.setFont(boldFont(painter.font()));
    painter.setPen(kHoverText);
    painter.drawText(m_hoverRect, Qt::AlignHCenter | Qt::AlignBottom, m_hoveredName);
}

void QPixmapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateRange();
    resumeAnimation();
    // Must follow updateRange(), which computes the count for the new width. Shrinking drops
    // nothing here; surplus items go at the next addItemBounded().
    m_capacity = m_visibleCount;
}

void QPixmapView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateRange();
}
