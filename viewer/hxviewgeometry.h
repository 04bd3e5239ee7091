#pragma once

#include "hxviewerconstants.h"

#include <QPoint>
#include <QPointF>
#include <QSize>

#include <optional>

// Zoom, fit, placement and picture-to-item mapping of the image view, without a widget.
// Item coordinates have their origin at the picture's centre: the view gives its
// picture item the offset (-w / 2, -h / 2), so the item's position is the picture's centre.
class hxViewGeometry
{
public:
    // Size of the picture last shown; invalid before the first one.
    QSize pictureSize() const { return m_pictureSize; }
    // Records the size of a newly shown picture (an empty size stands for a null picture).
    void setPictureSize(QSize size);
    // Lower bound of the fixed-view scale: 1 / min(w, h) of the picture, or
    // hxViewer::kMinViewScale while no picture with pixels has been shown
    // (a null picture must not make the bound infinite).
    double minFixedScale() const { return m_minFixedScale; }

    // Item position (scene units) for a picture of `size` about to replace the current one,
    // given the item's position now. A new item (still at the origin) or a picture whose size
    // differs from the last one is centred on the picture's own rectangle (w / 2, h / 2);
    // a picture of the same size keeps the position the operator dragged it to.
    QPointF itemPositionFor(QSize size, QPointF currentPos) const;
    // Offset that puts the item's origin at the picture's centre: (-w / 2, -h / 2).
    static QPointF itemOffsetFor(QSize size);

    // Adds one wheel step (vertical angle delta, 120 per notch) and returns the whole notches
    // completed so far, signed; the remainder is kept for the next step. High-resolution wheels
    // and touchpads send steps below one notch, which would otherwise be lost. A step in the
    // opposite direction drops the remainder first, so a reversal acts at once.
    int takeWheelNotches(int angleDelta);
    // Forgets a partial notch.
    void resetWheel() { m_wheelRemainder = 0; }

    // Normal-mode wheel zoom: current x 1.1^n for n > 0, x 0.9^-n for n < 0, unchanged for 0.
    static double wheelViewScale(double current, int notches);
    // Fixed-view wheel zoom: current x 1.2^n or x 0.8^-n, then at most 1 and at least minFixedScale().
    double wheelFixedScale(double current, int notches) const;

    // True for a scale the view applies: finite and at least hxViewer::kMinViewScale.
    static bool acceptsViewScale(double scale);
    // Scale at which a picture of `pictureSize` fits a view of `viewSize` (pixels): the smaller
    // of the two ratios (each narrowed to float) less hxViewer::kFitScaleMargin. No value when that
    // is not finite or not above hxViewer::kMinViewScale (an empty picture, a hidden or unsized view).
    static std::optional<double> fitViewScale(QSize viewSize, QSize pictureSize);

    // Picture pixel (column, row) whose unit square holds the item point `itemPoint`
    // (item coordinates, see above). May lie outside the picture.
    QPoint pixelAt(QPointF itemPoint) const;
    // True when `pixel` lies inside the picture last shown.
    bool containsPixel(QPoint pixel) const;

private:
    QSize m_pictureSize;
    double m_minFixedScale = hxViewer::kMinViewScale;
    int m_wheelRemainder = 0;
};
