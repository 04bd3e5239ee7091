#pragma once

#include "comparedetail.h"
#include "compareconstants.h"

#include <opencv2/core.hpp>

#include <vector>

class BatchSearch;
class ICompareModel;

// How a frame is compared with each model: the arguments of compare.
struct CompareRequest
{
    int levels = CompareConstants::kSearchLevels;
    bool checkSize = true;
    int usePenalty = 0;
    double refA = 0.0;
    double refB = 0.0;
};

// The comparison of `frame` with every model of `models`, in list order: bit
// for bit the details that comparing the models one after another gives
// (ImageCompareModel::compareInDetail; compare for models of other types, whose
// details hold the distance only; a null entry is a rejection), computed
// together. Models whose preparation reads the same sides, targets, limit and
// masks share one prepared frame; the searches run as one pipeline per model on
// the engine pool (ModelPipelines): a shared picture is turned once for all
// models that ask for an angle while its turn is waiting, each of them is
// scored against that turn with the ring kernel, and a model moves to its next level, and at
// last to its finish, as soon as its own angles are scored.
//
// Each model is locked briefly, one at a time, on the calling thread: for its
// snapshot before the search and to keep its distance in its cache afterwards,
// which happens only when its state is unchanged. These go through the plain
// comparison instead, after the batch: a model whose lock is busy (a training
// holds it for its whole run) or whose state changed meanwhile, a model whose
// type is not exactly ImageCompareModel, a cached distance, an untrained model,
// a model listed before, and every model when `request.levels` is not the
// station's 3.
std::vector<CompareDetail> compareWithEach(const cv::Mat &frame, const std::vector<ICompareModel *> &models,
                                           const CompareRequest &request);

// The same with the searches scored by `search` instead of the model pipelines.
std::vector<CompareDetail> compareWithEach(const cv::Mat &frame, const std::vector<ICompareModel *> &models,
                                           const CompareRequest &request, BatchSearch &search);
