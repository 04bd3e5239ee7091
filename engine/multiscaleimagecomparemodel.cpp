/*
 * Searches for the angles at which a picture matches a model, from coarse to fine. setModel() puts
 * a copy of the model at level 0 and drops the other levels, so buildLevels() has to follow it to
 * derive the smaller ones. process() then walks the picture pyramid from the coarsest level down
 * to 0: a search of the whole circle yields candidate ranges, and the finer levels refine and
 * narrow them. Angle limits, scores and the count of evaluated angles travel in the search
 * context.
 */
#include "multiscaleimagecomparemodel.h"

#include "angleranges.h"
#include "anglesearchcontext.h"
#include "compareconstants.h"
#include "hxenginelog.h"
#include "imagecomparemodel.h"
#include "multiscaleimage.h"

namespace {

// The range that stands for the whole circle.
const cv::Range kWholeCircle(0, static_cast<int>(CompareConstants::kFullTurnDegrees));

// Several ranges do not count as the whole circle, even if together they cover it.
bool isWholeCircle(const std::vector<cv::Range> &ranges)
{
    return ranges.size() == 1 && ranges.front().size() >= kWholeCircle.size();
}

} // namespace

MultiScaleImageCompareModel::MultiScaleImageCompareModel(int levelCount, float scale)
    : MultiScaleObj(levelCount, scale)
{
}

MultiScaleImageCompareModel::~MultiScaleImageCompareModel()
{
    deleteModels();
}

// The copy is complete before the old levels go, so `model` may be one of them, and an exception
// while copying leaves them in place.
void MultiScaleImageCompareModel::setModel(const ImageCompareModel &model)
{
    auto copy = std::make_unique<ImageCompareModel>();
    copy->copyFrom(model);
    copy->buildOuterMasks();
    deleteModels();
    models.push_back(std::move(copy));
}

void MultiScaleImageCompareModel::buildLevels()
{
    if (models.empty())
        return;
    // Each level is scaled from the one before, so the factors multiply: with a scale of 0.5,
    // level 2 has a quarter of the size of level 0. A second call without setModel() would append
    // to the levels already there.
    for (reset(); currentLevel() > 0; next())
        models.push_back(models.back()->scaledCopy(scale()));
}

ImageCompareModel *MultiScaleImageCompareModel::modelAt(int level) const
{
    if (level < 0 || level >= levelCount() || level >= static_cast<int>(models.size()))
        return nullptr;
    return models[static_cast<size_t>(level)].get();
}

void MultiScaleImageCompareModel::deleteModels()
{
    models.clear();
}

void MultiScaleImageCompareModel::process(void *argument)
{
    if (!argument) {
        qCWarning(hxEngineLog) << "MultiScaleImageCompareModel::process: no search context";
        return;
    }
    process(*static_cast<AngleSearchContext *>(argument));
}

// Unlike modelAt(), falls back to the full-size model for a level that was not built; null is left
// for an empty list, which process() rules out first.
ImageCompareModel *MultiScaleImageCompareModel::levelModel(int level) const
{
    if (level >= 0 && level < static_cast<int>(models.size()))
        return models[static_cast<size_t>(level)].get();
    return models.empty() ? nullptr : models.front().get();
}

void MultiScaleImageCompareModel::process(AngleSearchContext &context)
{
    const MultiScaleImage *pyramid = context.image();
    if (!pyramid || models.empty()) {
        qCWarning(hxEngineLog) << "MultiScaleImageCompareModel::process: no picture pyramid or no model";
        return;
    }
    const float step = CompareConstants::kPyramidStepDegrees;
    AngleSearchResult &result = context.result();
    // Starting from the whole circle sends the coarsest level into the full search, since there
    // are no candidates to refine yet.
    std::vector<cv::Range> ranges{kWholeCircle};
    for (int level = coarsestLevel(); level >= 0; --level) {
        ImageCompareModel *model = levelModel(level);
        const cv::Mat picture = pyramid->levelAt(level);
        if (isWholeCircle(ranges)) {
            model->searchAllAngles(picture, result, step, context.startAngle(), context.endAngle(),
                                   ComparePart::Outer);
            context.addEvaluatedAngles(static_cast<int>(result.scores.size()));
            candidateRanges(result.scores, step, ranges);
            // No period at this level: the next finer level searches the whole circle again.
            if (ranges.empty()) {
                // The scores are dropped so that they do not stand as a result. At level 0 no
                // finer search follows, and the result ends without scores.
                result.clearScores();
                ranges.assign(1, kWholeCircle);
            }
        } else {
            cv::Mat scores;
            context.addEvaluatedAngles(model->refineRanges(picture, result, ranges, step, scores));
            // The narrowed ranges are what the next finer level refines.
            narrowRanges(scores, step, ranges, CompareConstants::kRangeShrink);
        }
    }
}
