#pragma once

#include "hxviewgeometry.h"

#include <QGraphicsView>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTransform>

class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QLabel;

// Shows one picture as a pixmap item in a scene of its own: zooms with the wheel, pans when the
// operator drags the picture, and reports which picture pixel lies under the mouse.
// GUI thread only.
class hxImgViewer : public QGraphicsView
{
    Q_OBJECT

public:
    // Resize function of the fixed-view mode: called with (picture, scale, true) on the way
    // down and with (that result, 1 / scale, false) on the way back.
    using ResizeFunc = QImage (*)(const QImage &image, double scale, bool flag);

    // A view on a scene of its own; the scene lives as long as the view.
    explicit hxImgViewer(QWidget *parent = nullptr);
    // A view on `scene`, which the caller owns and keeps alive longer than the view.
    hxImgViewer(QGraphicsScene *scene, QWidget *parent = nullptr);
    ~hxImgViewer() override;

    // Shows `image` in place of the previous picture and returns the pixmap item (null only
    // when the view has no scene). The view keeps a deep copy, so a picture over a caller's
    // buffer may be released afterwards. The item is created once and reused; a picture whose
    // size differs from the last one is centred on a scene rectangle (0, 0, w, h), one of the
    // same size stays where the operator dragged it. The zoom does not change, except with
    // keepActualSize(), which shows each picture at scale 1 centred on the scene origin.
    virtual QGraphicsItem *setImg(const QImage &image);
    // Removes the picture and every other item of the scene, forgets the name and resets
    // scale() to 1 (the view transform and the scene rectangle stay).
    virtual void clearImg();
    // Scale last applied by setScale() or setViewScale().
    virtual double scale() const;
    // QGraphicsView's scale(sx, sy), which scale() would otherwise hide.
    using QGraphicsView::scale;
    virtual void setImgName(const QString &name);
    virtual QString imgName() const;

    // Sets the view transform to a pure scaling by `s` (view pixels per scene unit) and emits
    // imgScaled(). A scale below hxViewer::kMinViewScale, or one that is not finite, changes
    // nothing and emits nothing; returns whether the scale was applied.
    bool setViewScale(double s);
    void setKeepActualSize(bool on);
    bool keepActualSize() const { return m_keepActualSize; }
    // Moves the picture item to the centre of the scene rectangle; nothing without a picture.
    void centerImage();

    double fixedScale() const { return m_fixedScale; }
    void setFixedScale(double scale) { m_fixedScale = scale; }
    // In the fixed-view mode the wheel changes the resolution at which the picture is
    // rendered (scaleImageWithFixedViewSize()) instead of the view transform.
    bool isFixedViewSize() const { return m_fixedViewSize; }
    void setFixedViewSize(bool on) { m_fixedViewSize = on; }
    ResizeFunc resizeFunc() const { return m_resizeFunc; }
    void setResizeFunc(ResizeFunc func) { m_resizeFunc = func; }
    // Label that receives the pixel text while the mouse moves over the view; not owned.
    // Without one the view emits pixelSelected() instead.
    void setInfoLabel(QLabel *label);
    QLabel *infoLabel() const;

    // The item showing the picture, or null while there is none.
    QGraphicsPixmapItem *pixmapItem() const { return m_pixmapItem; }
    // The view's own copy of the picture last shown (null after clearImg()).
    const QImage &image() const { return m_image; }
    // Size of the picture last given to setImg(); invalid before the first.
    QSize imageSize() const { return m_geometry.pictureSize(); }
    // Lower bound of the fixed-view scale for the picture last shown.
    double minScale() const { return m_geometry.minFixedScale(); }
    // Zoom, placement and mapping arithmetic the view runs on.
    const hxViewGeometry &geometry() const { return m_geometry; }

signals:
    void imgScaled(QTransform tf, QPointF center);
    void imgMoved(QPointF pos);
    void pixelSelected(QPoint pos);
    void imgScaledWithFixedSize(double scale);
    // Scale applied by a wheel turn in the normal mode.
    void sgImageScale(double scale);

public slots:
    // Replaces the view transform by `tf` and centres the view on the scene point `center`.
    void scaleImg(QTransform tf, QPointF center);
    // Moves the picture item to the scene point `pos`; nothing without a picture.
    void moveImg(QPointF pos);
    // Writes the pixel text of picture pixel `pos` into the info label ("out of image..." when
    // `pos` lies outside the picture); nothing without a label.
    void selectPixel(QPoint pos);
    // Re-renders the stored picture at its own size but at the resolution fixedScale()
    // (0 < scale <= 1); nothing without a picture or with a scale outside that range.
    void scaleImageWithFixedViewSize();

protected:
    // See setViewScale().
    bool setScale(double s);
    // Scene point under a mouse event, kept in floating point.
    QPointF eventScenePos(const QMouseEvent *event) const;

    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpScene();

    QGraphicsPixmapItem *m_pixmapItem = nullptr;
    hxViewGeometry m_geometry;
    QPointer<QLabel> m_infoLabel;
    QImage m_image;
    double m_scale = 1.0;
    QString m_imgName;
    bool m_fixedViewSize = false;
    double m_fixedScale = 1.0;
    bool m_keepActualSize = false;
    ResizeFunc m_resizeFunc = nullptr;
};
