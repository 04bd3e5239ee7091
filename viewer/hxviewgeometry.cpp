/*
 * Does the arithmetic behind showing, zooming and probing a picture. The size recorded by
 * setPictureSize() drives the fixed-scale bound, the pixel mapping and the decision whether a new
 * picture keeps its place. Wheel input first becomes whole notches, which the two zoom functions
 * turn into a scale.
 */
#include "hxviewgeometry.h"

#include "hxviewerconstants.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixel indices stay far inside int; mouse points never come near this.
constexpr double kPixelIndexLimit = 1e9;

// Floor rather than truncation sends -0.3 to -1, outside the picture, instead of to column 0.
// Clamping comes before the cast because converting a double beyond the range of int is undefined.
int floorToPixelIndex(double coordinate)
{
    return static_cast<int>(std::clamp(std::floor(coordinate), -kPixelIndexLimit, kPixelIndexLimit));
}

} // namespace

void hxViewGeometry::setPictureSize(QSize size)
{
    m_pictureSize = size;
    // A 640 x 480 picture gives 1/480, at which its shorter side still covers one view pixel.
    m_minFixedScale = size.isEmpty() ? hxViewer::kMinViewScale
                                     : 1.0 / std::min(size.width(), size.height());
}

// Compares with the size recorded last, so it must be called before setPictureSize() records the
// new one; afterwards a change of size would go unnoticed.
QPointF hxViewGeometry::itemPositionFor(QSize size, QPointF currentPos) const
{
    const bool newItem = currentPos == QPointF(0.0, 0.0);
    if (newItem || size != m_pictureSize)
        return QPointF(size.width() / 2.0, size.height() / 2.0);
    return currentPos;
}

QPointF hxViewGeometry::itemOffsetFor(QSize size)
{
    return QPointF(-size.width() / 2.0, -size.height() / 2.0);
}

int hxViewGeometry::takeWheelNotches(int angleDelta)
{
    if ((angleDelta > 0 && m_wheelRemainder < 0) || (angleDelta < 0 && m_wheelRemainder > 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += angleDelta;
    // Division truncates toward zero, so both directions behave alike: steps of 50, 50, 50 return
    // 0, 0, 1 and keep 30, while -300 returns -2 and keeps -60.
    const int notches = m_wheelRemainder / hxViewer::kWheelNotch;
    m_wheelRemainder -= notches * hxViewer::kWheelNotch;
    return notches;
}

// Up and down are not inverse: one notch each way leaves 1.1 x 0.9 = 0.99 of the scale. No limit
// is applied here.
double hxViewGeometry::wheelViewScale(double current, int notches)
{
    if (notches > 0)
        return current * std::pow(hxViewer::kZoomInStep, notches);
    if (notches < 0)
        return current * std::pow(hxViewer::kZoomOutStep, -notches);
    return current;
}

double hxViewGeometry::wheelFixedScale(double current, int notches) const
{
    double scale = current;
    if (notches > 0)
        scale *= std::pow(hxViewer::kFixedZoomInStep, notches);
    else if (notches < 0)
        scale *= std::pow(hxViewer::kFixedZoomOutStep, -notches);
    if (scale > hxViewer::kMaxFixedScale)
        scale = hxViewer::kMaxFixedScale;
    if (m_minFixedScale > scale)
        scale = m_minFixedScale;
    return scale;
}

bool hxViewGeometry::acceptsViewScale(double scale)
{
    return std::isfinite(scale) && scale >= hxViewer::kMinViewScale;
}

// An 800 x 600 view and a 1600 x 1000 picture give ratios 0.5 and 0.6, hence about 0.49.
std::optional<double> hxViewGeometry::fitViewScale(QSize viewSize, QSize pictureSize)
{
    if (pictureSize.isEmpty())
        return std::nullopt;
    const float widthRatio = static_cast<float>(double(viewSize.width()) / pictureSize.width());
    const float heightRatio = static_cast<float>(double(viewSize.height()) / pictureSize.height());
    const double scale = double(std::min(widthRatio, heightRatio)) - hxViewer::kFitScaleMargin;
    if (!std::isfinite(scale) || !(scale > hxViewer::kMinViewScale))
        return std::nullopt;
    return scale;
}

// Adding half the size undoes itemOffsetFor(): for 640 x 480, item point (0, 0) is pixel (320,
// 240).
QPoint hxViewGeometry::pixelAt(QPointF itemPoint) const
{
    return QPoint(floorToPixelIndex(itemPoint.x() + m_pictureSize.width() / 2.0),
                  floorToPixelIndex(itemPoint.y() + m_pictureSize.height() / 2.0));
}

// Before the first picture the size is invalid (-1 x -1), so no pixel passes.
bool hxViewGeometry::containsPixel(QPoint pixel) const
{
    return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < m_pictureSize.width()
        && pixel.y() < m_pictureSize.height();
}
