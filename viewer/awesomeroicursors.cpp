/*
 * Puts cursors on a scene's first view and turns angles and direction indices into sectors and
 * cursor pictures, which come from the shared picture cache.
 */
#include "awesomeroicursors.h"

#include "hxcursorpictures.h"
#include "hxviewerconstants.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

#include <cmath>

void setViewCursor(QGraphicsScene *scene, const QCursor &cursor)
{
    if (!scene)
        return;
    const QList<QGraphicsView *> views = scene->views();
    if (!views.isEmpty())
        views.first()->setCursor(cursor);
}

int rotationSector(double rotation)
{
    if (!std::isfinite(rotation))
        return 0;
    float a = static_cast<float>(std::fmod(rotation, 360.0));
    // fmod keeps the sign, so -90 becomes 270 here.
    if (a < 0.0f)
        a += 360.0f;
    if (a >= 360.0 - hxViewer::kSectorHalfDegrees || a <= hxViewer::kSectorHalfDegrees)
        return 0;
    // Rounding up leaves a sector's upper border in that sector: 67.5 gives 45 / 45 = 1, while 70
    // gives 2.
    return static_cast<int>(std::ceil((a - hxViewer::kSectorHalfDegrees) / hxViewer::kSectorDegrees));
}

QString rotateCursorPath(int index)
{
    const int count = hxViewer::kRotateCursorCount;
    // The remainder of a negative index is negative, so the count is added: -1 becomes 7.
    const int wrapped = ((index % count) + count) % count;
    return QStringLiteral(":/cursor_rotate_%1.png").arg(wrapped * static_cast<int>(hxViewer::kSectorDegrees));
}

QCursor rotateCursor(int index)
{
    const QPixmap picture = hxCursorPictures::picture(rotateCursorPath(index));
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

QCursor pipetteCursor()
{
    return QCursor(hxCursorPictures::picture(QStringLiteral(":/cursor_pipette.png")),
                   hxViewer::kPipetteHotX, hxViewer::kPipetteHotY);
}
