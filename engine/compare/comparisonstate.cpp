/*
 * Measures how far a picture lies from a trained model, in an outer half and a hub-centre half.
 * prepare reduces a grey picture to the model's sizes and makes normalised copies for the rotation
 * searches; finish takes the angles found for that frame, turns the un-normalised pictures,
 * matches them to the compare base and mixes the two part distances. applyThreshold then rejects
 * what lies too far. Rejection is expressed as DBL_MAX throughout. A FinishPlan holds what depends
 * on the model alone, so that finish need not compute it again for each frame.
 */
#include "comparisonstate.h"

#include "compareconstants.h"
#include "comparepictures.h"
#include "hxenginelog.h"
#include "profilegeometries.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

using namespace CompareConstants;

// The hub crop of a comparison: corner at (cols / 2 - 110, rows / 2 - 110) in
// integer arithmetic; false when the picture has no room for it with a margin
// of one pixel (both sides at least 222).
bool comparisonCrop(const cv::Mat &picture, cv::Rect &crop)
{
    // With a width of 222, x0 is 111 - 110 = 1 and the crop fits; with 221 the integer half is
    // 110, x0 becomes 0 and the picture is refused.
    const int half = kCropSide / 2;
    const int x0 = picture.cols / 2 - half;
    const int y0 = picture.rows / 2 - half;
    if (x0 < 1 || y0 < 1 || picture.cols <= kCropSide || picture.rows <= kCropSide
        || picture.cols < picture.cols / 2 + half || picture.rows < picture.rows / 2 + half)
        return false;
    crop = cv::Rect(x0, y0, kCropSide, kCropSide);
    return true;
}

// Pixels of a finish's blur around the one it reads, in distance.
constexpr double kBlurReach = 1.5;

double distanceFromCentre(int x, int y, cv::Point2f centre)
{
    return std::hypot(x - static_cast<double>(centre.x), y - static_cast<double>(centre.y));
}

// The pixels of a picture of the masks' size within finishReach's margin of
// the distances of the ring's pixels (ringMask CV_8U or ringWeights CV_32F
// not 0), row by row; none for empty masks.
std::vector<PixelRun> reachOfRing(const cv::Mat &ringMask, const cv::Mat &ringWeights)
{
    // Works in two passes: the first finds the nearest and farthest ring pixel, the second
    // collects the pixels between those distances, widened by the margin.
    std::vector<PixelRun> runs;
    if (ringMask.empty() || ringMask.type() != CV_8UC1 || ringWeights.size() != ringMask.size()
        || ringWeights.type() != CV_32FC1)
        return runs;
    const cv::Point2f centre = TrelmoUtils::imageCenter(ringMask);
    double nearest = DBL_MAX;
    // Stays negative when neither mask selects a pixel, which the test after the loop uses to
    // return no runs.
    double farthest = -1.0;
    for (int y = 0; y < ringMask.rows; ++y) {
        const uchar *mask = ringMask.ptr<uchar>(y);
        const float *weights = ringWeights.ptr<float>(y);
        for (int x = 0; x < ringMask.cols; ++x) {
            if (mask[x] != 0 || weights[x] != 0.0f) {
                const double d = distanceFromCentre(x, y, centre);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
            }
        }
    }
    if (farthest < 0.0)
        return runs;
    // The radial bins' width: the farthest corner's distance over their whole number.
    const double corner = distanceFromCentre(0, 0, centre);
    // For a corner distance of 53.74 the width is 53.74 / 53 = 1.014, and the margin 2 x 1.014 +
    // 1.5 = 3.53 pixels. The lower bound of 1 keeps the divisor from being zero for a tiny
    // picture.
    const double binWidth = corner / std::max(1.0, std::floor(corner));
    const double margin = 2.0 * binWidth + kBlurReach;
    for (int y = 0; y < ringMask.rows; ++y) {
        for (int x = 0; x < ringMask.cols; ++x) {
            const double d = distanceFromCentre(x, y, centre);
            if (d < nearest - margin || d > farthest + margin)
                continue;
            // x1 is exclusive: pixels 3, 4 and 5 of a row give one run from 3 to 6. A row that
            // crosses the hole of the ring gives two runs, since the gap breaks the chain.
            if (!runs.empty() && runs.back().y == y && runs.back().x1 == x)
                ++runs.back().x1;
            else
                runs.push_back(PixelRun{y, x, x + 1});
        }
    }
    return runs;
}

