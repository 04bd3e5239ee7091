#pragma once

#include "batchentry.h"

// The searches of a batch as one pipeline per model on the engine pool. Every
// shared picture (a pyramid level or the hub crop of a frame group) is turned
// once per whole-degree angle that any model asks for, and every model that
// asks for it is scored against that turn, several bases side by side
// (RingLanes). A model plans its next level, on the pool, as soon as its own
// angles of the level are scored, and finishes once its full-size level and
// its hub centre are scored: no model waits for another model's level. Angles
// asked for after their turn was made are scored against the kept turn, which
// stays until no model of the group can still ask for it. Refined ranges score
// their angles nearest the range's centre first and stop a sum once it exceeds
// the range's lowest score so far, which leaves each range's first minimum and
// its value as the full scores give them.
class ModelPipelines : public BatchSearch
{
public:
    void search(std::vector<BatchEntry> &entries, const std::vector<std::unique_ptr<FrameGroup>> &groups,
                const std::function<void(BatchEntry &)> &finish) override;
};
