#pragma once

#include <QMetaType>
#include <QString>

class QGraphicsItem;

// Record of one rectangle drawn in the detection view. The view and its scene own the item;
// the record only names it.
struct HX_ROI_NODE
{
    // Creation time in milliseconds since the epoch, base 16, lower case, no prefix.
    QString id;
    // The view's fixed scale when drawn; refreshed by the wheel while this record is selected.
    double scale = 1.0;
    // The view's image name when drawn.
    QString imageName;
    QGraphicsItem *item = nullptr;
    bool valid = false;
};

Q_DECLARE_METATYPE(HX_ROI_NODE *)
