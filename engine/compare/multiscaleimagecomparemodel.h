#pragma once

#include "multiscaleobj.h"

#include <memory>
#include <vector>

class AngleSearchContext;
class ImageCompareModel;

// Per-level copies of one comparison model (full size, then each level reduced
// by `scale`) and the coarse-to-fine rotation search over them: the coarsest
// level searches the whole circle, its spoke period gives one narrow range per
// valley, and each finer level searches only its narrowed ranges. Owned and used
// by one ImageCompareModel, under that model's lock.
class MultiScaleImageCompareModel : public MultiScaleObj
{
public:
    MultiScaleImageCompareModel(int levelCount, float scale);
    ~MultiScaleImageCompareModel();

    // Level 0 becomes a copy of `model` (copyFrom, outer masks rebuilt); every
    // other entry is deleted.
    void setModel(const ImageCompareModel &model);

    // Appends scaled copies of the last entry until there is one per level.
    void buildLevels();

    // The model of a level; null outside 0..levelCount - 1 or when that level has none.
    ImageCompareModel *modelAt(int level) const;

    // Deletes every entry.
    void deleteModels();

    // The coarse-to-fine search. argument: an AngleSearchContext (a null one is
    // logged and ignored).
    void process(void *argument) override;

    // The coarse-to-fine search on the context's pyramid (3 levels, 1-degree
    // steps, outer half) from the coarsest level down. The context's result ends
    // holding the last single-level search: the best range at level 0, or the
    // whole-circle search of level 0 when the period showed only there, or no
    // scores when no level showed a single spoke period.
    void process(AngleSearchContext &context);

    // The model that searches a level: its own entry, else entry 0; null without entries.
    ImageCompareModel *levelModel(int level) const;

private:

    std::vector<std::unique_ptr<ImageCompareModel>> models;
};
