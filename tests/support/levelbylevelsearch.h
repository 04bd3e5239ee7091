#pragma once

#include "batchentry.h"

// The searches of a batch as the station scored them before the model
// pipelines: level by level for every model at once, each level's distinct
// turns in one parallel loop on the engine pool (TurnPlan, its requests held in
// a map, as the training's calibration passes use it), every model's range
// advancing and planning on the calling thread between the levels; each model's
// finish joins the full-size level's loop.
// The reference that the recognition tests and benchmarks hold the pipelines
// against.
class LevelByLevelSearch : public BatchSearch
{
public:
    void search(std::vector<BatchEntry> &entries, const std::vector<std::unique_ptr<FrameGroup>> &groups,
                const std::function<void(BatchEntry &)> &finish) override;
};
