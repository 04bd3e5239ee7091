// Calibrating a trained comparison model against its own and foreign pictures:
// weight retraining, distance statistics and the threshold.
#include "imagecomparemodel.h"

#include "batchedcomparison.h"
#include "calibrationbatch.h"
#include "compareconstants.h"
#include "comparepictures.h"
#include "distancestatistics.h"
#include "enginepool.h"
#include "exhaustivesearches.h"
#include "hxenginelog.h"
#include "ringsearchdata.h"

#include <opencv2/imgproc.hpp>

#include <iostream>
#include <typeinfo>

namespace {

using namespace CompareConstants;

// Calibration compares without the size check; only the threshold computation uses the penalty.
constexpr bool kCalibrationSizeCheck = false;
// Value for the usePenalty argument. setThreshold is the one step here that passes kPenalty,
// together with the caller's refA and refB; the other requests pass 0.0 for both.
constexpr int kNoPenalty = 0;
constexpr int kPenalty = 1;
// A level count, handed to searchAngle and CompareRequest in the same place as kSearchLevels.
constexpr int kExhaustive = 1;

} // namespace

// True when the object's dynamic type is exactly ImageCompareModel. For a derived class the
// callers below drop the requested course and take the route that handles one picture after
// another.
bool ImageCompareModel::ownKind() const
{
    return typeid(*this) == typeid(ImageCompareModel);
}

// Returns the raw distance of one picture and leaves the model without a threshold: the old
// disThre is not put back. An empty picture returns before that, so it costs the model nothing.
double ImageCompareModel::testSample(const cv::Mat &picture)
{
    const auto guard = locked();
    if (picture.empty())
        return DBL_MAX;
    // Raised before the comparison because compareInDetail passes its result through
    // applyThreshold; the aim here is the distance itself, not a verdict.
    disThre = DBL_MAX;
    stateChanged();
    return compare(picture, nullptr, kSearchLevels, kCalibrationSizeCheck, kNoPenalty, 0.0, 0.0);
}

// The result has one entry per picture, in the order given. An empty picture keeps the DBL_MAX the
// vector was filled with.
std::vector<double> ImageCompareModel::testSamples(const std::vector<cv::Mat> &pictures, TrainingCourse course)
{
    std::vector<double> distances(pictures.size(), DBL_MAX);
    if (!ownKind() || course == TrainingCourse::Plain) {
        for (size_t k = 0; k < pictures.size(); ++k)
            distances[k] = testSample(pictures[k]);
        return distances;
    }
    const auto guard = locked();
    std::vector<cv::Mat> tested;
    // Index of each tested picture in the caller's list. For pictures A, empty, C it holds {0, 2},
    // so measured[1] is written to distances[2] and distances[1] stays DBL_MAX.
    std::vector<size_t> positions;
    for (size_t k = 0; k < pictures.size(); ++k) {
        // An empty picture is not tested and leaves the threshold as it is.
        if (!pictures[k].empty()) {
            tested.push_back(pictures[k]);
            positions.push_back(k);
        }
    }
    // Must come before the threshold is raised: a list of nothing but empty pictures then leaves
    // the model untouched, as testSample does for each of them.
    if (tested.empty())
        return distances;
    disThre = DBL_MAX;
    stateChanged();
    const std::vector<double> measured = compareEachOnPool(
        tested, CompareRequest{kSearchLevels, kCalibrationSizeCheck, kNoPenalty, 0.0, 0.0});
    for (size_t i = 0; i < positions.size(); ++i)
        distances[positions[i]] = measured[i];
    return distances;
}

void ImageCompareModel::retrainWeight(const std::vector<cv::Mat> &falseSamples)
{
    calibrateWeights(falseSamples, ownKind() ? TrainingCourse::Pool : TrainingCourse::Plain);
}

