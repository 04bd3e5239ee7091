#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <deque>
#include <memory>

class PixmapItem;
class QPixmap;
class QTimer;

// The thumbnail strip's view: paints the thumbnails side by side in cells 120 pixels wide,
// oldest on the left, grows each new one from nothing in a zoom-in animation, frames the cell
// under the mouse with its name and reports a click on a thumbnail. Hover frame and clicks work
// only while no thumbnail grows. The bounded add keeps as many thumbnails as whole cells fit
// (4 until the first resize). GUI thread only.
class QPixmapView : public QWidget
{
    Q_OBJECT

public:
    explicit QPixmapView(QWidget *parent = nullptr);
    ~QPixmapView() override;

    // Appends a thumbnail of `picture` (null: name only) and restarts the animation.
    void addItem(const QPixmap &picture, const QString &name);
    // Drops the oldest thumbnails while the strip holds its capacity (at a capacity of 0 it keeps
    // only the new one), then addItem.
    void addItemBounded(const QPixmap &picture, const QString &name);
    // Deletes the oldest thumbnail, if any; then updateRange, repaint and resumeAnimation.
    void removeFirst();
    // Deletes every thumbnail; then updateRange and repaint.
    void clear();
    // Counts the whole cells and announces the scroll range (thumbnails beyond them, at least 0).
    void updateRange();
    // Starts the animation when a shown thumbnail has not reached full size.
    void resumeAnimation();

    int count() const;
    // The thumbnail at `index` (0 the oldest); null outside.
    const PixmapItem *itemAt(int index) const;
    // How many thumbnails the bounded add keeps.
    int capacity() const;
    // The thumbnail in the leftmost cell.
    int firstIndex() const;

public slots:
    // The scroll bar moved: shows the thumbnails from `curIndex` on and zooms them in again.
    void setCurrentIndex(int curIndex);
    // One animation step: every shown thumbnail that is not at full size grows.
    void DoRotation();
    // Counts ticks of the count timer; stops it once they exceed the whole cells.
    void UpdateItemCount();

signals:
    void sig_setMaximum(int max);
    void sig_setCurrentIndex(int currIndex);
    // A thumbnail was clicked.
    void sig_itemClicked(QString str);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Index of the thumbnail in the cell under widget x, or -1 for an empty cell.
    int itemIndexAtX(int x) const;
    // The thumbnails from the first index on, at most `limit` of them: indexes shownBegin() to
    // shownEnd(limit), the end excluded.
    int shownBegin() const;
    int shownEnd(int limit) const;
    void paintCell(QPainter &painter, int cell, const PixmapItem &item) const;
    void paintHover(QPainter &painter) const;

    std::deque<std::unique_ptr<PixmapItem>> m_items;
    int m_firstIndex = 0;
    int m_visibleCount = 0;
    int m_tickCount = 0;
    bool m_hoverEnabled = false;
    QRectF m_hoverRect;
    QString m_hoveredName;
    QTimer *m_animationTimer;
    QTimer *m_countTimer;
    int m_capacity;
};
