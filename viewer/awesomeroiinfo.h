#pragma once

#include <QList>
#include <QPointF>
#include <QString>

// One region as the region editor view reports it. A plain value, not a registered metatype:
// it travels only through direct signal connections.
struct AwesomeRoiInfo
{
    // The region's name.
    QString name;
    // Key points in picture pixels, the picture's top-left corner at (0, 0), not rounded:
    // the centre of the top-left pixel is (0.5, 0.5).
    QList<QPointF> points;
    // 1 rectangle, 2 four-corner region, 3 point.
    int type = 0;
};
