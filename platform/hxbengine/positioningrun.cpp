#include "positioningrun.h"

#include "hxmatimage.h"
#include "valvelocator.h"
#include "valvemarks.h"

#include <QElapsedTimer>
#include <QPointF>

namespace {

// Every text of the map is built at run time, never from a literal: the station may still
// hold the map when it unloads this module, and a literal's characters go with the module.
const QString kOriginImageKey = QString::fromLatin1("originImage");
const QString kTaskCaliKey = QString::fromLatin1("taskCali");
const QString kAlgoResultKey = QString::fromLatin1("AlgoResult");
const QString kTaskNameKey = QString::fromLatin1("taskName");
const QString kTaskTimeKey = QString::fromLatin1("tasktime");
const QString kAngleKey = QString::fromLatin1("angle");
const QString kErrorKey = QString::fromLatin1("error");
const QString kScoreKey = QString::fromLatin1("score");
const QString kImageKey = QString::fromLatin1("image");
const QString kCenterPointKey = QString::fromLatin1("centerPoint");
const QString kResultTipKey = QString::fromLatin1("resultTip");

QString resultTip(const ValveLocation &location)
{
    switch (location.error) {
    case PositioningError::kNone:
        return QString::fromLatin1("valve hole at %1 degrees, score %2")
            .arg(location.angle, 0, 'f', 2)
            .arg(location.score, 0, 'f', 2);
    case PositioningError::kValveNotFound:
        return QString::fromLatin1("no valve hole on the ring, best score %1").arg(location.score, 0, 'f', 2);
    case PositioningError::kEmptyPicture:
        return QString::fromLatin1("empty picture");
    case PositioningError::kUnusablePicture:
        return QString::fromLatin1("the picture is not 8-bit grey or colour, or too small");
    case PositioningError::kUnusableBand:
        return QString::fromLatin1("the task's band does not fit this picture");
    default:
        return QString::fromLatin1("the image library failed");
    }
}

QVariantMap algoResult(const cv::Mat &picture, const ValveLocation &location)
{
    return {
        {kAngleKey, location.angle},
        {kErrorKey, location.error},
        {kScoreKey, location.score},
        {kImageKey, hxMatImage::toQImage(drawValveMarks(picture, location))},
        {kCenterPointKey, QPointF(location.centre.x, location.centre.y)},
        {kResultTipKey, resultTip(location)},
    };
}

} // namespace

QVariantMap runPositioning(const cv::Mat &picture, const QString &taskName, const TaskSnapshot &task,
                           const ValveLocator &locator)
{
    QElapsedTimer timer;
    timer.start();
    QVariantMap map{
        {kOriginImageKey, hxMatImage::toQImage(picture)},
        {kTaskNameKey, taskName},
        // Unknown tasks count as calibrated so that the station, which reads this first,
        // goes on to find no result and reports "no task".
        {kTaskCaliKey, !task.exists || task.band.has_value()},
    };
    if (task.exists && task.band)
        map.insert(kAlgoResultKey, algoResult(picture, locator.locate(picture, *task.band)));
    map.insert(kTaskTimeKey, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    return map;
}
