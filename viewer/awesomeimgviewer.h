#pragma once

#include "awesomeroiinfo.h"
#include "awesomeroistyle.h"
#include "hximgviewer.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

class AwesomeRoiBase;
class QGraphicsPathItem;

// Region editor: a picture view whose regions of interest (rectangles, four-corner regions,
// points) are children of the picture item, kept by key. It decides single or multiple
// selection, locks and labels the regions, keeps their grab zones and label font at a constant
// size on screen while zooming, and reports each change of a region in picture pixels. It also
// reports the picture pixel the operator clicks. GUI thread only.
class AwesomeImgViewer : public hxImgViewer
{
    Q_OBJECT

public:
    // Interaction modes (mode()).
    enum Mode { ModeNormal = 0, ModeDrawArmed = 1, ModeDrawing = 2, ModePipette = 3 };
    // What a drawing creates (setDrawKind()).
    enum DrawKind { DrawNothing = 0, DrawRect = 1, DrawAffine = 2, DrawPoint = 3 };
    // Angle argument of addPointRoi() that leaves the point unturned and without its cross.
    static constexpr double kNoAngle = std::numeric_limits<double>::max();

    explicit AwesomeImgViewer(QWidget *parent = nullptr);
    ~AwesomeImgViewer() override;

    // Shows `image` as the base view does and marks a real picture as loaded; the picture can
    // be dragged, regions already present stay. Returns the picture item (null without scene).
    QGraphicsItem *setImg(const QImage &image) override;
    // Removes every region and item, then shows the placeholder picture ":/imagena.png" and
    // marks the view as having no real picture, which stops pixelClicked().
    void clearImg() override;

    // Adders. Colours that are invalid fall back to the view's defaults. A null `id` names the
    // region after the registration counter; a key already in use replaces the map's entry
    // (the earlier region stays in the scene but the view no longer handles it). A negative size
    // or radius gives a subtractive region of the absolute size. Each returns the new region.
    // Rectangle centred on `centre` (picture pixels, top-left corner of the picture at (0, 0)),
    // turned by `angle` degrees.
    AwesomeRoiBase *addRectRoi(QPointF centre, QSizeF size, double angle, const QString &id,
                               const QColor &color, const QColor &selectedColor);
    // Four-corner region with the corners c0 to c3 in picture-item coordinates (origin at the
    // picture's centre).
    AwesomeRoiBase *addAffineRoi(QPointF c0, QPointF c1, QPointF c2, QPointF c3, const QString &id,
                                 const QColor &color, const QColor &selectedColor);
    // Point at `centre` in picture-item coordinates (origin at the picture's centre) with a circle
    // of |radius|; an `angle` other than kNoAngle turns it and shows its cross.
    AwesomeRoiBase *addPointRoi(QPointF centre, double radius, double angle, const QString &id,
                                const QColor &color, const QColor &selectedColor);

    // The region's report: its name, type and key points in picture pixels (top-left corner
    // of the picture at (0, 0), not rounded), appended to what `info` holds.
    void makeRoiInfo(AwesomeRoiBase *roi, AwesomeRoiInfo &info) const;
    // Registered regions by key, in key order; the scene owns them.
    const QMap<QString, AwesomeRoiBase *> &rois() const { return m_rois; }
    // The region registered under `key`, or null.
    AwesomeRoiBase *roi(const QString &key) const { return m_rois.value(key, nullptr); }

    // Deletes every region and leaves detect mode on (setDetectMode(true)).
    void clearRois();
    // Sets the style's detect mode; switching it on deletes every region.
    void setDetectMode(bool on);
    void showRoiLabels(bool on);
    void lockRois(bool locked);
    // Deselects every region but `keep` (null: every region).
    void deselectOthers(AwesomeRoiBase *keep);
    // Selects the regions whose key is `name` and deselects the others.
    void selectRoi(const QString &name);
    // Keeps the grab zones 15 view pixels long and scales the label font to them; nothing
    // without a picture item. Called on every new picture and after every wheel zoom.
    void updateLabelFont();
    // Gives every region, now and when added, the picture's rectangle shrunk by 1 on each side
    // as its limit.
    void setConstrainToImage(bool on);
    bool constrainToImage() const { return m_constrainToImage; }
    // Colours of regions added without valid colours.
    void setDefaultColors(const QColor &color, const QColor &selectedColor);

    // Drawing with the mouse: on arms it (crosshair cursor, regions disabled) so the next press
    // starts a drawing of drawKind(); off returns to the normal mode.
    void setDrawMode(bool on);
    void setDrawKind(int kind) { m_drawKind = kind; }
    int drawKind() const { return m_drawKind; }
    // Ends a drawing in progress: normal mode, no points, empty preview.
    void cancelDraw();
    // Replaces the drawing point at `index`, or appends it when `index` is -1 or past the end.
    void addDrawPoint(QPointF itemPoint, int index);
    // Rebuilds the preview from the drawing points.
    void updateDrawPreview();
    // The pipette: a press only reports the pixel; the picture cannot be dragged. Only with a
    // real picture loaded.
    void setPipetteMode(bool on);
    int mode() const { return m_mode; }
    // Sets the style's fixed flag; on also makes every region not movable.
    void fixRois(bool on);

