// Comparing a picture with a trained comparison model.
#include "imagecomparemodel.h"

#include "compareconstants.h"
#include "comparepictures.h"
#include "hxenginelog.h"
#include "multiscaleimagecomparemodel.h"
#include "ringsearchdata.h"
#include "trainingweights.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

using namespace CompareConstants;

double ImageCompareModel::compare(cv::Mat picture, cv::Mat *aligned, int levels, bool checkSize, int usePenalty,
                                  double refA, double refB)
{
    return compareInDetail(picture, aligned, levels, checkSize, usePenalty, refA, refB).distance;
}

// Tries the cache first, then checks that the model is trained and the picture usable, and only
// then measures. Rejections and OpenCV errors return a default CompareDetail and are not cached.
// On a cache hit `aligned` is not written.
CompareDetail ImageCompareModel::compareInDetail(const cv::Mat &picture, cv::Mat *aligned, int levels,
                                                 bool checkSize, int usePenalty, double refA, double refB)
{
    const auto guard = locked();
    CompareDetail detail;
    if (cachedDetail(picture, detail))
        return detail;
    const ComparisonState state = comparisonState();
    if (!state.isComparable()) {
        qCWarning(hxEngineLog) << "compare: the model" << QString::fromStdString(name)
                               << "is not trained; the picture is rejected";
        return CompareDetail();
    }
    cv::Mat grey;
    if (!ComparePictures::greyPicture(picture, grey)) {
        qCWarning(hxEngineLog) << "compare: a picture of type" << cv::typeToString(picture.type()).c_str()
                               << "is neither 8-bit grey nor colour; rejected";
        return CompareDetail();
    }
    try {
        // Only OpenCV errors turn into a rejection; other exceptions reach the caller.
        detail = measure(state, grey, aligned, levels, checkSize, usePenalty, refA, refB);
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "compare: rejected after an OpenCV error:" << e.what();
        return CompareDetail();
    }
    // The threshold comes before the cache, so a later hit returns the distance as it was judged
    // then, without passing applyThreshold again.
    state.applyThreshold(detail);
    rememberDistance(picture, detail.distance);
    return detail;
}

// Looks the picture up by the address of its pixels, not by their content. The levels, the size
// check and the penalty are not part of the key. A hit carries the distance and fromCache; the
// other fields keep their defaults.
bool ImageCompareModel::cachedDetail(const cv::Mat &picture, CompareDetail &detail) const
{
    if (!isEnableCache || picture.empty())
        return false;
    const auto cached = disCache.find(picture.data);
    if (cached == disCache.end())
        return false;
    detail = CompareDetail();
    detail.distance = cached->second.distance;
    detail.fromCache = true;
    return true;
}

// The entry keeps the picture beside its distance: for a matrix that owns its pixels this holds
// the buffer, so its address cannot pass to another picture while the entry exists. Rejected
// pictures are not stored and are measured again next time.
void ImageCompareModel::rememberDistance(const cv::Mat &picture, double distance)
{
    if (distance == DBL_MAX || !isEnableCache)
        return;
    disCache[picture.data] = CachedDistance{picture, distance};
    // Drops all entries, the one just added included, so a caller cannot count on finding what it
    // has just stored.
    if (disCache.size() > kDistanceCacheSize)
        disCache.clear();
}

// Searches the angles of the outer and the inner half separately and lets the state combine them
// into one distance. The result has not yet passed the threshold; compareInDetail does that.
CompareDetail ImageCompareModel::measure(const ComparisonState &state, const cv::Mat &grey, cv::Mat *aligned,
                                         int levels, bool checkSize, int usePenalty, double refA, double refB)
{
    const PreparedFrame frame = state.prepare(grey, checkSize);
    if (!frame.usable())
        return CompareDetail();
    const AngleSearchOutcome outerTurn =
        searchAngle(frame.outerSearch, levels, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, ComparePart::Outer);
    // The inner half is searched with one level, whatever number the caller asked for.
    const AngleSearchOutcome innerTurn =
        searchAngle(frame.innerSearch, 1, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, ComparePart::Inner);
    CompareDetail detail = state.finish(frame, outerTurn.angle, innerTurn.angle, usePenalty, refA, refB, aligned);
    // Set after finish, which returns the whole detail and would overwrite an earlier value.
    detail.evaluatedAngles = outerTurn.evaluatedAngles + innerTurn.evaluatedAngles;
    return detail;
}