// A derived kind does not get the course it was asked for; it goes through the overload without
// one.
void ImageCompareModel::retrainWeight(const std::vector<cv::Mat> &falseSamples, TrainingCourse course)
{
    if (ownKind())
        calibrateWeights(falseSamples, course);
    else
        retrainWeight(falseSamples);
}

// Lowers the outer weights where foreign pictures resemble the base. The work is done on
// retrainWeightMat and reaches weightMat only after the last picture, so an early return or an
// exception leaves weightMat as it was. Pictures that cannot be used are logged and skipped
// without stopping the others.
void ImageCompareModel::calibrateWeights(const std::vector<cv::Mat> &falseSamples, TrainingCourse course)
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
        // The clone is needed because the run before may have left weightMat and retrainWeightMat
        // sharing one pixel buffer; without it the in-place multiplications would reach weightMat
        // at once.
        retrainWeightMat = weightMat.clone();
        const bool onPool = course == TrainingCourse::Pool;
        const std::vector<ForeignAttenuation> attenuations =
            onPool ? attenuationsOnPool(resized) : std::vector<ForeignAttenuation>();
        for (size_t k = 0; k < resized.size(); ++k) {
            bool attenuated = false;
            if (!onPool) {
                // foreignSearchPicture shares pixels with its input when the size already fits, so
                // each picture is handed over with a buffer of its own.
                attenuated = retrainOneSample(resized[k].clone(), retrainWeightMat);
            } else {
                // The pictures lower the weights in list order, as one after another would.
                if (attenuations[k].error)
                    std::rethrow_exception(attenuations[k].error);
                // An empty map stands for a picture that normalisation, the angle search or the
                // final turn gave up on. It counts as skipped, not as an error.
                attenuated = !attenuations[k].map.empty();
                if (attenuated)
                    applyAttenuation(attenuations[k].map, retrainWeightMat);
            }
            if (!attenuated)
                qCWarning(hxEngineLog) << "retrainWeight: a foreign picture without contrast was skipped";
        }
        // Copies the header only: both matrices now share their pixels.
        weightMat = retrainWeightMat;
        // Used where weights or pictures were replaced, as in assignFrom and adoptModelFile.
        // Changes to the threshold, the statistics or the file path call stateChanged() instead.
        dropDerivedState();
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "retrainWeight: weights unchanged after an OpenCV error:" << e.what();
    }
}

// The plain course for one foreign picture: find the angle on a normalised copy, then turn the
// unnormalised picture by it and attenuate. False means that `weights` was not touched.
bool ImageCompareModel::retrainOneSample(const cv::Mat &picture, cv::Mat &weights)
{
    // weightMat stays unchanged until calibrateWeights finishes, so an earlier picture shows only
    // in `weights` and not in the model a later picture is compared with.
    const ComparisonState state = comparisonState();
    cv::Mat sample;
    cv::Mat normalised;
    if (!foreignSearchPicture(state, picture, sample, normalised))
        return false;
    const AngleSearchOutcome turn =
        searchAngle(normalised, kExhaustive, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, ComparePart::Outer);
    if (turn.rotated.empty())
        return false;
    const cv::Mat attenuation = foreignAttenuation(state, sample, turn.angle);
    if (attenuation.empty())
        return false;
    applyAttenuation(attenuation, weights);
    return true;
}

// Produces two versions of the picture at the base image's size: `sample` with its grey values for
// the attenuation, and `normalised` for the angle search. False comes from normalizeImages, and
// the picture is then skipped.
bool ImageCompareModel::foreignSearchPicture(const ComparisonState &state, const cv::Mat &picture, cv::Mat &sample,
                                             cv::Mat &normalised)
{
    // Shares pixels with `picture`. The resize below does not overwrite them, since a destination
    // of another size gets a new buffer.
    sample = picture;
    if (sample.size() != state.alignBaseImage.size())
        cv::resize(picture, sample, state.alignBaseImage.size(), 0.0, 0.0, cv::INTER_LINEAR);
    normalised = sample.clone();
    cv::Mat noInner;
    return state.normalizeImages(normalised, noInner);
}