    // Deletes every region when enabling; then adds the "Detect" rectangle: `centre` and `size`
    // in picture pixels, or, when the centre is null or the size empty, a square of side
    // max(100, w / 5, h / 5) near the top-left corner.
    void setDetectRoi(bool enable, QPointF centre, QSizeF size, double angle, const QString &id);
    // Deletes every region when enabling; then adds a four-corner region whose null corners
    // become the picture's corners (picture-item coordinates).
    void setDetectAffineRoi(bool enable, QPointF c0, QPointF c1, QPointF c2, QPointF c3, const QString &id);
    // Adds a "Filter" rectangle turned like the "Detect" region; a null centre or empty size
    // gives a square of side min(max(50, w), max(50, h)) near the top-left corner.
    void addFilterRect(QPointF centre, QSizeF size, double angle, const QString &id);
    // Moves the first region whose key contains "Detect" to `pos` (picture-item coordinates)
    // and, for a rectangle, gives it a body of `size` centred on its origin.
    void setDetectRoiGeometry(QPointF pos, QSizeF size);
    // The same for the region of exactly `key`.
    void setRoiGeometry(QPointF pos, QSizeF size, const QString &key);
    // Turns every region's item by `angle` degrees.
    void setRoisRotation(double angle);
    // Deletes every region whose key contains "Filter".
    void removeFilterRois();

    // Queries, in key order.
    void allRoiInfos(std::vector<AwesomeRoiInfo> &infos) const;
    // Report of the first region whose key contains "Detect"; false (and `info` untouched)
    // when there is none.
    bool detectRoiInfo(AwesomeRoiInfo &info) const;
    void filterRoiInfos(QList<AwesomeRoiInfo> &infos) const;
    // Key points of every region without "Detect" in its key, rounded to whole pixels.
    QMap<QString, QList<QPoint>> filterRoiPoints() const;
    QStringList filterRoiNames() const;
    QStringList emptyNameList() const { return {}; }

    // Shows `image` over the picture, aligned with it; the view keeps a copy. Returns its item.
    QGraphicsPixmapItem *setOverlayImg(const QImage &image);
    // Scale 1, and every later picture at its actual size.
    void showActualSize();
    // Scale 1; the argument is not used.
    void resetScale(double ignored);
    // A reserved switch with one argument; it does nothing.
    void reservedRoiOperation(bool on, int value);

    const AwesomeRoiStyle &style() const { return m_style; }
    bool isImageLoaded() const { return m_imageLoaded; }
    QGraphicsPathItem *drawPreview() const { return m_preview; }
    const QList<QPointF> &drawPoints() const { return m_drawPoints; }

signals:
    // A region whose key contains "Detect" changed.
    void roiChanged(const AwesomeRoiInfo &roiInfo);
    // Any other region changed; `strID` is its key.
    void filterroiChanged(const AwesomeRoiInfo &roiInfo, QString strID);
    void imgRefreshClicked();
    // A press on the picture in the normal or the pipette mode, with the pixel (column, row).
    void pixelClicked(QPoint pos);
    // A locked region was dragged; `strID` is its key.
    void roiLockIng(QString strID);

private slots:
    void onBtnAddClicked(bool checked);
    // Reserved for deleting and subtracting regions; both do nothing.
    void onBtnDeleteClicked();
    void onBtnSubClicked(bool checked);
    void onBtnHideRoiPressed();
    void onBtnHideRoiReleased();
    void onRoiSelected(bool isSelected);
    void onRoiChanged();
    void onRoiLockIng();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void registerRoi(AwesomeRoiBase *roi, const QString &id, const QColor &color, const QColor &selectedColor);
    // Parent of new regions: the picture item, or null (the region then goes into the scene).
    QGraphicsItem *roiParent() const;
    // Picture item offset, (0, 0) without a picture item.
    QPointF pictureOffset() const;
    // The picture's rectangle shrunk by 1 on each side, in picture-item coordinates.
    QRectF imageLimit() const;
    // Pixel under the viewport point, when it lies inside a loaded picture.
    bool pixelUnder(QPointF viewportPos, QPoint &pixel) const;
    // Event point in picture-item coordinates (scene coordinates without a picture item).
    QPointF pictureItemPos(const QMouseEvent *event) const;
    void ensurePreview();
    void createDrawnRoi();
    void deleteRoi(AwesomeRoiBase *roi);
    // Key of the sender region, empty when the sender is none of ours.
    QString senderKey() const;
    // Picture pixmap size, for the default region sizes.
    QSize pixmapSize() const;

    bool m_imageLoaded = false;
    QColor m_defaultColor;
    QColor m_defaultSelectedColor;
    QMap<QString, AwesomeRoiBase *> m_rois;
    int m_mode = ModeNormal;
    QList<QPointF> m_drawPoints;
    int m_drawKind = DrawNothing;
    QGraphicsPathItem *m_preview = nullptr;
    int m_roiCounter = 0;
    bool m_constrainToImage = false;
    AwesomeRoiStyle m_style;
    QGraphicsPixmapItem *m_overlayItem = nullptr;
    QImage m_overlayImage;
    double m_detectAngle = 0.0;
};
