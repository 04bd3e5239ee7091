/*
 * Gathers score requests and computes them together, so that a picture is turned once per angle
 * however many bases are compared at it. Pictures are added first, requests then name them by
 * index, and run() scores each distinct turn on the pool. Requests keep raw pointers to the base
 * values and the score targets, so both must stay valid until run() returns. Bounded requests of a
 * row share its lowest score so far, which lets later ones give up early.
 */
#include "turnplan.h"

#include "anglesearchresult.h"
#include "enginepool.h"

#include <algorithm>
#include <cmath>

// The returned index names the picture in later requests. The pixels are shared with the caller's
// Mat, so they must not change before run() is done.
int TurnPlan::addPicture(const cv::Mat &picture, std::shared_ptr<const RingLayout> layout)
{
    CV_Assert(layout && picture.type() == CV_32FC1 && picture.size() == layout->size());
    m_pictures.push_back(Picture{picture, std::move(layout)});
    return static_cast<int>(m_pictures.size()) - 1;
}

namespace {

// Only a pointer to the first value is kept, so a base must be one unbroken run of exactly
// slotCount() floats.
void checkBase(const cv::Mat &base, const RingLayout &layout)
{
    CV_Assert(base.type() == CV_32FC1 && base.isContinuous() && static_cast<int>(base.total()) == layout.slotCount());
}

} // namespace

void TurnPlan::requestScore(int picture, double angle, const cv::Mat &base, float *score)
{
    checkBase(base, *m_pictures.at(static_cast<size_t>(picture)).layout);
    // Angles are grouped by exact value: 10.0 and 10.0001 are two turns.
    m_requests[Turn(picture, angle)].full.push_back(ScoreRequest{base.ptr<float>(), score});
}

TurnPlan::RowBound *TurnPlan::newRowBound(double centre)
{
    // Requests hold this address, so the container must not move its elements when it grows.
    m_rowBounds.emplace_back(centre);
    return &m_rowBounds.back();
}

void TurnPlan::requestBoundedScore(int picture, double angle, const cv::Mat &base, float *score, RowBound *row)
{
    checkBase(base, *m_pictures.at(static_cast<size_t>(picture)).layout);
    TurnRequests &requests = m_requests[Turn(picture, angle)];
    requests.bounded.push_back(BoundedRequest{base.ptr<float>(), score, row});
    // A turn may serve several rows and keeps its smallest distance: angle 93 with centres 90 and
    // 92 gives 1.
    requests.nearestCentre = std::min(requests.nearestCentre, std::fabs(angle - row->centre));
}

void TurnPlan::run()
{
    using Entry = std::pair<const Turn, TurnRequests>;
    std::vector<const Entry *> turns;
    turns.reserve(m_requests.size());
    for (const Entry &turn : m_requests)
        turns.push_back(&turn);
    // Turns near a row's centre start first, so that a low bound is likely to be known before the
    // farther ones are scored.
    std::stable_sort(turns.begin(), turns.end(), [](const Entry *a, const Entry *b) {
        return a->second.nearestCentre < b->second.nearestCentre;
    });
    // Each task has a turn of its own; the row bounds are what tasks share, and those are atomic.
    EnginePool::instance().parallelFor(static_cast<int>(turns.size()), [&](int i) {
        scoreTurn(turns[static_cast<size_t>(i)]->first, turns[static_cast<size_t>(i)]->second);
    });
}

void TurnPlan::scoreTurn(const Turn &turn, const TurnRequests &requests) const
{
    const Picture &source = m_pictures[static_cast<size_t>(turn.first)];
    const RingLayout &layout = *source.layout;
    const cv::Point centre = AngleSearchResult::rotationCentre(source.picture);
    // Slots off the ring stay 0, as the bases hold them.
    cv::Mat turned = cv::Mat::zeros(1, layout.slotCount(), CV_32F);
    RingTurn(layout.size(), cv::Point2f(centre), turn.second).turnOnto(source.picture, layout, turned.ptr<float>());
    const float *values = turned.ptr<float>();

    std::vector<const float *> bases;
    std::vector<float> scores;
    for (const ScoreRequest &request : requests.full)
        bases.push_back(request.base);
    scores.resize(bases.size());
    ringScores(values, bases.data(), scores.data(), static_cast<int>(bases.size()), layout);
    for (size_t k = 0; k < requests.full.size(); ++k)
        *requests.full[k].score = scores[k];

    for (const BoundedRequest &request : requests.bounded) {
        std::atomic<float> &lowest = request.row->lowest;
        const float score = ringScoreUnlessAbove(values, request.base, layout, lowest.load());
        *request.score = score;
        float seen = lowest.load();
        // A failed exchange reloads `seen`. With score 0.4 and 0.6 seen, another thread storing
        // 0.5 causes a retry, while one storing 0.3 ends the loop, so the bound never rises.
        while (score < seen && !lowest.compare_exchange_weak(seen, score)) {
        }
    }
}
