/*
 * Keeps one model per pyramid level and runs the angle search over them. setModel and then
 * buildLevels fill the entries. process lets CoarseToFineSearch choose the level and the angle
 * ranges, scores each range with that level's model and picture, and writes the outcome to the
 * context.
 */
#include "multiscaleimagecomparemodel.h"

#include "anglesearchcontext.h"
#include "coarsetofinesearch.h"
#include "compareconstants.h"
#include "hxenginelog.h"
#include "imagecomparemodel.h"
#include "multiscaleimage.h"

MultiScaleImageCompareModel::MultiScaleImageCompareModel(int levelCount, float scale)
    : MultiScaleObj(levelCount, scale)
{
}

MultiScaleImageCompareModel::~MultiScaleImageCompareModel()
{
    deleteModels();
}

void MultiScaleImageCompareModel::setModel(const ImageCompareModel &model)
{
    // The copy is complete before the old entries go, so `model` may itself be one of them, and an
    // exception while copying leaves the entries as they were.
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
    // The cast is unchecked: a pointer to any other type passed as `argument` is undefined
    // behaviour.
    process(*static_cast<AngleSearchContext *>(argument));
}

ImageCompareModel *MultiScaleImageCompareModel::levelModel(int level) const
{
    if (level >= 0 && level < static_cast<int>(models.size()))
        return models[static_cast<size_t>(level)].get();
    // Unlike modelAt, a level past the last entry gets entry 0, so the search has a model to call
    // even when buildLevels was not run.
    return models.empty() ? nullptr : models.front().get();
}

void MultiScaleImageCompareModel::process(AngleSearchContext &context)
{
    const MultiScaleImage *pyramid = context.image();
    if (!pyramid || models.empty()) {
        qCWarning(hxEngineLog) << "MultiScaleImageCompareModel::process: no picture pyramid or no model";
        return;
    }
    CoarseToFineSearch search(coarsestLevel(), context.startAngle(), context.endAngle());
    // Only scoreLevel can move the search on, so model and picture are fetched again on every
    // pass.
    while (!search.finished()) {
        ImageCompareModel *model = levelModel(search.level());
        const cv::Mat picture = pyramid->levelAt(search.level());
        search.scoreLevel([&](float start, float end, AngleSearchResult &record) {
            model->searchAllAngles(picture, record, CompareConstants::kPyramidStepDegrees, start, end,
                                   ComparePart::Outer);
        });
    }
    context.result() = search.result();
    context.addEvaluatedAngles(search.evaluatedAngles());
}
