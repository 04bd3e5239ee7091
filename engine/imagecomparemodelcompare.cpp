// Comparing a picture with a trained comparison model.
#include "imagecomparemodel.h"

#include "compareconstants.h"
#include "comparepictures.h"
#include "hxenginelog.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace CompareConstants;

// The hub crop of a comparison: corner at (cols / 2 - 110, rows / 2 - 110) in
// integer arithmetic; false when the picture has no room for it with a margin
// of one pixel (both sides at least 222).
bool comparisonCrop(const cv::Mat &picture, cv::Rect &crop)
{
    const int half = kCropSide / 2;
    const int x0 = picture.cols / 2 - half;
    const int y0 = picture.rows / 2 - half;
    // A side of 221 gives corner 0 and fails; 222 gives corner 1, and the crop ends at 221,
    // leaving one pixel on the far side too.
    if (x0 < 1 || y0 < 1 || picture.cols <= kCropSide || picture.rows <= kCropSide
        || picture.cols < picture.cols / 2 + half || picture.rows < picture.rows / 2 + half)
        return false;
    crop = cv::Rect(x0, y0, kCropSide, kCropSide);
    return true;
}

cv::Mat resizedTo(const cv::Mat &picture, cv::Size size)
{
    cv::Mat resized;
    cv::resize(picture, resized, size, 0.0, 0.0, cv::INTER_LINEAR);
    return resized;
}

// Relies on a default-built detail carrying the rejecting distance, as the early returns of
// measure do.
CompareDetail rejection()
{
    return CompareDetail();
}

} // namespace

double ImageCompareModel::compare(cv::Mat picture, cv::Mat *aligned, int levels, bool checkSize, int usePenalty,
                                  double refA, double refB)
{
    return compareInDetail(picture, aligned, levels, checkSize, usePenalty, refA, refB).distance;
}

// Wraps measure with the steps that need no image arithmetic: cache lookup, trained check and grey
// conversion before it, threshold and cache update after it. OpenCV errors from measure become
// rejections, while other exceptions pass to the caller.
CompareDetail ImageCompareModel::compareInDetail(const cv::Mat &picture, cv::Mat *aligned, int levels,
                                                 bool checkSize, int usePenalty, double refA, double refB)
{
    // The mutex is recursive, which lets penalty lock it again further down the same call.
    const auto guard = locked();
    if (isEnableCache && !picture.empty()) {
        // The key is the address of the pixels, not their content. A hit returns just the
        // distance: `aligned` is not written, and the angles and part distances keep their
        // defaults.
        const auto cached = disCache.find(picture.data);
        if (cached != disCache.end()) {
            CompareDetail detail;
            detail.distance = cached->second.distance;
            detail.fromCache = true;
            return detail;
        }
    }
    if (!isComparable()) {
        qCWarning(hxEngineLog) << "compare: the model" << QString::fromStdString(name)
                               << "is not trained; the picture is rejected";
        return rejection();
    }
    cv::Mat grey;
    if (!ComparePictures::greyPicture(picture, grey)) {
        qCWarning(hxEngineLog) << "compare: a picture of type" << cv::typeToString(picture.type()).c_str()
                               << "is neither 8-bit grey nor colour; rejected";
        return rejection();
    }
    CompareDetail detail;
    try {
        detail = measure(grey, aligned, levels, checkSize, usePenalty, refA, refB);
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "compare: rejected after an OpenCV error:" << e.what();
        return rejection();
    }
    // A distance equal to the threshold is accepted. Only the total is replaced, so the angles and
    // part distances of a rejected picture remain readable.
    if (detail.distance > disThre)
        detail.distance = DBL_MAX;
    // Rejections are not stored, so a rejected picture is measured afresh on the next call.
    if (detail.distance == DBL_MAX || !isEnableCache)
        return detail;
    disCache[picture.data] = CachedDistance{picture, detail.distance};
    // Going over the limit empties the whole cache, the entry just added included, and releases
    // the picture buffers it kept alive.
    if (disCache.size() > kDistanceCacheSize)
        disCache.clear();
    return detail;
}

// One empty picture in either half is enough to refuse, since measure uses the bases without
// testing them for empty.
bool ImageCompareModel::isComparable() const
{
    const cv::Mat *needed[] = {&alignBaseImage, &compareBaseImage,  &weightMat,         &maskWeight,
                               &maskImage,      &insideBaseimage,   &insideCompareBaseImage,
                               &insideWeightimage, &insideMaskWeight, &insideMaskImage};
    return std::none_of(std::begin(needed), std::end(needed), [](const cv::Mat *m) { return m->empty(); });
}

