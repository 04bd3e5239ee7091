// Training a comparison model from pictures of its own hub.
#include "imagecomparemodel.h"

#include "circledetector.h"
#include "compareconstants.h"
#include "comparepictures.h"
#include "exhaustivesearches.h"
#include "hxenginelog.h"
#include "ringsearchdata.h"
#include "trainingweights.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

using namespace CompareConstants;

// The centred hub crop of a sample: its corner at trunc((float)(side / 2.0 - 110)).
cv::Rect hubCropOf(const cv::Mat &picture)
{
    // A side of 300 gives corner 40, 301 gives 40.5 cut to 40. A side of 200 gives -10, and 219
    // gives -0.5 cut to 0, with the crop then passing the far edge; trainOnCourse skips both.
    const auto corner = [](int side) {
        return static_cast<int>(static_cast<float>(side / 2.0 - kCropSide / 2));
    };
    return cv::Rect(corner(picture.cols), corner(picture.rows), kCropSide, kCropSide);
}

// How many circles of a hub centre lie strictly inside the counted band of radii.
float smallCircleCount(const std::vector<DetectedCircle> &circles)
{
    float largest = 0.0f;
    for (const DetectedCircle &circle : circles)
        largest = std::max(largest, static_cast<float>(circle.r));
    float count = 0.0f;
    for (const DetectedCircle &circle : circles) {
        if (circle.r > kSmallCircleMinShare * largest && circle.r < kSmallCircleMaxShare * largest)
            count += 1.0f;
    }
    return count;
}

cv::Point2f halfSizeCentre(const cv::Mat &picture)
{
    return cv::Point2f(static_cast<float>(picture.cols / 2.0), static_cast<float>(picture.rows / 2.0));
}

} // namespace

// The detector works on its own copy, since trainOnCourse goes on to train from the crop it passes
// in.
std::vector<DetectedCircle> ImageCompareModel::hubCentreCircles(const cv::Mat &crop) const
{
    return CircleDetector(crop.clone()).getCircles();
}

void ImageCompareModel::train(const std::vector<cv::Mat> &samples)
{
    trainOnCourse(samples, ownKind() ? TrainingCourse::Pool : TrainingCourse::Plain);
}

// The course counts only where ownKind() holds; otherwise it is dropped and the one-argument train
// decides, which here means Plain.
void ImageCompareModel::train(const std::vector<cv::Mat> &samples, TrainingCourse course)
{
    if (ownKind())
        trainOnCourse(samples, course);
    else
        train(samples);
}

// Trains a separate model and takes over its state only when the training has succeeded, so a
// failure or an OpenCV exception there leaves this one as it was. Unusable samples are skipped one
// by one, but once accepted, a single failing sample ends the whole training.
void ImageCompareModel::trainOnCourse(const std::vector<cv::Mat> &samples, TrainingCourse course)
{
    const auto guard = locked();
    std::vector<cv::Mat> outer;
    std::vector<cv::Mat> inner;
    float circleCount = 0.0f;
    try {
        for (size_t k = 0; k < samples.size(); ++k) {
            cv::Mat grey;
            if (!ComparePictures::greyPicture(samples[k], grey)) {
                qCWarning(hxEngineLog) << "train: sample" << k << "skipped: not an 8-bit grey or colour picture";
                continue;
            }
            const cv::Rect crop = hubCropOf(grey);
            // The intersection equals the crop only when it lies wholly inside the picture;
            // grey(crop) would throw otherwise and end the training instead of skipping the
            // sample.
            if ((crop & cv::Rect(0, 0, grey.cols, grey.rows)) != crop) {
                qCWarning(hxEngineLog) << "train: sample" << k << "skipped: a picture of" << grey.cols << "x"
                                       << grey.rows << "has no room for the hub crop";
                continue;
            }
            // Both lists grow together, so one index names the same sample in each. The index runs
            // over accepted samples: with sample 0 skipped, sample 2 is later reported as picture
            // 1.
            inner.push_back(grey(crop).clone());
            outer.push_back(grey);
            circleCount += smallCircleCount(hubCentreCircles(inner.back()));
        }
        if (outer.empty()) {
            qCWarning(hxEngineLog) << "train: no usable picture among" << samples.size() << "; model unchanged";
            return;
        }
        ImageCompareModel fresh;
        // The settings come from this model and are not copied back, apart from repeatNum, which
        // training fills in when it is below 1.
        fresh.matchValScale = matchValScale;
        fresh.targetMeanVal = targetMeanVal;
        fresh.targetStddevVal = targetStddevVal;
        fresh.grayLimit = grayLimit;
        fresh.repeatNum = repeatNum;
        QString why;
        if (!fresh.trainFromPictures(outer, inner, why, course)) {
            qCWarning(hxEngineLog) << "train: model unchanged:" << why;
            return;
        }
        // The mean per accepted sample: 3, 4 and 5 small circles give 4. The early return above
        // keeps the divisor from being zero.
        fresh.insideCircleNum = circleCount / static_cast<float>(outer.size());
        adoptTrainedState(fresh);
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "train: model unchanged:" << e.what();
    }
}