// What a half's plan holds for a turned picture below the grey limit:
// turnedAndMatched's weights and masks for it and the compare base's profile
// under those weights, divided by that weight's profile as matchAngularProfile
// takes a reference's. Nothing for pictures that do not fit one another.
void planBelowLimit(FinishPlan::Half &half, const cv::Mat &ring, const cv::Mat &ringWeights,
                    const cv::Mat &partWeights, const cv::Mat &compareBase)
{
    // Returning here leaves half.weights empty, which turnedAndMatched takes as the sign to
    // compute everything itself.
    if (compareBase.empty() || compareBase.type() != CV_32FC1 || ring.size() != compareBase.size()
        || ringWeights.size() != compareBase.size() || partWeights.size() != compareBase.size())
        return;
    // ring x (valid = 1) x weight map, as turnedAndMatched multiplies them.
    cv::multiply(ringWeights, partWeights, half.weights);
    half.masks = ComparePictures::belowLimitMasks(ring, partWeights);
    cv::Mat profile;
    cv::Mat weightProfile;
    ProfileGeometries::angular(compareBase.size())->profile(compareBase, half.weights, profile, weightProfile);
    half.baseProfile = TrelmoUtils::safeDivide(profile, weightProfile);
}

// matchAngularProfile of `picture` with a reference whose profile under `weights` is `profile`.
void matchedToProfile(cv::Mat &picture, const cv::Mat &weights, const TrelmoUtils::AngularGeometry &geometry,
                      const cv::Mat &profile)
{
    // The picture's profile must be taken under the same weights as the stored one, or the ratio
    // would compare means over different pixels.
    cv::Mat pictureProfile;
    cv::Mat weightProfile;
    geometry.profile(picture, weights, pictureProfile, weightProfile);
    TrelmoUtils::applyProfileRatio(picture, TrelmoUtils::safeDivide(pictureProfile, weightProfile),
                                   geometry.centre(), geometry.binWidth(), profile, geometry.angleMap());
}

cv::Mat resizedTo(const cv::Mat &picture, cv::Size size)
{
    cv::Mat resized;
    cv::resize(picture, resized, size, 0.0, 0.0, cv::INTER_LINEAR);
    return resized;
}

} // namespace

bool ComparisonState::isComparable() const
{
    // The pictures that prepare and finish read from the model, for both halves; a single empty
    // one makes the model not comparable.
    const cv::Mat *needed[] = {&alignBaseImage,    &compareBaseImage, &weightMat,        &maskWeight,
                               &maskImage,         &insideBaseimage,  &insideCompareBaseImage,
                               &insideWeightimage, &insideMaskWeight, &insideMaskImage};
    return std::none_of(std::begin(needed), std::end(needed), [](const cv::Mat *m) { return m->empty(); });
}

