#pragma once

#include "hxviewerconstants.h"

#include <QFont>

// Look and mode shared by every region of one region editor view. The view owns one and hands
// its address to each region it creates; regions read it at each use and never own it.
struct AwesomeRoiStyle
{
    // Scene length of the regions' grab zones; the view keeps it at a constant length on screen.
    double handleSize = hxViewer::kDefaultHandleSize;
    // Font in which regions measure and draw their labels; rescaled with handleSize.
    QFont labelFont;
    // Rectangle regions shade the area between themselves and their limit rectangle.
    bool detectMode = false;
    // Regions are not moved by dragging; a press toggles the selection instead.
    bool fixed = false;
    // Selection drag of the view: 0 none, 1 selecting, -1 deselecting.
    int dragSelect = 0;

    // Factor by which a label font follows `handleSize` (scene units): (handleSize - 0.5) over
    // the line height of `baseFont`, never below hxViewer::kMinLabelFontFactor (also for a
    // handle size that is not finite), so the font size never reaches zero or below.
    static float labelFontFactor(double handleSize, const QFont &baseFont);
    // `baseFont` with its size multiplied by labelFontFactor(handleSize, baseFont); a font sized
    // in pixels keeps at least one pixel.
    static QFont scaledLabelFont(double handleSize, const QFont &baseFont);
    // Sets handleSize to `newHandleSize` unchanged and labelFont to the scaled `baseFont`.
    void rescale(double newHandleSize, const QFont &baseFont);
};
