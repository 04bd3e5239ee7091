// The rotation-angle search of a comparison model, single-level and coarse to fine.
#include "imagecomparemodel.h"

#include "anglesearchcontext.h"
#include "compareconstants.h"
#include "imagecomparemodelinvoker.h"
#include "multiscaleimage.h"
#include "multiscaleimagecomparemodel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>

AngleSearchOutcome ImageCompareModel::searchAngle(const cv::Mat &picture, int levels, float step, float startAngle,
                                                  float endAngle, ComparePart part)
{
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
    if (picture.empty())
        return;
    const cv::Point2f centre(static_cast<float>(picture.cols / 2.0), static_cast<float>(picture.rows / 2.0));
    const int count = step > 0.0f ? static_cast<int>((endAngle - startAngle) / step) : 0;
    result.reset(picture.clone(), cv::Point(cvRound(centre.x), cvRound(centre.y)), step, count);
    result.startAngle = startAngle;
    result.endAngle = endAngle;
    result.part = part;
    result.baseSize = basePicture(part).size();
    if (result.scores.empty())
        return;
    const ImageCompareModelInvoker invoker(this, &result);
    cv::parallel_for_(cv::Range(0, static_cast<int>(result.scores.size())), invoker);
}

int ImageCompareModel::refineRanges(const cv::Mat &picture, AngleSearchResult &result,
                                    const std::vector<cv::Range> &ranges, float step, cv::Mat &scores)
{
    const auto guard = locked();
    if (ranges.empty())
        return 0;
    scores.create(static_cast<int>(ranges.size()), ranges.front().size(), CV_32F);
    scores.setTo(FLT_MAX);
    int evaluated = 0;
    double best = DBL_MAX;
    for (size_t i = 0; i < ranges.size(); ++i) {
        AngleSearchResult candidate;
        searchAllAngles(picture, candidate, step, static_cast<float>(ranges[i].start),
                        static_cast<float>(ranges[i].end), ComparePart::Outer);
        evaluated += static_cast<int>(candidate.scores.size());
        float *row = scores.ptr<float>(static_cast<int>(i));
        std::copy_n(candidate.scores.begin(), std::min<size_t>(candidate.scores.size(), scores.cols), row);
        const float rowMinimum = *std::min_element(row, row + scores.cols);
        if (rowMinimum < best) {
            best = rowMinimum;
            result = candidate;
        }
    }
    return evaluated;
}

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
