#pragma once

#include "batchedcomparison.h"
#include "comparedetail.h"

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <vector>

struct ComparisonState;
struct RingSearchData;

// The pictures of one calibration pass measured against, or turned to, one state of one
// comparison model, in parallel on the engine pool. They go the way of batched recognition, each
// picture a frame group of its own with one entry of the model: the same preparation, the turns of
// the ring kernel (the coarse-to-fine searches as the model pipelines of batched recognition, the
// exhaustive ones in one TurnPlan) and the same finish, so each result is bit for bit what the
// model's plain comparison or search gives that picture. A few dozen pictures are held at a time,
// so memory stays bounded however long the list. Reads the state and the rings only: no lock.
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

    // The exhaustive outer search of each picture (CV_32FC1 of the outer side, normalised):
    // whenTurned(index, angle) gets the angle of its first lowest score, over 1-degree steps from
    // 0 to 360, on the pool as soon as its scores are in; it must not throw. Returns for each
    // picture whether it was turned: one of another size or type is not, and is to be searched
    // on the plain path.
    std::vector<bool> turnEach(const std::vector<cv::Mat> &pictures,
                               const std::function<void(size_t index, double angle)> &whenTurned) const;

private:
    const ComparisonState &m_state;
    std::shared_ptr<const RingSearchData> m_rings;
};
