#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

class QGraphicsItem;
class QPainter;
class QWidget;
struct AwesomeRoiStyle;

// What the editable regions of interest share: type, name, colours, state flags, z-order,
// limit rectangle, label and signals. Each shape derives from this class first and from its Qt
// shape item second, so one object is both; deleting either side deletes the whole region.
// GUI thread only.
class AwesomeRoiBase : public QObject
{
    Q_OBJECT

public:
    // Region types (roiType()).
    enum RoiType { RectRoi = 1, AffineRoi = 2, PointRoi = 3 };

    // `style` is not owned, may be null and must outlive the region.
    AwesomeRoiBase(AwesomeRoiStyle *style, int type);
    ~AwesomeRoiBase() override;

    // The region's own graphics item (the shape-item part of this object).
    virtual QGraphicsItem *item() = 0;
    const QGraphicsItem *item() const;
    // Characteristic points in item coordinates; none in the base.
    virtual QList<QPointF> keyPoints() const;
    // Rebuilds the handle-dependent geometry after the style's handle size changed.
    virtual void updateGeometry();
    // Rectangle (item coordinates) in which the view looks for this region under the pointer:
    // the item's bounding rectangle here.
    virtual QRectF roiRect() const;
    // Stores the lock flag; each shape decides what a locked drag does. No repaint, no signal.
    virtual void setLocked(bool locked);
    // Brings the region back inside limitRect(); true when nothing had to change.
    virtual bool constrainToLimit();
    // Z-value from the flags: selected 3, else hovered 1, else negative 2, else 0.
    virtual void updateZValue();

    int roiType() const { return m_type; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    // Colours; an invalid colour leaves the choice to the painting widget. No repaint.
    void setColor(const QColor &color);
    void setSelectedColor(const QColor &color);
    void setShowLabel(bool show);
    bool showLabel() const { return m_showLabel; }
    void setHovered(bool hovered);
    // Emits toggledPick() when the flag changes.
    void setSelected(bool selected);
    void setNegative(bool negative);
    // Rectangle in the parent item's coordinates the region must stay inside (null: no limit);
    // constrainToLimit() runs at once.
    void setLimitRect(const QRectF &rect);
    QRectF limitRect() const { return m_limitRect; }
    bool isHovered() const { return m_hovered; }
    bool isSelected() const { return m_selected; }
    // Hovered or selected.
    bool isActive() const { return m_hovered || m_selected; }
    bool isNegative() const { return m_negative; }
    bool isLocked() const { return m_locked; }
    AwesomeRoiStyle *style() const { return m_style; }

    // The style's values, or their defaults without a style (handle size 8, the application
    // font, detect and fixed mode off).
    double handleSize() const;
    QFont labelFont() const;
    bool detectMode() const;
    bool isFixed() const;

    // Outline pen width (item units): 1 below a handle size of 24, handleSize / 24 + 1 from
    // there; 1.5 times that while active.
    double outlineWidth() const;
    // Colour rules. `widget` is the widget that paints and may be null.
    // color(): the own colour, else the widget palette's Text colour, else opaque (0, 200, 0).
    QColor color(QWidget *widget) const;
    // selectedColor(): the own selected colour, else the palette's Highlight, else (200, 0, 0).
    QColor selectedColor(QWidget *widget) const;
    // paintColor(): selected colour while selected, colour lightened by 150 while hovered, else
    // the colour; alpha 30 for a negative region whatever the state.
    QColor paintColor(QWidget *widget) const;

    // The label box (item coordinates): empty without the label flag or without a name;
    // otherwise the name's single-line size in labelFont() standing on the first key point
    // (or (0, 0) without one), cut to the room inside the item's bounding rectangle.
    virtual QRectF labelRect() const;
    // Draws the name into labelRect() in labelFont() and the paint colour, aligned left and
    // vertically centred; nothing when labelRect() is empty.
    void drawLabel(QPainter *painter, QWidget *widget) const;

    // Shift that moves `p` (parent coordinates) onto the nearest point of limitRect();
    // (0, 0) when p lies inside or on the border.
    QPointF offsetIntoLimit(QPointF p) const;

signals:
    // The selection flag changed through setSelected().
    void toggledPick(bool isSelected);
    // A mouse-move step changed or moved the region.
    void roiChanged();
    // A locked point region was dragged.
    void roiLockIng();

protected:
    // Selection on press: toggles with Shift or Ctrl held (queried from the application now),
    // otherwise selects.
    void selectOnPress();
    // Hover leave: arrow cursor on the view, not hovered.
    void leaveHover();
    // Called before the hovered or selected flag changes, while isActive() still gives the old
    // state, so a shape whose bounding rectangle follows that state can announce the change.
    virtual void activeStateChanging();
    // Size of the name in labelFont() cut to the room right of and above or below `anchor`
    // inside the item's bounding rectangle (less the label margin); null when no label shows.
    QSizeF labelSize(QPointF anchor, bool below) const;

    int m_type;
    QColor m_color;
    QColor m_selectedColor;
    QString m_name;
    QRectF m_limitRect;
    bool m_showLabel = false;
    AwesomeRoiStyle *m_style;
    bool m_hovered = false;
    bool m_selected = false;
    bool m_negative = false;
    bool m_locked = false;
};
