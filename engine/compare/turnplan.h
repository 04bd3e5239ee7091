#pragma once

#include "ringkernel.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <cfloat>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The turns one level of batched recognition needs: every distinct turn of a
// shared picture (distinct by the exact angle: -7 and 353 are two turns) runs
// once on the engine pool, and every base that asked for it is scored against it
// with the ring kernel.
class TurnPlan
{
public:
    // A picture that turns are asked for (CV_32FC1 of the layout's size), turned
    // about AngleSearchResult::rotationCentre; returns its number.
    int addPicture(const cv::Mat &picture, std::shared_ptr<const RingLayout> layout);

    // Work that runs on the pool as soon as every turn its requests name is
    // scored; returns its number for the requests. Consumers run in the order
    // they were added, each after the turns it is the first to name.
    int addConsumer(std::function<void()> whenScored);

    // The score of picture `picture` turned by `angle` degrees against `base`
    // (ring-ordered for the picture's layout, kept alive by the caller) goes to
    // *score; `consumer` (may be -1) waits for it.
    void requestScore(int picture, double angle, const cv::Mat &base, float *score, int consumer = -1);

    // The lowest score so far of one row of a range refinement, shared by the
    // row's angles; FLT_MAX to begin with.
    struct RowBound
    {
        explicit RowBound(double centre)
            : centre(centre)
        {
        }
        std::atomic<float> lowest{FLT_MAX};
        const double centre; // degrees: the row's best angle is most likely near it
    };

    // A bound for a row whose best angle is most likely near `centre` degrees;
    // it lives as long as the plan.
    RowBound *newRowBound(double centre);

    // As requestScore, but the sum may stop once the score exceeds the row's
    // lowest score so far, which every full score lowers: an angle whose score
    // is above the row's lowest gets a value that is still above it, so the
    // row's first minimum and its value stay what full scores give. Only for
    // rows whose other scores are never read.
    void requestBoundedScore(int picture, double angle, const cv::Mat &base, float *score, RowBound *row,
                             int consumer = -1);

    // Every distinct turn once and every consumer, in parallel on the engine
    // pool: first the turns no consumer waits for, then for each consumer the
    // turns it is the first to name and the consumer itself; among turns, those
    // nearest a row's centre first so that the rows' bounds are low early. Every
    // requested score is written and every consumer has run when it returns.
    // Exceptions pass to the caller.
    void run();

    // Distinct turns asked for so far.
    int turnCount() const { return static_cast<int>(m_requests.size()); }

private:
    struct Picture
    {
        cv::Mat picture;
        std::shared_ptr<const RingLayout> layout;
    };
    struct ScoreRequest
    {
        const float *base;
        float *score;
    };
    struct BoundedRequest
    {
        const float *base;
        float *score;
        RowBound *row;
    };
    struct TurnRequests
    {
        std::vector<ScoreRequest> full;
        std::vector<BoundedRequest> bounded;
        double nearestCentre = DBL_MAX; // degrees from the nearest bounded row's centre
        std::vector<int> consumers; // ascending, each once
    };
    using Turn = std::pair<int, double>; // picture, angle
    using TurnEntry = std::pair<const Turn, TurnRequests>;
    struct Consumer
    {
        std::function<void()> whenScored;
        std::atomic<int> pendingTurns{0};
    };

    TurnRequests &requestsOf(int picture, double angle, int consumer);
    // The tasks of run in their order: a turn, or (turn null) a consumer.
    std::vector<std::pair<const TurnEntry *, int>> taskOrder();
    void scoreTurn(const Turn &turn, const TurnRequests &requests) const;

    std::vector<Picture> m_pictures;
    std::map<Turn, TurnRequests> m_requests;
    std::deque<RowBound> m_rowBounds;
    std::deque<Consumer> m_consumers;
};