PreparedFrame ComparisonState::prepare(const cv::Mat &grey, bool checkSize) const
{
    PreparedFrame frame;
    cv::Rect crop;
    if (!comparisonCrop(grey, crop)) {
        qCDebug(hxEngineLog) << "compare: a picture of" << grey.cols << "x" << grey.rows << "is too small";
        return frame;
    }
    cv::Mat outer = ComparePictures::resizeSample(grey);
    // The crop is 220 wide, so its side is 4 x trunc(220 / 2.8846154 / 4) = 4 x trunc(19.07) = 76,
    // whatever the size of the picture.
    cv::Mat inner = ComparePictures::resizeSample(grey(crop).clone());
    // Recorded before any fitting to the model's size: the diameter penalty in partDistance needs
    // the picture's own side, which the resize below would hide.
    frame.preparedRows = outer.rows;
    if (outer.size() != alignBaseImage.size() || inner.size() != insideBaseimage.size()) {
        // checkSize governs the outer gate alone; the inner gate below applies in either case. An
        // outer side 15 pixels off still passes, 16 is refused.
        if (checkSize && std::abs(alignBaseImage.cols - outer.cols) > kOuterSizeTolerance) {
            qCDebug(hxEngineLog) << "compare: prepared side" << outer.cols << "too far from the model's"
                                 << alignBaseImage.cols;
            return frame;
        }
        if (std::abs(insideBaseimage.cols - inner.cols) > kInnerSizeTolerance)
            return frame;
        // The masks, weights and base pictures are applied pixel by pixel, so both halves must
        // have exactly the model's sizes.
        outer = resizedTo(outer, alignBaseImage.size());
        inner = resizedTo(inner, insideBaseimage.size());
    }
    // The searches work on normalised copies, while finish needs the plain pictures: it turns them
    // first and normalises afterwards, under the weights.
    cv::Mat outerSearch = outer.clone();
    cv::Mat innerSearch = inner.clone();
    if (!normalizeImages(outerSearch, innerSearch)) {
        qCDebug(hxEngineLog) << "compare: the picture has no contrast under the ring";
        return frame;
    }
    // The pictures are stored only once both halves are normalised, so a refused frame leaves all
    // four of them empty.
    frame.outer = outer;
    frame.inner = inner;
    frame.outerSearch = outerSearch;
    frame.innerSearch = innerSearch;
    return frame;
}

CompareDetail ComparisonState::finish(const PreparedFrame &frame, double outerAngle, double innerAngle,
                                      int usePenalty, double refA, double refB, cv::Mat *aligned,
                                      const FinishPlan *plan) const
{
    CompareDetail detail;
    // -DBL_MAX is the mark of a search without a result. The detail returned here still has its
    // default distance of DBL_MAX, which means rejected.
    if (outerAngle == -DBL_MAX || innerAngle == -DBL_MAX) {
        qCDebug(hxEngineLog) << "compare: no rotation angle found";
        return detail;
    }
    // Set before the checks that follow, so a comparison rejected later still reports the angles
    // it was given.
    detail.outerAngle = outerAngle;
    detail.innerAngle = innerAngle;

    cv::Mat outerCompared;
    cv::Mat outerWeights;
    cv::Mat innerCompared;
    cv::Mat innerWeights;
    // The compared outer picture is handed out whole.
    if (!turnedAndMatched(frame.outer, outerAngle, ComparePart::Outer, outerCompared, outerWeights,
                          plan ? &plan->outer : nullptr, aligned != nullptr)
        || !turnedAndMatched(frame.inner, innerAngle, ComparePart::Inner, innerCompared, innerWeights,
                             plan ? &plan->inner : nullptr, false)) {
        qCDebug(hxEngineLog) << "compare: the turned picture has no contrast under the weights";
        return detail;
    }
    // Reached only when both halves were matched; otherwise the caller's picture is left as it
    // was.
    if (aligned)
        *aligned = outerCompared;

    detail.outer = partDistance(outerCompared, compareBaseImage, outerWeights, usePenalty, frame.preparedRows, refA,
                                refB, ComparePart::Outer);
    // The penalty is switched off for the hub centre with 0, so the diameter and the references
    // count once, through the outer half.
    detail.inner = partDistance(innerCompared, insideCompareBaseImage, innerWeights, 0, frame.preparedRows, refA,
                                refB, ComparePart::Inner);
    if (detail.outer == DBL_MAX || detail.inner == DBL_MAX)
        return detail;
    // An outer distance of 10 and an inner one of 20 give 0.6 x 10 + 0.4 x 20 = 14.
    const double distance = kOuterShare * detail.outer + kInnerShare * detail.inner;
    if (!std::isfinite(distance)) {
        qCWarning(hxEngineLog) << "compare: distance is not finite; rejected";
        return detail;
    }
    detail.distance = distance;
    return detail;
}

