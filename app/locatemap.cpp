/*
 * Converts the engine's loosely typed map into a LocateResult. The checks run in a fixed order:
 * calibration, presence of a result, then the angle, which decides between found and not found.
 * The first two leave early through notPositioned; absent keys read as defaults instead of
 * failing.
 */
#include "locatemap.h"

#include "appconstants.h"
#include "hxglobalconfig.h"
#include "modellibconstants.h"

#include <QImage>
#include <QPixmap>

#include <cmath>

namespace {

// What a result without the values reads as.
constexpr double kMissingAngle = 365.0;
constexpr int kMissingError = 16;
// The engine's score is a fraction; the record carries a percentage.
constexpr double kScorePercent = 100.0;

const char kAlgoResult[] = "AlgoResult";

// Leaves the centres, error code and run time as LocateResult initialises them. The picture comes
// from the outer map, because there is no task result to take one from.
LocateResult notPositioned(const QVariantMap &map, LocateResultType type, const char *message)
{
    LocateResult record;
    record.name = QString::fromLatin1(ModelLib::kNoModelName);
    record.score = 0;
    record.angle = App::kNotFoundAngle;
    record.image = QPixmap::fromImage(map.value(QStringLiteral("originImage")).value<QImage>());
    record.message = QString::fromLatin1(message);
    record.resultType = type;
    return record;
}

} // namespace

namespace LocateMap {

Calibration fromSettings()
{
    const hxGlobalConfig *config = hxGlobalConfig::instance();
    return {config->scale, config->pointXoffset, config->pointYoffset};
}

QPointF calibratedCentre(const QPointF &pixel, const Calibration &calibration)
{
    return QPointF(std::trunc(calibration.scale * pixel.x() + calibration.xOffset),
                   std::trunc(calibration.scale * pixel.y() + calibration.yOffset));
}

LocateResult toRecord(const QVariantMap &map, const Calibration &calibration)
{
    // A map without "taskCali" reads as false and so counts as not calibrated.
    if (!map.value(QStringLiteral("taskCali")).toBool())
        return notPositioned(map, LocateNotCalibrated, "no Cali");
    if (!map.contains(QLatin1String(kAlgoResult)))
        return notPositioned(map, LocateNoTask, "no task");

    const QVariantMap result = map.value(QLatin1String(kAlgoResult)).toMap();
    LocateResult record;
    record.angle = result.value(QStringLiteral("angle"), kMissingAngle).toDouble();
    // An angle that is no number is no valve either, and never goes out as a result.
    if (!std::isfinite(record.angle))
        record.angle = kMissingAngle;
    record.errorCode = result.value(QStringLiteral("error"), kMissingError).toInt();
    // A score of 0.87 becomes 87; a missing one stays 0.
    record.score = result.value(QStringLiteral("score")).toDouble() * kScorePercent;
    record.image = QPixmap::fromImage(result.value(QStringLiteral("image")).value<QImage>());
    record.centerPix = result.value(QStringLiteral("centerPoint")).toPointF();
    record.center = calibratedCentre(record.centerPix, calibration);
    record.taskTime = map.value(QStringLiteral("tasktime")).toDouble();
    record.message = QStringLiteral("run Alg success");
    if (record.angle >= App::kNotFoundAngle) {
        record.name = QString::fromLatin1(ModelLib::kNoModelName);
        record.resultType = LocateValveNotFound;
    } else {
        record.name = map.value(QStringLiteral("taskName")).toString();
        record.resultType = LocateFound;
    }
    return record;
}

} // namespace LocateMap