// Returns an empty map when the picture cannot be turned and matched. `half` is the prepared outer
// plan that the pool course passes; retrainOneSample leaves it out.
cv::Mat ImageCompareModel::foreignAttenuation(const ComparisonState &state, const cv::Mat &sample, double angle,
                                              const FinishPlan::Half *half)
{
    cv::Mat aligned;
    cv::Mat profileWeights;
    // The attenuation reads every pixel: the whole picture is turned.
    if (!state.turnedAndMatched(sample, angle, ComparePart::Outer, aligned, profileWeights, half, true))
        return cv::Mat();
    return attenuationMap(aligned, state.compareBaseImage);
}

// Computes one attenuation per picture but applies none, since the weights must be lowered in list
// order by the caller. It runs in three stages: normalise on the pool, search and turn through the
// ring data, then a plain search for whatever is still undecided. Each entry ends up with a map,
// an empty map or a stored error.
std::vector<ImageCompareModel::ForeignAttenuation> ImageCompareModel::attenuationsOnPool(
    const std::vector<cv::Mat> &resized)
{
    const ComparisonState state = comparisonState();
    // May be null. No search is then queued, and the last loop handles all pictures that
    // normalisation accepted.
    const std::shared_ptr<const RingSearchData> rings = currentRingSearch(state);
    const size_t count = resized.size();
    std::vector<ForeignAttenuation> attenuations(count);
    std::vector<cv::Mat> samples(count);
    std::vector<cv::Mat> normalised(count);
    // Runs on the pool: each picture's work is its own, and what it decides stays with it.
    const auto decide = [&](size_t k, const auto &work) {
        // Exceptions are stored, not thrown, so one failing picture neither stops the others nor
        // escapes from a pool task. calibrateWeights rethrows them.
        try {
            work();
        } catch (...) {
            attenuations[k].error = std::current_exception();
        }
        // Set after a failure too; otherwise the last loop would process the failed picture a
        // second time.
        attenuations[k].decided = true;
    };
    // The vectors have their full size before the tasks start, and each task writes only to its
    // own index, so no lock is needed.
    EnginePool::instance().parallelFor(static_cast<int>(count), [&](int i) {
        const size_t k = static_cast<size_t>(i);
        try {
            // A refused picture is decided with an empty map, which calibrateWeights reports as a
            // picture without contrast.
            if (!foreignSearchPicture(state, resized[k].clone(), samples[k], normalised[k]))
                attenuations[k].decided = true;
        } catch (...) {
            attenuations[k].error = std::current_exception();
            attenuations[k].decided = true;
        }
    });
    std::vector<ExhaustiveSearch> searches;
    std::vector<size_t> searched; // the picture of each search
    for (size_t k = 0; rings && k < count; ++k) {
        if (!attenuations[k].decided) {
            // Holds a pointer into the ring data; `rings` keeps that data alive until the searches
            // are done.
            searches.push_back(
                ExhaustiveSearch{normalised[k], &rings->outerLevels.front(), ComparePart::Outer, AngleSearchResult()});
            searched.push_back(k);
        }
    }
    // The callback's index counts searches, not pictures. If picture 1 of four was refused,
    // searched is {0, 2, 3} and search 1 belongs to picture 2.
    searchExhaustively(searches, [&](size_t i) {
        const size_t k = searched[i];
        decide(k, [&] {
            attenuations[k].map =
                foreignAttenuation(state, samples[k], searches[i].record.bestAngle(), &rings->finish.outer);
        });
    });
    // What the ring kernel cannot turn goes the plain way.
    for (size_t k = 0; k < count; ++k) {
        if (attenuations[k].decided)
            continue;
        // Runs on the calling thread, one picture after another, with the same search and the same
        // tests as retrainOneSample.
        decide(k, [&] {
            const AngleSearchOutcome turn = searchAngle(normalised[k], kExhaustive, kPyramidStepDegrees, 0.0f,
                                                        kFullTurnDegrees, ComparePart::Outer);
            if (!turn.rotated.empty())
                attenuations[k].map = foreignAttenuation(state, samples[k], turn.angle);
        });
    }
    return attenuations;
}