// Reads just the masks, weights and compare bases of the model, so one plan serves any number of
// frames but must be made again when one of those pictures changes.
FinishPlan ComparisonState::finishPlan() const
{
    FinishPlan plan;
    plan.outer.reach = reachOfRing(maskImage, maskWeight);
    plan.inner.reach = reachOfRing(insideMaskImage, insideMaskWeight);
    planBelowLimit(plan.outer, maskImage, maskWeight, weightMat, compareBaseImage);
    planBelowLimit(plan.inner, insideMaskImage, insideMaskWeight, insideWeightimage, insideCompareBaseImage);
    return plan;
}

void ComparisonState::applyThreshold(CompareDetail &detail) const
{
    // A distance equal to the threshold is still accepted. The part distances and angles stay in
    // the detail after a rejection.
    if (detail.distance > disThre)
        detail.distance = DBL_MAX;
}

bool ComparisonState::normalizeImages(cv::Mat &outer, cv::Mat &inner) const
{
    // Works in place and outer first: when the inner half fails, the outer one has already been
    // changed. An empty inner picture counts as success, which allows normalising the outer half
    // alone.
    if (!ComparePictures::normalizeImage(outer, maskImage, targetMeanVal, targetStddevVal, grayLimit))
        return false;
    return inner.empty()
           || ComparePictures::normalizeImage(inner, insideMaskImage, targetMeanVal, targetStddevVal, grayLimit);
}

// Turns one half and brings it to the grey level of the compare base: turn, weights,
// normalisation, removal of negative values, per-angle matching, dark cut. The order matters, as
// each step works on the grey values left by the one before. False means there was no spread under
// the weights, and `turned` is then not fit for comparison.
bool ComparisonState::turnedAndMatched(const cv::Mat &source, double angle, ComparePart part, cv::Mat &turned,
                                       cv::Mat &weights, const FinishPlan::Half *half, bool wholePicture) const
{
    const bool outer = part == ComparePart::Outer;
    const cv::Mat &ring = outer ? maskImage : insideMaskImage;
    const cv::Mat &ringWeights = outer ? maskWeight : insideMaskWeight;
    const cv::Mat &partWeights = outer ? weightMat : insideWeightimage;
    const cv::Mat &compareBase = outer ? compareBaseImage : insideCompareBaseImage;

    const cv::Point2f centre = TrelmoUtils::imageCenter(source);
    // Turning just the reach saves work; the pixels outside it stay 0. A picture that is to be
    // handed out must not have such blank areas, so it takes the full turn.
    if (half && !wholePicture && source.type() == CV_8UC1) {
        turned = cv::Mat::zeros(source.size(), CV_8UC1);
        RingTurn(source.size(), centre, static_cast<float>(angle)).turnCubicOnto(source, half->reach, turned);
    } else {
        turned = TrelmoUtils::rotateAboutPoint(source, centre, static_cast<float>(angle));
    }
    // An 8-bit picture lies below a grey limit above 255, also once blurred: the plan holds what
    // depends on the pixels below the limit.
    const bool planned = half && !half->weights.empty() && source.type() == CV_8UC1 && grayLimit > UCHAR_MAX;
    if (planned) {
        // This shares its pixels with the plan, so the weights must not be written to afterwards;
        // partDistance only reads them.
        weights = half->weights;
        if (!ComparePictures::normalizeWeighted(turned, half->masks, targetMeanVal, targetStddevVal))
            return false;
    } else {
        // ring x valid x weights, each product in place: the finishes of several models run at once.
        weights = ComparePictures::validShare(turned, grayLimit);
        cv::multiply(ringWeights, weights, weights);
        cv::multiply(weights, partWeights, weights);
        if (!ComparePictures::normalizeWeighted(turned, ring, partWeights, targetMeanVal, targetStddevVal,
                                                grayLimit))
            return false;
    }
    // Bringing the picture to a mean and deviation can push dark pixels below zero; they are set
    // to 0 before the profile is taken, so that they do not lower its means.
    turned.setTo(0.0f, turned < 0.0f);
    const auto geometry = ProfileGeometries::angular(turned.size());
    if (planned)
        matchedToProfile(turned, weights, *geometry, half->baseProfile);
    else
        TrelmoUtils::matchAngularProfile(turned, weights, *geometry, compareBase);
    // Applied after the matching, so the cut refers to grey values on the scale of the compare
    // base. A value of exactly 10 stays.
    if (outer)
        turned.setTo(0.0f, turned < kOuterDarkCut);
    return true;
}