// Prepares both halves, finds a turning angle for each, then compares the turned halves with their
// compare bases. The distance is set only at the very end, so an early return reads as a rejection
// even when angles are already filled in.
CompareDetail ImageCompareModel::measure(const cv::Mat &grey, cv::Mat *aligned, int levels, bool checkSize,
                                         int usePenalty, double refA, double refB)
{
    CompareDetail detail;
    cv::Rect crop;
    if (!comparisonCrop(grey, crop)) {
        qCDebug(hxEngineLog) << "compare: a picture of" << grey.cols << "x" << grey.rows << "is too small";
        return detail;
    }
    cv::Mat outer = ComparePictures::resizeSample(grey);
    cv::Mat inner = ComparePictures::resizeSample(grey(crop).clone());
    // Taken before the outer half is stretched to the model's size; afterwards the penalty would
    // see the model's own side instead of the picture's.
    const int preparedRows = outer.rows;
    // The later subtraction works pixel by pixel and needs equal sizes, so small deviations are
    // stretched away and large ones rejected. checkSize switches off only the outer limit; the
    // inner one applies regardless.
    if (outer.size() != alignBaseImage.size() || inner.size() != insideBaseimage.size()) {
        if (checkSize && std::abs(alignBaseImage.cols - outer.cols) > kOuterSizeTolerance) {
            qCDebug(hxEngineLog) << "compare: prepared side" << outer.cols << "too far from the model's"
                                 << alignBaseImage.cols;
            return detail;
        }
        if (std::abs(insideBaseimage.cols - inner.cols) > kInnerSizeTolerance)
            return detail;
        outer = resizedTo(outer, alignBaseImage.size());
        inner = resizedTo(inner, insideBaseimage.size());
    }

    // Normalisation works on copies because the angle search needs it, while the comparison
    // further down turns the pictures as they were before it.
    cv::Mat outerSearch = outer.clone();
    cv::Mat innerSearch = inner.clone();
    if (!normalizeImages(outerSearch, innerSearch)) {
        qCDebug(hxEngineLog) << "compare: the picture has no contrast under the ring";
        return detail;
    }
    const AngleSearchOutcome outerTurn =
        searchAngle(outerSearch, levels, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, ComparePart::Outer);
    // The inner half is searched at a single level whatever `levels` says: 360 angles, one degree
    // apart. Both searches are independent, so the two angles may differ.
    const AngleSearchOutcome innerTurn =
        searchAngle(innerSearch, 1, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, ComparePart::Inner);
    detail.evaluatedAngles = outerTurn.evaluatedAngles + innerTurn.evaluatedAngles;
    // An empty result comes with an angle of -DBL_MAX, which must not reach the turning below.
    if (outerTurn.rotated.empty() || innerTurn.rotated.empty()) {
        qCDebug(hxEngineLog) << "compare: no rotation angle found";
        return detail;
    }
    detail.outerAngle = outerTurn.angle;
    detail.innerAngle = innerTurn.angle;

    cv::Mat outerCompared;
    cv::Mat outerWeights;
    cv::Mat innerCompared;
    cv::Mat innerWeights;
    if (!turnedAndMatched(outer, outerTurn.angle, ComparePart::Outer, outerCompared, outerWeights)
        || !turnedAndMatched(inner, innerTurn.angle, ComparePart::Inner, innerCompared, innerWeights)) {
        qCDebug(hxEngineLog) << "compare: the turned picture has no contrast under the weights";
        return detail;
    }
    // Handed out before the distances are known, so a picture rejected from here on still delivers
    // its aligned version.
    if (aligned)
        *aligned = outerCompared;

    detail.outer = partDistance(outerCompared, compareBaseImage, outerWeights, usePenalty, preparedRows, refA, refB,
                                ComparePart::Outer);
    // The inner half passes 0 for usePenalty, so the penalty enters the total once, through the
    // outer half.
    detail.inner = partDistance(innerCompared, insideCompareBaseImage, innerWeights, 0, preparedRows, refA, refB,
                                ComparePart::Inner);
    // Checked before the sum because a fraction of DBL_MAX, such as half of it, is finite and
    // would look like a measured distance.
    if (detail.outer == DBL_MAX || detail.inner == DBL_MAX)
        return detail;
    const double distance = kOuterShare * detail.outer + kInnerShare * detail.inner;
    // A NaN compares false with the threshold in compareInDetail and would otherwise pass as an
    // accepted distance.
    if (!std::isfinite(distance)) {
        qCWarning(hxEngineLog) << "compare: distance is not finite; rejected";
        return detail;
    }
    detail.distance = distance;
    return detail;
}

