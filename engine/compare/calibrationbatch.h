#pragma once

#include "batchedcomparison.h"
#include "comparedetail.h"

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

struct ComparisonState;
struct RingSearchData;

// The pictures of one calibration pass measured against one state of one comparison model, in
// parallel on the engine pool. They go the way of batched recognition, each picture a frame group
// of its own with one entry of the model: the same preparation, the turns of the ring kernel (the
// coarse-to-fine searches as the model pipelines of batched recognition, the exhaustive ones as
// searchExhaustively) and the same finish, so each result is bit for bit what the model's plain
// comparison gives that picture. A few dozen pictures are held at a time, so memory stays bounded
// however long the list. Reads the state and the rings only: no lock.
class CalibrationBatch
{
public:
    // state and rings: one state of a model and the rings built for it (ImageCompareModel::Snapshot);
    // the state must outlive the batch.
    CalibrationBatch(const ComparisonState &state, std::shared_ptr<const RingSearchData> rings);

    // What the plain comparison measures of one picture, before the threshold and the cache.
    struct Measure
    {
        bool measured = false; // false: the picture is to be compared on the plain path
        CompareDetail detail; // when measured; DBL_MAX for a picture the preparation rejects
    };

    // The measure of each grey picture (CV_8UC1) with request's size check, penalty and
    // references: an exhaustive outer search at full size when request.levels < 2, else the
    // coarse-to-fine search over the station's three levels, and the hub centre's exhaustive
    // search. Not measured: a picture whose prepared levels do not fit the rings (the plain path
    // resizes its turns) and a picture whose work raised an error (the plain path reports it).
    std::vector<Measure> measureEach(const std::vector<cv::Mat> &greys, const CompareRequest &request) const;

private:
    const ComparisonState &m_state;
    std::shared_ptr<const RingSearchData> m_rings;
};