// The distance is the norm of the weighted differences divided by the sum of the weights, both
// after the largest differences are clipped. Dividing by the weight sum keeps halves and pictures
// with more or fewer counted pixels comparable.
double ComparisonState::partDistance(const cv::Mat &picture, const cv::Mat &compareBase, const cv::Mat &weights,
                                     int usePenalty, int rows, double refA, double refB, ComparePart part) const
{
    const bool outer = part == ComparePart::Outer;
    const cv::Mat &ring = outer ? maskImage : insideMaskImage;
    const float keep = outer ? kOuterKeepShare : kInnerKeepShare;

    // |(picture - compareBase) x weights|, each step in place.
    cv::Mat difference;
    cv::subtract(picture, compareBase, difference);
    cv::multiply(difference, weights, difference);
    difference = cv::abs(difference);
    cv::Mat scaled;
    // The 0 to 255 version serves only to find the bright tail; the distance itself is taken from
    // the unscaled differences.
    TrelmoUtils::normalizeMinMax(difference, 0.0, 255.0, ring).convertTo(scaled, CV_8U);
    cv::Mat kept;
    // Scaled to a factor: 255 becomes 1 and leaves a difference as it is, 0 removes it.
    TrelmoUtils::clipBrightTail(scaled, ring, keep).convertTo(kept, CV_32F, 1.0 / 255.0);
    cv::multiply(difference, kept, difference);
    // The same factor goes into the weights, so a clipped pixel drops out of the divisor as well
    // as out of the norm.
    cv::multiply(kept, weights, kept);
    const double weightSum = cv::sum(kept)[0];
    // Written as a negated comparison so that a NaN sum is refused too, before it is used as a
    // divisor.
    if (!(weightSum > 0.0) || !std::isfinite(weightSum)) {
        qCDebug(hxEngineLog) << "compare: no weight kept in the" << (outer ? "outer" : "inner") << "half";
        return DBL_MAX;
    }
    double x = differenceNorm(difference) / weightSum;
    // Only the value 1 turns the penalty on; any other leaves the plain distance.
    if (usePenalty == 1)
        x = penalty(x, averageDiameter, rows, refA, refB);
    if (!std::isfinite(x)) {
        qCWarning(hxEngineLog) << "compare: the" << (outer ? "outer" : "inner") << "distance is not finite";
        return DBL_MAX;
    }
    return x;
}

double ComparisonState::differenceNorm(const cv::Mat &difference) const
{
    return cv::norm(difference, cv::NORM_L2) * matchValScale;
}

double ComparisonState::penalty(double x, int diameter, int rows, double refA, double refB) const
{
    // Below 10 pixels of difference the references are not looked at either. At 10 the factor
    // starts at 1.10 rather than rising from 1.
    const int e = std::abs(diameter - rows);
    if (e < kPenaltyFreeDiameterPixels)
        return x;
    // With x = 10, e = 15, refB 5 away from the model's and refA equal to it, the result is 10 x
    // 1.15 x 1.05 x 1 = 12.075.
    return x * (e * kPenaltyPerUnit + 1.0) * (std::abs(refB - penaltyRefB) * kPenaltyPerUnit + 1.0)
           * (std::abs(refA - penaltyRefA) * kPenaltyPerUnit + 1.0);
}