void ImageCompareModel::computeTrueSampleDis(const std::vector<cv::Mat> &samples)
{
    keepOwnDistances(samples, ownKind() ? TrainingCourse::Pool : TrainingCourse::Plain);
}

// As with retrainWeight, the course is honoured for the exact class only.
void ImageCompareModel::computeTrueSampleDis(const std::vector<cv::Mat> &samples, TrainingCourse course)
{
    if (ownKind())
        keepOwnDistances(samples, course);
    else
        computeTrueSampleDis(samples);
}

// Measures the model's own pictures and stores their mean, deviation, minimum and maximum. It
// leaves disThre at DBL_MAX; setThreshold, which needs the mean and the maximum, has to run
// afterwards to set a threshold.
void ImageCompareModel::keepOwnDistances(const std::vector<cv::Mat> &samples, TrainingCourse course)
{
    const auto guard = locked();
    disThre = DBL_MAX;
    const std::vector<double> measured = compareEach(
        samples, CompareRequest{kExhaustive, kCalibrationSizeCheck, kNoPenalty, 0.0, 0.0}, course);
    std::vector<double> distances;
    for (size_t k = 0; k < measured.size(); ++k) {
        // DBL_MAX marks a rejected picture. A single one among the distances would swamp the mean
        // and the maximum, so it is logged and left out.
        if (measured[k] == DBL_MAX)
            qCWarning(hxEngineLog) << "computeTrueSampleDis: own picture" << k << "is rejected; left out";
        else
            distances.push_back(measured[k]);
    }
    if (distances.empty())
        qCWarning(hxEngineLog) << "computeTrueSampleDis: no own picture accepted among" << samples.size()
                               << "; the model stays uncalibrated";
    const DistanceStatistics statistics = DistanceStatistics::of(distances);
    trueSampleDisMean = statistics.mean;
    trueSampleDisStddev = statistics.stddev;
    trueSampleDisMin = statistics.min;
    trueSampleDisMax = statistics.max;
    // The copy is required because `distances` ends with this method. The reshape turns the column
    // into a row: three distances become a 1 x 3 matrix of doubles.
    trainDis = distances.empty() ? cv::Mat() : cv::Mat(distances, true).reshape(1, 1);
    stateChanged();
}

void ImageCompareModel::computeDisThre(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                                       double refB)
{
    setThreshold(falseSamples, minDisOut, refA, refB, ownKind() ? TrainingCourse::Pool : TrainingCourse::Plain);
}

void ImageCompareModel::computeDisThre(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                                       double refB, TrainingCourse course)
{
    if (ownKind())
        setThreshold(falseSamples, minDisOut, refA, refB, course);
    else
        computeDisThre(falseSamples, minDisOut, refA, refB);
}

// Places the threshold from the largest own distance and the smallest foreign one, so
// keepOwnDistances must have run before. An empty list keeps the present threshold and leaves
// minDisOut unwritten, but still ends the use of the cache.
void ImageCompareModel::setThreshold(const std::vector<cv::Mat> &falseSamples, double *minDisOut, double refA,
                                     double refB, TrainingCourse course)
{
    const auto guard = locked();
    if (!falseSamples.empty()) {
        disThre = DBL_MAX;
        // Stays DBL_MAX when all foreign pictures are rejected, and is stored and handed out as
        // such.
        double falseMin = DBL_MAX;
        for (const double d : compareEach(
                 falseSamples, CompareRequest{kSearchLevels, kCalibrationSizeCheck, kPenalty, refA, refB}, course))
            falseMin = std::min(falseMin, d);
        setFalseSampleMinDis(falseMin);
        if (minDisOut)
            *minDisOut = falseMin;
        // A mean below 0 is the mark of statistics never computed (distances are not negative).
        if (trueSampleDisMean < 0.0) {
            qCWarning(hxEngineLog) << "computeDisThre: the model has no own-picture statistics; no threshold set";
        } else {
            disThre = distanceThreshold(trueSampleDisMax, falseMin);
            // DBL_MAX here means that no threshold was found between the two groups; disThre keeps
            // that value.
            if (disThre == DBL_MAX)
                std::cout << "max distance in training > min distance in testing" << std::endl;
        }
    }
    // The cache serves this sequence only: a frame reused in place later must be measured again.
    disCache.clear();
    // With the flag off, cachedDetail finds nothing and rememberDistance stores nothing.
    isEnableCache = false;
    stateChanged();
}