// Writes straight into the members and can return false half-way through, so it belongs on a model
// that can be thrown away. It works in two rounds: first the samples are turned to the first one
// and their average and minimum give the bases and weights, then the kept sources are turned by
// the same angles and normalised under those weights to give the compare bases.
bool ImageCompareModel::trainFromPictures(const std::vector<cv::Mat> &outer, const std::vector<cv::Mat> &inner,
                                          QString &why, TrainingCourse course)
{
    const std::vector<cv::Mat> resizedInner = ComparePictures::resizeSamples(inner);
    const std::vector<cv::Mat> resizedOuter = ComparePictures::resizeSamples(outer);
    if (resizedInner.empty() || resizedOuter.empty()) {
        why = QStringLiteral("the first picture is too narrow");
        return false;
    }

    // The first sample is the reference every sample is turned against.
    alignBaseImage = resizedOuter.front();
    insideBaseimage = resizedInner.front();
    buildMasks();
    if (!comparisonState().normalizeImages(alignBaseImage, insideBaseimage)) {
        why = QStringLiteral("the first picture has no contrast under the ring");
        return false;
    }

    cv::Mat outerSum = cv::Mat::zeros(alignBaseImage.size(), CV_32F);
    cv::Mat innerSum = cv::Mat::zeros(insideBaseimage.size(), CV_32F);
    // Starting at FLT_MAX lets the first turned sample replace every pixel; starting at 0 would
    // cap the minimum at 0.
    cv::Mat outerMin(alignBaseImage.size(), alignBaseImage.type(), cv::Scalar::all(FLT_MAX));
    cv::Mat innerMin(insideBaseimage.size(), insideBaseimage.type(), cv::Scalar::all(FLT_MAX));
    std::vector<cv::Mat> outerSources;
    std::vector<cv::Mat> innerSources;
    std::vector<cv::Mat> outerNormalised;
    std::vector<cv::Mat> innerNormalised;
    double rowSum = 0.0;
    for (size_t k = 0; k < resizedOuter.size(); ++k) {
        // Counted before the sample is brought to the reference's size, so averageDiameter
        // reflects the heights resizeSamples left: 200, 203 and 205 rows give 202.
        rowSum += resizedOuter[k].rows;
        cv::Mat o = resizedOuter[k].clone();
        if (o.size() != alignBaseImage.size())
            cv::resize(resizedOuter[k], o, alignBaseImage.size(), 0.0, 0.0, cv::INTER_LINEAR);
        cv::Mat i = resizedInner[k];
        if (i.size() != insideBaseimage.size())
            cv::resize(resizedInner[k], i, insideBaseimage.size(), 0.0, 0.0, cv::INTER_LINEAR);
        outerSources.push_back(o);
        innerSources.push_back(i);
        if (!comparisonState().normalizeImages(o, i)) {
            why = QStringLiteral("picture %1 has no contrast under the ring").arg(k);
            return false;
        }
        outerNormalised.push_back(o);
        innerNormalised.push_back(i);
    }
    std::vector<AngleSearchOutcome> outerTurns;
    std::vector<AngleSearchOutcome> innerTurns;
    alignSamples(outerNormalised, innerNormalised, course, outerTurns, innerTurns);
    std::vector<double> outerAngles;
    std::vector<double> innerAngles;
    for (size_t k = 0; k < outerTurns.size(); ++k) {
        const AngleSearchOutcome &outerTurn = outerTurns[k];
        const AngleSearchOutcome &innerTurn = innerTurns[k];
        if (outerTurn.rotated.empty() || innerTurn.rotated.empty()) {
            why = QStringLiteral("picture %1 could not be turned to the reference").arg(k);
            return false;
        }
        outerAngles.push_back(outerTurn.angle);
        innerAngles.push_back(innerTurn.angle);
        // The minimum makes a pixel count only if it is bright in every sample: 200, 180 and 40
        // leave 40, a weight of about 0.16 before scaling.
        outerMin = cv::min(outerMin, outerTurn.rotated);
        innerMin = cv::min(innerMin, innerTurn.rotated);
        outerSum += outerTurn.rotated;
        innerSum += innerTurn.rotated;
    }
    const double n = static_cast<double>(resizedOuter.size());
    averageDiameter = static_cast<int>(rowSum / n);
    alignBaseImage = outerSum / n;
    insideBaseimage = innerSum / n;

    weightMat = outerMin / 255.0;
    TrelmoUtils::normalizeMeanStd(weightMat, weightMat, targetMeanVal, kOuterWeightDeviation, maskImage);
    weightMat.setTo(0.0f, weightMat < kOuterWeightCut);

    insideWeightimage = innerMin / 255.0;
    const double innerMean = cv::mean(insideWeightimage, insideMaskImage)[0];
    // Written as a negation so that NaN is caught as well, since it compares false; isfinite turns
    // away infinity. The division below relies on a positive mean.
    if (!(innerMean > 0.0) || !std::isfinite(innerMean)) {
        why = QStringLiteral("the hub centres hold no weight");
        return false;
    }
    insideWeightimage = insideWeightimage * (kInnerWeightMean / innerMean);
    insideWeightimage.setTo(0.0f, insideWeightimage < 0.0f);

    // A repeat number set beforehand is kept; the estimate comes only after the averaged base is
    // in place.
    if (repeatNum < 1)
        repeatNum = estimateBaseRepeatNum();
    TrainingWeights::symmetrizeWeight(weightMat, weightMat, repeatNum);

    // The compare bases: the sources turned by their angles, normalised under the new weights.
    outerSum.setTo(0.0f);
    innerSum.setTo(0.0f);
    for (size_t k = 0; k < outerSources.size(); ++k) {
        // The angle found on the normalised picture is applied to the kept source, so no second
        // search is needed.
        cv::Mat o = TrelmoUtils::rotateAboutPoint(outerSources[k], halfSizeCentre(outerSources[k]),
                                                  static_cast<float>(outerAngles[k]));
        cv::Mat i = TrelmoUtils::rotateAboutPoint(innerSources[k], halfSizeCentre(innerSources[k]),
                                                  static_cast<float>(innerAngles[k]));
        if (!ComparePictures::normalizeWeighted(o, maskImage, weightMat, targetMeanVal, targetStddevVal, grayLimit)
            || !ComparePictures::normalizeWeighted(i, insideMaskImage, insideWeightimage, targetMeanVal,
                                                   targetStddevVal, grayLimit)) {
            why = QStringLiteral("picture %1 has no contrast under the weights").arg(k);
            return false;
        }
        outerSum += o;
        innerSum += i;
    }
    compareBaseImage = outerSum / n;
    insideCompareBaseImage = innerSum / n;
    // Every comparison clamps the inner base first; clamped here, the first one
    // after training measures what later ones do.
    clampInnerCompareBase();

    if (!computeFinalWeight(outerSources, innerSources, outerAngles, innerAngles)) {
        why = QStringLiteral("a picture has no contrast under the final weights");
        return false;
    }
    // Cloned because lowerWeights writes into the final maps, and a plain assignment would share
    // one buffer between them and weightMat.
    weightMat = finalWeightMat.clone();
    insideWeightimage = insideFinalWeightMat.clone();
    return true;
}

