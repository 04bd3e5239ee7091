#include "positioningrun.h"

#include "hxmatimage.h"
#include "valvelocator.h"
#include "valvemarks.h"

#include <QElapsedTimer>
#include <QPointF>

namespace {

const QString kOriginImageKey = QStringLiteral("originImage");
const QString kTaskCaliKey = QStringLiteral("taskCali");
const QString kAlgoResultKey = QStringLiteral("AlgoResult");
const QString kTaskNameKey = QStringLiteral("taskName");
const QString kTaskTimeKey = QStringLiteral("tasktime");
const QString kAngleKey = QStringLiteral("angle");
const QString kErrorKey = QStringLiteral("error");
const QString kScoreKey = QStringLiteral("score");
const QString kImageKey = QStringLiteral("image");
const QString kCenterPointKey = QStringLiteral("centerPoint");
const QString kResultTipKey = QStringLiteral("resultTip");

QString resultTip(const ValveLocation &location)
{
    switch (location.error) {
    case PositioningError::kNone:
        return QStringLiteral("valve hole at %1 degrees, score %2").arg(location.angle, 0, 'f', 2).arg(location.score,
                                                                                                       0, 'f', 2);
    case PositioningError::kValveNotFound:
        return QStringLiteral("no valve hole on the ring, best score %1").arg(location.score, 0, 'f', 2);
    case PositioningError::kEmptyPicture:
        return QStringLiteral("empty picture");
    case PositioningError::kUnusablePicture:
        return QStringLiteral("the picture is not 8-bit grey or colour, or too small");
    case PositioningError::kUnusableBand:
        return QStringLiteral("the task's band does not fit this picture");
    default:
        return QStringLiteral("the image library failed");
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
