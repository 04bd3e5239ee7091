// The rotation-angle search of a comparison model, single-level and coarse to fine.
#include "imagecomparemodel.h"

#include "angleranges.h"
#include "anglesearchcontext.h"
#include "compareconstants.h"
#include "imagecomparemodelinvoker.h"
#include "multiscaleimage.h"
#include "multiscaleimagecomparemodel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>

// levels only picks the branch: below 2 every angle is scored at the given step and part,
// otherwise the search runs on kSearchLevels levels and only the start and end angles are handed
// on. An empty rotated picture in the outcome tells callers that nothing was scored.
AngleSearchOutcome ImageCompareModel::searchAngle(const cv::Mat &picture, int levels, float step, float startAngle,
                                                  float endAngle, ComparePart part)
{
    // searchAllAngles takes this guard again on the same thread, so the lock must allow re-entry.
    const auto guard = locked();
    AngleSearchResult record;
    AngleSearchOutcome outcome;
    if (levels < 2) {
        searchAllAngles(picture, record, step, startAngle, endAngle, part);
        outcome.evaluatedAngles = static_cast<int>(record.scores.size());
    } else {
        if (!multiScaleModel)
            buildMultiScale();
        MultiScaleImage pyramid;
        pyramid.setImage(picture);
        pyramid.setLevelCount(CompareConstants::kSearchLevels);
        pyramid.build();
        AngleSearchContext context(&pyramid);
        context.setStartAngle(startAngle);
        context.setEndAngle(endAngle);
        multiScaleModel->process(context);
        record = context.result();
        outcome.evaluatedAngles = context.evaluatedAngles();
    }
    if (record.scores.empty()) {
        outcome.angle = -DBL_MAX;
        return outcome;
    }
    // Only the scores were kept: the winner is turned once more, exactly as it was scored.
    const int best = record.bestIndex();
    outcome.rotated = record.rotatedAt(best);
    outcome.angle = record.angleAt(best);
    return outcome;
}

void ImageCompareModel::searchAllAngles(const cv::Mat &picture, AngleSearchResult &result, float step,
                                        float startAngle, float endAngle, ComparePart part)
{
    const auto guard = locked();
    // An empty picture leaves the record as it came; a fresh one then has no scores, which
    // searchAngle reports as -DBL_MAX.
    if (picture.empty())
        return;
    // Sizes the scores before the threads start, so that each index writes its own slot and
    // nothing is reallocated. The clone keeps the record's picture apart from the caller's, as
    // rotatedAt turns it again after the search.
    result.beginInterval(picture.clone(), step, startAngle, endAngle, part, basePicture(part).size());
    if (result.scores.empty())
        return;
    const ImageCompareModelInvoker invoker(this, &result);
    cv::parallel_for_(cv::Range(0, static_cast<int>(result.scores.size())), invoker);
}

int ImageCompareModel::refineRanges(const cv::Mat &picture, AngleSearchResult &result,
                                    const std::vector<cv::Range> &ranges, float step, cv::Mat &scores)
{
    const auto guard = locked();
    return ::refineRanges(ranges, scores, result, [&](float start, float end, AngleSearchResult &record) {
        searchAllAngles(picture, record, step, start, end, ComparePart::Outer);
    });
}

void ImageCompareModel::searchRanges(const cv::Mat &picture, AngleSearchResult &result,
                                     const std::vector<cv::Range> &ranges, float step, ComparePart part)
{
    const auto guard = locked();
    float lowest = FLT_MAX;
    bool found = false;
    for (const cv::Range &range : ranges) {
        AngleSearchResult candidate;
        searchAllAngles(picture, candidate, step, static_cast<float>(range.start), static_cast<float>(range.end),
                        part);
        if (candidate.scores.empty())
            continue;
        const float rangeLowest = *std::min_element(candidate.scores.begin(), candidate.scores.end());
        // Strictly lower, so the earliest range wins a tie: lowest scores 5, 3 and 3 keep the
        // second range. When no range yields scores, result stays untouched.
        if (!found || rangeLowest < lowest) {
            lowest = rangeLowest;
            result = candidate;
            found = true;
        }
    }
}

double ImageCompareModel::pairDistance(const cv::Mat &first, const cv::Mat &second, cv::Mat *alignedFirst,
                                       cv::Mat *alignedSecond)
{
    const auto guard = locked();
    if (first.size() != second.size() && first.size() != alignBaseImage.size())
        return -1.0;
    // Each picture is turned to the model's outer base on its own, over the whole circle, so the
    // two are compared in one common orientation rather than searched against each other.
    const auto turned = [this](const cv::Mat &picture) {
        return searchAngle(picture, 1, CompareConstants::kPyramidStepDegrees, 0.0f, CompareConstants::kFullTurnDegrees,
                           ComparePart::Outer)
            .rotated;
    };
    const cv::Mat a = turned(first);
    const cv::Mat b = turned(second);
    if (alignedFirst)
        *alignedFirst = a;
    if (alignedSecond)
        *alignedSecond = b;
    return differenceNorm(cv::Mat(a - b).mul(weightMat));
}

// Runs on pool threads while searchAllAngles holds the guard, so it must not take it: the caller
// waits for the loop to end, and the loop would wait for the caller. The score is the root of the
// summed squared differences, lower being better; differences of 3 and 4 give 5.
void ImageCompareModel::evaluateAngle(int index, AngleSearchResult &result) const
{
    const cv::Mat rotated = result.rotatedAt(index);
    const cv::Mat &ring = floatRingMask(result.part);
    cv::Mat difference = rotated - basePicture(result.part);
    if (!ring.empty()) {
        if (difference.size() != ring.size())
            cv::resize(cv::Mat(difference), difference, ring.size(), 0.0, 0.0, cv::INTER_LINEAR);
        difference = difference.mul(ring);
    }
    // The part's weight map does not enter the score.
    result.scores[static_cast<size_t>(index)] =
        difference.empty() ? 0.0f : static_cast<float>(cv::norm(difference, cv::NORM_L2));
}

const cv::Mat &ImageCompareModel::basePicture(ComparePart part) const
{
    return part == ComparePart::Outer ? alignBaseImage : insideBaseimage;
}

const cv::Mat &ImageCompareModel::floatRingMask(ComparePart part) const
{
    return part == ComparePart::Outer ? maskWeight : insideMaskWeight;
}
