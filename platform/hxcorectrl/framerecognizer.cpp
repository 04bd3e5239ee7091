#include "framerecognizer.h"

#include "corectrllog.h"
#include "corectrlmoduleconstants.h"
#include "resultpicture.h"

#include "comparepictures.h"
#include "framerecognition.h"
#include "icomparemodel.h"
#include "wheelmodel.h"

#include "hxmatimage.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cfloat>
#include <vector>

namespace {

const QString kModelName = QStringLiteral("modeName");
const QString kMinDistance = QStringLiteral("minDis");
const QString kScore = QStringLiteral("score");
const QString kDiameter = QStringLiteral("diameter");
const QString kThickness = QStringLiteral("thickness");
const QString kRunTime = QStringLiteral("runTime");
const QString kResultPicture = QStringLiteral("pixResult");

// The frame as an 8-bit grey matrix of its own: once here rather than in every comparison.
cv::Mat greyFrame(const QImage &frame)
{
    cv::Mat grey;
    ComparePictures::greyPicture(hxMatImage::toMat(frame), grey);
    return grey;
}

double seconds(const QElapsedTimer &started)
{
    return static_cast<double>(started.nsecsElapsed()) / 1e9;
}

// The winner's ring and the angle its comparison found, drawn on the frame.
QImage winnerPicture(const QImage &frame, ICompareModel *model, const CompareDetail &detail)
{
    double inner = 0.0;
    double outer = 0.0;
    if (!ringShares(model->getMaskImage(), &inner, &outer))
        return frame.convertToFormat(QImage::Format_RGB32);
    // A distance served from the cache comes without its angle.
    const double angle = detail.outerAngle != -DBL_MAX ? detail.outerAngle : NAN;
    return resultPicture(frame, inner, outer, angle);
}

} // namespace

namespace FrameRecognizer {

QVariantMap recognize(const QImage &frame, const QVector<RecognitionCandidate> &candidates,
                      const QElapsedTimer &started)
{
    const cv::Mat grey = greyFrame(frame);
    if (grey.empty() || candidates.isEmpty())
        return noMatch(started);
    std::vector<ICompareModel *> models;
    models.reserve(static_cast<size_t>(candidates.size()));
    for (const RecognitionCandidate &candidate : candidates)
        models.push_back(candidate.model);
    const FrameRecognition found = recognizeFrame(grey, models);
    // The comparison applies a model's own threshold; a model read with another one is judged here.
    int best = -1;
    double distance = DBL_MAX;
    for (int k = 0; k < candidates.size(); ++k) {
        const double d = found.distances[static_cast<size_t>(k)];
        if (d <= candidates[k].threshold && d < distance) {
            best = k;
            distance = d;
        }
    }
    if (best < 0)
        return noMatch(started);

    const RecognitionCandidate &winner = candidates[best];
    const double threshold = winner.threshold;
    // A threshold of 0 accepts only a perfect match.
    const double score = threshold > 0.0 ? std::clamp(1.0 - distance / threshold, 0.0, 1.0) : 1.0;
    const QImage picture = winnerPicture(frame, winner.model, found.details[static_cast<size_t>(best)]);
    return QVariantMap{
        {kModelName, winner.name},
        {kMinDistance, distance},
        {kScore, score},
        {kDiameter, winner.entry->getDiameter()},
        {kThickness, winner.entry->getHeight()},
        {kRunTime, seconds(started)},
        {kResultPicture, picture},
    };
}

QVariantMap noMatch(const QElapsedTimer &started)
{
    return QVariantMap{
        {kModelName, QString()},
        {kMinDistance, CoreCtrlConstants::kNoDistance},
        {kScore, 0.0},
        {kDiameter, 0.0},
        {kThickness, 0.0},
        {kRunTime, seconds(started)},
        {kResultPicture, QImage()},
    };
}

} // namespace FrameRecognizer
