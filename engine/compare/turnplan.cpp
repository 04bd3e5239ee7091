/*
 * Collects score requests grouped by picture and angle, so that a turn shared by many bases is
 * computed once, and then works them off in parallel. Pictures, consumers and row bounds have to
 * be registered before the requests that name them; run comes last and once, because it uses up
 * the consumers' counts. Scores go straight to the callers' pointers, so these and the base
 * pictures must stay valid until run returns. While it runs, tasks share two kinds of atomics: the
 * count of turns a consumer still waits for and the lowest score of a row.
 */
#include "turnplan.h"

#include "anglesearchresult.h"
#include "enginepool.h"
#include "ringlanes.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

void checkBase(const cv::Mat &base, const RingLayout &layout)
{
    // Requests keep only a pointer to the first value, so the base must be one unbroken block with
    // exactly one float per slot of the layout.
    CV_Assert(base.type() == CV_32FC1 && base.isContinuous() && static_cast<int>(base.total()) == layout.slotCount());
}

} // namespace

int TurnPlan::addPicture(const cv::Mat &picture, std::shared_ptr<const RingLayout> layout)
{
    CV_Assert(layout && picture.type() == CV_32FC1 && picture.size() == layout->size());
    m_pictures.push_back(Picture{picture, std::move(layout)});
    return static_cast<int>(m_pictures.size()) - 1;
}

int TurnPlan::addConsumer(std::function<void()> whenScored)
{
    // A consumer holds an atomic and can be neither copied nor moved, so it is built in place and
    // filled afterwards.
    m_consumers.emplace_back();
    m_consumers.back().whenScored = std::move(whenScored);
    return static_cast<int>(m_consumers.size()) - 1;
}

TurnPlan::RowBound *TurnPlan::newRowBound(double centre)
{
    // Growing a deque at its end leaves existing elements where they are, which keeps the pointers
    // handed out earlier valid.
    m_rowBounds.emplace_back(centre);
    return &m_rowBounds.back();
}

TurnPlan::TurnRequests &TurnPlan::requestsOf(int picture, double angle, int consumer)
{
    CV_Assert(consumer < static_cast<int>(m_consumers.size()));
    TurnRequests &requests = m_requests[Turn(picture, angle)];
    if (consumer >= 0) {
        std::vector<int> &consumers = requests.consumers;
        const auto at = std::lower_bound(consumers.begin(), consumers.end(), consumer);
        // The list stays sorted and free of duplicates: adding 2 to {0, 3} gives {0, 2, 3}, and
        // adding it again changes nothing. The count rises only on a real insertion, matching the
        // single decrement per listed consumer in run.
        if (at == consumers.end() || *at != consumer) {
            consumers.insert(at, consumer);
            ++m_consumers[static_cast<size_t>(consumer)].pendingTurns;
        }
    }
    return requests;
}

void TurnPlan::requestScore(int picture, double angle, const cv::Mat &base, float *score, int consumer)
{
    checkBase(base, *m_pictures.at(static_cast<size_t>(picture)).layout);
    requestsOf(picture, angle, consumer).full.push_back(ScoreRequest{base.ptr<float>(), score});
}

void TurnPlan::requestBoundedScore(int picture, double angle, const cv::Mat &base, float *score, RowBound *row,
                                   int consumer)
{
    checkBase(base, *m_pictures.at(static_cast<size_t>(picture)).layout);
    TurnRequests &requests = requestsOf(picture, angle, consumer);
    requests.bounded.push_back(BoundedRequest{base.ptr<float>(), score, row});
    // An angle shared by several rows keeps its smallest distance: angle 45 with centres 40 and 47
    // ends at 2. The value affects only the task order.
    requests.nearestCentre = std::min(requests.nearestCentre, std::fabs(angle - row->centre));
}

