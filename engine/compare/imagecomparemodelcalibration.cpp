// Calibrating a trained comparison model against its own and foreign pictures:
// weight retraining, distance statistics and the threshold.
#include "imagecomparemodel.h"

#include "compareconstants.h"
#include "comparepictures.h"
#include "distancestatistics.h"
#include "hxenginelog.h"

#include <opencv2/imgproc.hpp>

#include <iostream>

namespace {

using namespace CompareConstants;

// Calibration compares without the size check; only the threshold computation uses the penalty.
constexpr bool kCalibrationSizeCheck = false;
constexpr int kNoPenalty = 0;
constexpr int kPenalty = 1;
constexpr int kExhaustive = 1;

} // namespace

double ImageCompareModel::testSample(const cv::Mat &picture)
{
    const auto guard = locked();
    if (picture.empty())
        return DBL_MAX;
    disThre = DBL_MAX;
    stateChanged();
    return compare(picture, nullptr, kSearchLevels, kCalibrationSizeCheck, kNoPenalty, 0.0, 0.0);
}

void ImageCompareModel::retrainWeight(const std::vector<cv::Mat> &falseSamples)
{
    const auto guard = locked();
    if (falseSamples.empty())
        return;
    if (!comparisonState().isComparable()) {
        qCWarning(hxEngineLog) << "retrainWeight: the model is not trained; weights unchanged";
        return;
    }
    std::vector<cv::Mat> greys;
    for (size_t k = 0; k < falseSamples.size(); ++k) {
        cv::Mat grey;
        if (ComparePictures::greyPicture(falseSamples[k], grey))
            greys.push_back(grey);
        else
            qCWarning(hxEngineLog) << "retrainWeight: foreign picture" << k
                                   << "skipped: not an 8-bit grey or colour picture";
    }
    try {
        const std::vector<cv::Mat> resized = ComparePictures::resizeSamples(greys);
        if (resized.empty()) {
            qCWarning(hxEngineLog) << "retrainWeight: no usable foreign picture; weights unchanged";
            return;
        }
        retrainWeightMat = weightMat.clone();
        for (size_t k = 0; k < resized.size(); ++k) {
            if (!retrainOneSample(resized[k].clone(), retrainWeightMat))
                qCWarning(hxEngineLog) << "retrainWeight: a foreign picture without contrast was skipped";
        }
        weightMat = retrainWeightMat;
        dropDerivedState();
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "retrainWeight: weights unchanged after an OpenCV error:" << e.what();
    }
}

bool ImageCompareModel::retrainOneSample(const cv::Mat &picture, cv::Mat &weights)
{
    cv::Mat sample = picture;
    if (sample.size() != alignBaseImage.size())
        cv::resize(picture, sample, alignBaseImage.size(), 0.0, 0.0, cv::INTER_LINEAR);
    const ComparisonState state = comparisonState();
    cv::Mat normalised = sample.clone();
    cv::Mat noInner;
    if (!state.normalizeImages(normalised, noInner))
        return false;
    const AngleSearchOutcome turn =
        searchAngle(normalised, kExhaustive, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, ComparePart::Outer);
    if (turn.rotated.empty())
        return false;
    cv::Mat aligned;
    cv::Mat profileWeights;
    if (!state.turnedAndMatched(sample, turn.angle, ComparePart::Outer, aligned, profileWeights))
        return false;
    attenuateWeights(aligned, compareBaseImage, weights);
    return true;
}

void ImageCompareModel::computeTrueSampleDis(const std::vector<cv::Mat> &samples)
{
    const auto guard = locked();
    disThre = DBL_MAX;
    std::vector<double> distances;
    for (size_t k = 0; k < samples.size(); ++k) {
        const double d = compare(samples[k], nullptr, kExhaustive, kCalibrationSizeCheck, kNoPenalty, 0.0, 0.0);
        if (d == DBL_MAX)
            qCWarning(hxEngineLog) << "computeTrueSampleDis: own picture" << k << "is rejected; left out";
        else
            distances.push_back(d);
    }
    if (distances.empty())
        qCWarning(hxEngineLog) << "computeTrueSampleDis: no own picture accepted among" << samples.size()
                               << "; the model stays uncalibrated";
    const DistanceStatistics statistics = DistanceStatistics::of(distances);
    trueSampleDisMean = statistics.mean;
    trueSampleDisStddev = statistics.stddev;
    trueSampleDisMin = statistics.min;
    trueSampleDisMax = statistics.max;
    trainDis = distances.empty() ? cv::Mat() : cv::Mat(distances, true).reshape(1, 1);
    stateChanged();
}

void ImageCompareModel::computeDisThre(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                                       double refB)
{
    const auto guard = locked();
    if (!falseSamples.empty()) {
        disThre = DBL_MAX;
        double falseMin = DBL_MAX;
        for (const cv::Mat &picture : falseSamples)
            falseMin = std::min(falseMin,
                                compare(picture, nullptr, kSearchLevels, kCalibrationSizeCheck, kPenalty, refA, refB));
        setFalseSampleMinDis(falseMin);
        if (minDisOut)
            *minDisOut = falseMin;
        // A mean below 0 is the mark of statistics never computed (distances are not negative).
        if (trueSampleDisMean < 0.0) {
            qCWarning(hxEngineLog) << "computeDisThre: the model has no own-picture statistics; no threshold set";
        } else {
            disThre = distanceThreshold(trueSampleDisMax, falseMin);
            if (disThre == DBL_MAX)
                std::cout << "max distance in training > min distance in testing" << std::endl;
        }
    }
    // The cache serves this sequence only: a frame reused in place later must be measured again.
    disCache.clear();
    isEnableCache = false;
    stateChanged();
}