// Divides the norm of the weighted differences by the weight that took part, so that the result
// does not simply grow with the total weight of the map.
double ImageCompareModel::partDistance(const cv::Mat &picture, const cv::Mat &compareBase, const cv::Mat &weights,
                                       int usePenalty, int rows, double refA, double refB, ComparePart part) const
{
    const bool outer = part == ComparePart::Outer;
    const cv::Mat &ring = outer ? maskImage : insideMaskImage;
    const float keep = outer ? kOuterKeepShare : kInnerKeepShare;

    cv::Mat difference = cv::abs((picture - compareBase).mul(weights));
    cv::Mat scaled;
    TrelmoUtils::normalizeMinMax(difference, 0.0, 255.0, ring).convertTo(scaled, CV_8U);
    cv::Mat kept;
    // Dividing by 255 turns the clipped 8-bit picture into a factor per pixel: 255 becomes 1 and
    // 51 becomes 0.2.
    TrelmoUtils::clipBrightTail(scaled, ring, keep).convertTo(kept, CV_32F, 1.0 / 255.0);
    // The same factor scales the difference here and the weights in the sum below, so a pixel with
    // factor 0 drops out of both sides of the division.
    difference = difference.mul(kept);
    const double weightSum = cv::sum(kept.mul(weights))[0];
    // Written as a negated comparison so that NaN is caught along with zero and negative sums.
    if (!(weightSum > 0.0) || !std::isfinite(weightSum)) {
        qCDebug(hxEngineLog) << "compare: no weight kept in the" << (outer ? "outer" : "inner") << "half";
        return DBL_MAX;
    }
    double x = differenceNorm(difference) / weightSum;
    if (usePenalty == 1)
        x = penalty(x, averageDiameter, rows, refA, refB);
    if (!std::isfinite(x)) {
        qCWarning(hxEngineLog) << "compare: the" << (outer ? "outer" : "inner") << "distance is not finite";
        return DBL_MAX;
    }
    return x;
}

// Differences of 3 and 4 have the norm 5; a matchValScale of 2 makes it 10, and the default of 1
// leaves it alone.
double ImageCompareModel::differenceNorm(const cv::Mat &difference) const
{
    return cv::norm(difference, cv::NORM_L2) * matchValScale;
}

double ImageCompareModel::penalty(double x, int diameter, int rows, double refA, double refB) const
{
    const auto guard = locked();
    // The diameter gap decides whether anything is penalised: below the free limit, refA and refB
    // have no effect either. Diameter 300 against 310 rows gives e = 10 and a first factor of 10 x
    // kPenaltyPerUnit + 1.
    const int e = std::abs(diameter - rows);
    if (e < kPenaltyFreeDiameterPixels)
        return x;
    return x * (e * kPenaltyPerUnit + 1.0) * (std::abs(refB - penaltyRefB) * kPenaltyPerUnit + 1.0)
           * (std::abs(refA - penaltyRefA) * kPenaltyPerUnit + 1.0);
}

// Lowers, in place, the weights of pixels that nearly agree with the compare base. Only
// differences below the limit are kept, stretched to 0 .. 1 and turned into a factor that rises
// with the difference.
void ImageCompareModel::attenuateWeights(const cv::Mat &aligned, const cv::Mat &compareBase, cv::Mat &weights)
{
    cv::Mat difference = cv::min(cv::abs(aligned - compareBase), kDifferenceScale);
    cv::Mat close = cv::Mat::zeros(difference.size(), difference.type());
    difference.copyTo(close, difference < kAttenuationLimit);
    close = TrelmoUtils::normalizeMinMax(close, 0.0, 1.0);
    for (int y = 0; y < close.rows; ++y) {
        const float *closeRow = close.ptr<float>(y);
        float *weightRow = weights.ptr<float>(y);
        for (int x = 0; x < close.cols; ++x) {
            const float h = closeRow[x];
            // h = 0.1 leaves 0.19 of the weight, 0.5 leaves 0.75 and 1 leaves all of it. Zero
            // marks pixels at or above the limit as well as exact matches; the formula would wipe
            // out their weight, so they are skipped.
            if (h != 0.0f)
                weightRow[x] *= 1.0f - (h - 1.0f) * (h - 1.0f);
        }
    }
}