// Each sample ends with one outer and one inner outcome at its own index. Without the pool course,
// or if either ring base cannot be made, the list of searches stays empty and the loop at the end
// does all the work plainly.
void ImageCompareModel::alignSamples(const std::vector<cv::Mat> &outer, const std::vector<cv::Mat> &inner,
                                     TrainingCourse course, std::vector<AngleSearchOutcome> &outerTurns,
                                     std::vector<AngleSearchOutcome> &innerTurns)
{
    const auto plainly = [this](const cv::Mat &picture, ComparePart part) {
        return searchAngle(picture, 1, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, part);
    };
    outerTurns.assign(outer.size(), AngleSearchOutcome());
    innerTurns.assign(inner.size(), AngleSearchOutcome());
    RingBase outerRing;
    RingBase innerRing;
    std::vector<ExhaustiveSearch> searches;
    if (course == TrainingCourse::Pool && RingBase::of(maskWeight, alignBaseImage, outerRing)
        && RingBase::of(insideMaskWeight, insideBaseimage, innerRing)) {
        for (size_t k = 0; k < outer.size(); ++k) {
            searches.push_back(ExhaustiveSearch{outer[k], &outerRing, ComparePart::Outer, AngleSearchResult()});
            searches.push_back(ExhaustiveSearch{inner[k], &innerRing, ComparePart::Inner, AngleSearchResult()});
        }
    }
    // The winner of each search is turned once more, as the plain search turns it.
    searchExhaustively(searches, [&](size_t i) {
        const AngleSearchResult &record = searches[i].record;
        // Even entries are outer and odd ones inner, in the order they were queued: entry 5 is the
        // inner search of sample 2.
        AngleSearchOutcome &turn = i % 2 == 0 ? outerTurns[i / 2] : innerTurns[i / 2];
        turn.rotated = record.rotatedAt(record.bestIndex());
        turn.angle = record.angleAt(record.bestIndex());
        turn.evaluatedAngles = static_cast<int>(record.scores.size());
    });
    for (size_t k = 0; k < outer.size(); ++k) {
        if (outerTurns[k].rotated.empty())
            outerTurns[k] = plainly(outer[k], ComparePart::Outer);
        if (innerTurns[k].rotated.empty())
            innerTurns[k] = plainly(inner[k], ComparePart::Inner);
    }
}

