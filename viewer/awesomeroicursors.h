#pragma once

#include <QCursor>
#include <QString>

class QGraphicsScene;

// Cursors of the region items. The regions show every cursor on the view widget, not on the
// item. GUI thread only.

// Sets `cursor` on the first view of `scene`; nothing when `scene` is null or has no view.
void setViewCursor(QGraphicsScene *scene, const QCursor &cursor);

// The 45-degree sector (0 to 7) of an item rotation in degrees: the rotation is reduced modulo
// 360 into [0, 360) in single precision; sector 0 reaches from 337.5 to 22.5 degrees (both
// included), sector k > 0 up to 22.5 + 45 k. A rotation that is not finite gives 0.
int rotationSector(double rotation);

// Rotate cursor for direction `index` x 45 degrees clockwise from east on screen (0 east,
// 2 south, 4 west, 6 north), taken modulo 8 (negative indices wrap too). Its picture is the
// resource ":/cursor_rotate_<index x 45>.png", hot spot at the picture's centre.
QCursor rotateCursor(int index);

// Resource path of the picture of rotateCursor(index).
QString rotateCursorPath(int index);

// Pipette cursor: the picture ":/cursor_pipette.png" with its hot spot at its pipette tip.
QCursor pipetteCursor();
