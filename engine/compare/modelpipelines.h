#pragma once

#include "batchentry.h"

// The searches of a batch as one pipeline per model on the engine pool. Every
// shared picture (a pyramid level or the hub crop of a frame group) is turned
// once per whole-degree angle that any model asks for, and every model that
// asks for it is scored against that turn, several bases side by side
// (RingLanes). A model plans its next level, on the pool, as soon as its own
// angles of the level are scored, and finishes once its full-size level and
// its hub centre are scored: no model waits for another model's level. A model
// that asks for an angle whose turn is waiting joins it; one that asks after
// the turn was taken gets a turn of its own, so no turned picture outlives its
// task. Refined ranges score
// their angles nearest the range's centre first and stop a sum once it exceeds
// the range's lowest score so far, which leaves each range's first minimum and
// its value as the full scores give them.
class ModelPipelines : public BatchSearch
{
public:
    void search(std::vector<BatchEntry> &entries, const std::vector<std::unique_ptr<FrameGroup>> &groups,
                const std::function<void(BatchEntry &)> &finish) override;
};