// Starts from the current weights and lowers them sample by sample where a turned picture differs
// from the compare bases, so those bases must be final and the inner one clamped before the call.
// On false the final maps may be left partly lowered.
bool ImageCompareModel::computeFinalWeight(const std::vector<cv::Mat> &outerSources,
                                           const std::vector<cv::Mat> &innerSources,
                                           const std::vector<double> &outerAngles,
                                           const std::vector<double> &innerAngles)
{
    finalWeightMat = weightMat.clone();
    insideFinalWeightMat = insideWeightimage.clone();
    const ComparisonState state = comparisonState();
    for (size_t k = 0; k < outerSources.size(); ++k) {
        cv::Mat m;
        cv::Mat outerWeights;
        cv::Mat innerPicture;
        cv::Mat innerWeights;
        if (!state.turnedAndMatched(outerSources[k], outerAngles[k], ComparePart::Outer, m, outerWeights)
            || !state.turnedAndMatched(innerSources[k], innerAngles[k], ComparePart::Inner, innerPicture,
                                       innerWeights))
            return false;
        accumulateDiff(m, compareBaseImage, innerPicture, insideCompareBaseImage);
    }
    return true;
}

void ImageCompareModel::accumulateDiff(const cv::Mat &outerPicture, const cv::Mat &outerBase,
                                       const cv::Mat &innerPicture, const cv::Mat &innerBase)
{
    // The inner differences are weighted by insideWeightimage, which stays fixed while
    // computeFinalWeight loops; only the final maps change, so each sample is weighed alike.
    applyDiffToWeight(TrainingWeights::largeOuterDifferences(outerPicture, outerBase), kDifferenceScale,
                      TrainingWeights::weightedInnerDifferences(innerPicture, innerBase, insideMaskWeight,
                                                                insideWeightimage),
                      kDifferenceScale);
}

void ImageCompareModel::applyDiffToWeight(const cv::Mat &outerDiff, double outerScale, const cv::Mat &innerDiff,
                                          double innerScale)
{
    TrainingWeights::lowerWeights(outerDiff, outerScale, finalWeightMat);
    TrainingWeights::lowerWeights(innerDiff, innerScale, insideFinalWeightMat);
}

// cv::Mat assignment shares the pixels instead of copying them, and fresh goes out of scope soon
// after, leaving this model as their holder. A new trained field has to be added to this list, or
// training would leave its old value in place.
void ImageCompareModel::adoptTrainedState(ImageCompareModel &fresh)
{
    alignBaseImage = fresh.alignBaseImage;
    compareBaseImage = fresh.compareBaseImage;
    weightMat = fresh.weightMat;
    maskWeight = fresh.maskWeight;
    maskImage = fresh.maskImage;
    finalWeightMat = fresh.finalWeightMat;
    insideFinalWeightMat = fresh.insideFinalWeightMat;
    insideBaseimage = fresh.insideBaseimage;
    insideCompareBaseImage = fresh.insideCompareBaseImage;
    insideWeightimage = fresh.insideWeightimage;
    insideMaskWeight = fresh.insideMaskWeight;
    insideMaskImage = fresh.insideMaskImage;
    averageDiameter = fresh.averageDiameter;
    insideCircleNum = fresh.insideCircleNum;
    repeatNum = fresh.repeatNum;
    // Last, so that whatever is derived next comes from the new pictures.
    dropDerivedState();
}

// Negative averages such as -3.5 become 0 while the rest stay, so running it again changes
// nothing. Only the inner base is clamped; the empty check covers a model without one.
void ImageCompareModel::clampInnerCompareBase()
{
    if (!insideCompareBaseImage.empty())
        insideCompareBaseImage.setTo(0.0f, insideCompareBaseImage < 0.0f);
}