// Gives a caller what it needs to compare without holding the model's lock. Busy means the lock
// was taken and nothing was read; Plain means a cache hit, an untrained model or no ring data. The
// snapshot is complete only with Taken.
ImageCompareModel::SnapshotStatus ImageCompareModel::takeSnapshot(const cv::Mat &frame, Snapshot &snapshot)
{
    std::unique_lock<std::recursive_mutex> guard(modelLock, std::try_to_lock);
    if (!guard.owns_lock())
        return SnapshotStatus::Busy;
    CompareDetail cached;
    if (cachedDetail(frame, cached))
        return SnapshotStatus::Plain;
    ComparisonState state = comparisonState();
    if (!state.isComparable())
        return SnapshotStatus::Plain;
    snapshot.search = currentRingSearch(state);
    if (!snapshot.search)
        return SnapshotStatus::Plain;
    // Moved only now, because currentRingSearch above still needs the state.
    snapshot.state = std::move(state);
    // Read under the same lock as the state, so adoptSnapshotResult can tell whether the model has
    // changed since.
    snapshot.generation = stateGeneration;
    return SnapshotStatus::Taken;
}

// Builds the ring data on first use, and the multi-scale model before it if that is missing. A
// null result is not remembered as a failure: the next call tries again. It writes to the model,
// so the caller must hold the lock. The returned pointer keeps the data alive even if the model
// lets go of its own.
std::shared_ptr<const RingSearchData> ImageCompareModel::currentRingSearch(const ComparisonState &state)
{
    if (!ringSearch) {
        if (!multiScaleModel)
            buildMultiScale();
        ringSearch = RingSearchData::build(state, *multiScaleModel);
    }
    return ringSearch;
}

// Stores a distance computed from a snapshot only if the model is still in the same generation, as
// it would otherwise describe an older state. It does not wait: false means the lock was busy or
// the model had moved on.
bool ImageCompareModel::adoptSnapshotResult(const cv::Mat &frame, const Snapshot &snapshot, double distance)
{
    std::unique_lock<std::recursive_mutex> guard(modelLock, std::try_to_lock);
    if (!guard.owns_lock() || snapshot.generation != stateGeneration)
        return false;
    rememberDistance(frame, distance);
    return true;
}

double ImageCompareModel::partDistance(const cv::Mat &picture, const cv::Mat &compareBase, const cv::Mat &weights,
                                       int usePenalty, int rows, double refA, double refB, ComparePart part) const
{
    return comparisonState().partDistance(picture, compareBase, weights, usePenalty, rows, refA, refB, part);
}

double ImageCompareModel::partDistanceNoPenalty(const cv::Mat &picture, const cv::Mat &compareBase,
                                                const cv::Mat &weights, ComparePart part) const
{
    return partDistance(picture, compareBase, weights, 0, 0, 0.0, 0.0, part);
}

double ImageCompareModel::differenceNorm(const cv::Mat &difference) const
{
    return comparisonState().differenceNorm(difference);
}

double ImageCompareModel::penalty(double x, int diameter, int rows, double refA, double refB) const
{
    return comparisonState().penalty(x, diameter, rows, refA, refB);
}

void ImageCompareModel::attenuateWeights(const cv::Mat &aligned, const cv::Mat &compareBase, cv::Mat &weights)
{
    applyAttenuation(attenuationMap(aligned, compareBase), weights);
}

// Maps the pixels where the turned picture is close to the base. Differences below the limit are
// kept and stretched to 0..1, so 0, 2 and 4 become 0, 0.5 and 1; larger ones become 0.
cv::Mat ImageCompareModel::attenuationMap(const cv::Mat &aligned, const cv::Mat &compareBase)
{
    cv::Mat difference = cv::min(cv::abs(aligned - compareBase), kDifferenceScale);
    // The masked copy writes only pixels below the limit, so the others need this 0, which
    // applyAttenuation takes as "leave the weight alone".
    cv::Mat close = cv::Mat::zeros(difference.size(), difference.type());
    difference.copyTo(close, difference < kAttenuationLimit);
    // A map of one value is left as it is; the vision library would fill it with 0.
    if (TrainingWeights::hasTwoValues(close))
        close = TrelmoUtils::normalizeMinMax(close, 0.0, 1.0);
    return close;
}

void ImageCompareModel::applyAttenuation(const cv::Mat &attenuation, cv::Mat &weights)
{
    for (int y = 0; y < attenuation.rows; ++y) {
        const float *closeRow = attenuation.ptr<float>(y);
        float *weightRow = weights.ptr<float>(y);
        for (int x = 0; x < attenuation.cols; ++x) {
            const float h = closeRow[x];
            // The formula would give a factor of 0 here and wipe the weight out; a 0 in the map
            // must leave it unchanged.
            if (h != 0.0f)
                weightRow[x] *= 1.0f - (h - 1.0f) * (h - 1.0f);
        }
    }
}
