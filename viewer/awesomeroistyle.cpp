/*
 * Derives the label font from the handle size, always starting from the base font passed in, so
 * repeated rescaling does not accumulate.
 */
#include "awesomeroistyle.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

float AwesomeRoiStyle::labelFontFactor(double handleSize, const QFont &baseFont)
{
    const double lineHeight = QFontMetricsF(baseFont).height();
    if (!std::isfinite(handleSize) || !(lineHeight > 0.0))
        return static_cast<float>(hxViewer::kMinLabelFontFactor);
    // A handle of 8 and a line height of 15 give 7.5 / 15 = 0.5, which halves the font size.
    const float factor = static_cast<float>((handleSize - hxViewer::kLabelMargin) / lineHeight);
    // Zoomed in far enough, the handle is shorter than the margin and the factor turns negative.
    return std::max(factor, static_cast<float>(hxViewer::kMinLabelFontFactor));
}

QFont AwesomeRoiStyle::scaledLabelFont(double handleSize, const QFont &baseFont)
{
    const float factor = labelFontFactor(handleSize, baseFont);
    QFont font = baseFont;
    // A font sized in pixels reports a point size of -1, so the unit in use decides which setter
    // is called.
    if (baseFont.pointSizeF() > 0.0)
        font.setPointSizeF(baseFont.pointSizeF() * factor);
    else if (baseFont.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(baseFont.pixelSize() * factor))));
    return font;
}

void AwesomeRoiStyle::rescale(double newHandleSize, const QFont &baseFont)
{
    handleSize = newHandleSize;
    labelFont = scaledLabelFont(newHandleSize, baseFont);
}