std::vector<double> ImageCompareModel::compareEach(const std::vector<cv::Mat> &pictures,
                                                   const CompareRequest &request, TrainingCourse course)
{
    if (course == TrainingCourse::Pool)
        return compareEachOnPool(pictures, request);
    std::vector<double> distances;
    for (const cv::Mat &picture : pictures)
        distances.push_back(compare(picture, nullptr, request.levels, request.checkSize, request.usePenalty,
                                    request.refA, request.refB));
    return distances;
}

// Measures in one batch what can be batched, then walks the list in order to threshold, cache and
// collect the results. The caller holds the lock. Whatever the batch did not measure goes through
// compareInDetail, so the result still has one distance per picture.
std::vector<double> ImageCompareModel::compareEachOnPool(const std::vector<cv::Mat> &pictures,
                                                         const CompareRequest &request)
{
    const ComparisonState state = comparisonState();
    // Null for an untrained model. No picture is then batched, and compareInDetail logs and
    // rejects each of them.
    const std::shared_ptr<const RingSearchData> rings = state.isComparable() ? currentRingSearch(state) : nullptr;
    // Pictures the cache holds now are served by it below, or compared plainly if it forgets them first.
    std::vector<cv::Mat> greys;
    std::vector<size_t> positions;
    for (size_t k = 0; rings && k < pictures.size(); ++k) {
        CompareDetail cached;
        cv::Mat grey;
        // A picture of an unsuitable type is left out silently here; compareInDetail logs it in
        // the second pass.
        if (!cachedDetail(pictures[k], cached) && ComparePictures::greyPicture(pictures[k], grey)) {
            greys.push_back(grey);
            positions.push_back(k);
        }
    }
    const std::vector<CalibrationBatch::Measure> measures =
        rings ? CalibrationBatch(state, rings).measureEach(greys, request) : std::vector<CalibrationBatch::Measure>();
    std::vector<double> distances(pictures.size(), DBL_MAX);
    size_t next = 0;
    for (size_t k = 0; k < pictures.size(); ++k) {
        // positions is ascending and measures[i] belongs to positions[i], so one cursor is enough.
        // With positions {1, 3}, k = 1 takes measures[0] and k = 3 takes measures[1]. The cursor
        // moves on even if the cache then supplies the distance.
        const CalibrationBatch::Measure *measure =
            next < positions.size() && positions[next] == k ? &measures[next++] : nullptr;
        CompareDetail detail;
        // Asked again because the list may hold the same pixel buffer twice: the first occurrence
        // has been remembered by now and serves the second.
        if (cachedDetail(pictures[k], detail)) {
            distances[k] = detail.distance;
        } else if (measure && measure->measured) {
            detail = measure->detail;
            // Same order as in compareInDetail: the distance that is remembered has already passed
            // the threshold.
            state.applyThreshold(detail);
            rememberDistance(pictures[k], detail.distance);
            distances[k] = detail.distance;
        } else {
            distances[k] = compareInDetail(pictures[k], nullptr, request.levels, request.checkSize,
                                           request.usePenalty, request.refA, request.refB)
                               .distance;
        }
    }
    return distances;
}