std::vector<std::pair<const TurnPlan::TurnEntry *, int>> TurnPlan::taskOrder()
{
    // Turns by their first consumer (-1 for none goes first), nearest a row's centre first.
    std::vector<const TurnEntry *> turns;
    turns.reserve(m_requests.size());
    for (const TurnEntry &turn : m_requests)
        turns.push_back(&turn);
    const auto firstConsumer = [](const TurnEntry *t) {
        return t->second.consumers.empty() ? -1 : t->second.consumers.front();
    };
    // Turns without bounded requests keep DBL_MAX and so follow the bounded ones of the same
    // consumer; ties stay in the map's order of picture and angle.
    std::stable_sort(turns.begin(), turns.end(), [&](const TurnEntry *a, const TurnEntry *b) {
        const int ca = firstConsumer(a);
        const int cb = firstConsumer(b);
        return ca != cb ? ca < cb : a->second.nearestCentre < b->second.nearestCentre;
    });
    std::vector<std::pair<const TurnEntry *, int>> tasks;
    size_t next = 0;
    // First consumers -1, 0, 0, 1 give the order turn, turn, turn, consumer 0, turn, consumer 1. A
    // turn shared by consumers 0 and 2 precedes both, because it is placed by the lowest number. A
    // consumer without turns still gets its task.
    for (int consumer = -1; consumer < static_cast<int>(m_consumers.size()); ++consumer) {
        for (; next < turns.size() && firstConsumer(turns[next]) == consumer; ++next)
            tasks.emplace_back(turns[next], -1);
        if (consumer >= 0)
            tasks.emplace_back(nullptr, consumer);
    }
    return tasks;
}

void TurnPlan::run()
{
    const std::vector<std::pair<const TurnEntry *, int>> tasks = taskOrder();
    EnginePool::instance().parallelFor(static_cast<int>(tasks.size()), [&](int i) {
        const auto &[turn, consumerIndex] = tasks[static_cast<size_t>(i)];
        if (turn) {
            scoreTurn(turn->first, turn->second);
            // Counting down after scoreTurn, with release paired to the consumer's acquire load,
            // makes the written scores visible before whenScored reads them.
            for (int c : turn->second.consumers)
                m_consumers[static_cast<size_t>(c)].pendingTurns.fetch_sub(1, std::memory_order_release);
            return;
        }
        // Every turn the consumer waits for was taken before it; the last ones are still being scored.
        Consumer &consumer = m_consumers[static_cast<size_t>(consumerIndex)];
        while (consumer.pendingTurns.load(std::memory_order_acquire) > 0)
            std::this_thread::yield();
        consumer.whenScored();
    });
}

void TurnPlan::scoreTurn(const Turn &turn, const TurnRequests &requests) const
{
    const Picture &source = m_pictures[static_cast<size_t>(turn.first)];
    const RingLayout &layout = *source.layout;
    const cv::Point centre = AngleSearchResult::rotationCentre(source.picture);
    float *values = RingTurn::threadSlots(layout.slotCount());
    RingTurn(layout.size(), cv::Point2f(centre), turn.second).turnOnto(source.picture, layout, values);

    std::vector<const float *> bases;
    for (const ScoreRequest &request : requests.full)
        bases.push_back(request.base);
    std::vector<float> scores(bases.size());
    RingLanes::scores(values, bases.data(), scores.data(), static_cast<int>(bases.size()), layout);
    for (size_t k = 0; k < requests.full.size(); ++k)
        *requests.full[k].score = scores[k];

    bases.clear();
    std::vector<float> bounds;
    for (const BoundedRequest &request : requests.bounded) {
        bases.push_back(request.base);
        // The bound is read once per request. Another thread may lower it meanwhile, but an
        // outdated bound is only higher, so the sum merely stops later.
        bounds.push_back(request.row->lowest.load());
    }
    scores.resize(bases.size());
    RingLanes::scoresUnlessAbove(values, bases.data(), bounds.data(), scores.data(), static_cast<int>(bases.size()),
                                 layout);
    for (size_t k = 0; k < requests.bounded.size(); ++k) {
        const float score = scores[k];
        *requests.bounded[k].score = score;
        std::atomic<float> &lowest = requests.bounded[k].row->lowest;
        float seen = lowest.load();
        // A failed exchange reloads `seen`, so the loop ends once the score is stored or another
        // thread has stored one at least as low. With score 3 and seen 5, a rival's 2 makes the
        // exchange fail and 2 remains.
        while (score < seen && !lowest.compare_exchange_weak(seen, score)) {
        }
    }
}
