#include "modelpipelines.h"

#include "batchtasks.h"
#include "ringkernel.h"
#include "ringlanes.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>

namespace {

using namespace CompareConstants;

// The whole-degree angles a batch may turn by: the circle, and the candidate
// ranges that reach beyond it on either side.
constexpr int kLowestAngle = -2 * (kCandidateHalfWidth + 6);
constexpr int kAngleCount = static_cast<int>(kFullTurnDegrees) - 2 * kLowestAngle;

// Task priorities, the first runs first: a model's own steps (planning its
// next level, its finish), then turns from the coarsest level to full size,
// the hub centre's after the coarsest. A finer level's turns wait while
// coarser ones are queued, so the models still scoring a coarser level ask
// for their angles of the finer one before its turns are taken, and one turn
// serves every model that needs it.
constexpr int kModelStep = 0;
constexpr int kHubCentreTurns = 2;
constexpr int kPriorities = 2 + kSearchLevels;

int outerTurnPriority(int level)
{
    return level == kSearchLevels - 1 ? 1 : kHubCentreTurns + kSearchLevels - 1 - level;
}

// The lowest score so far of one refined range, shared by the range's angles.
struct RangeBound
{
    std::atomic<float> lowest{FLT_MAX};
};

struct Pipeline;

// One score a model asks for: its base against one turn.
struct ScoreRequest
{
    const float *base;
    float *score;
    RangeBound *range; // null: the full score is read
    Pipeline *owner;
};

// One turn of a shared picture and the scores that wait for it.
struct Turn
{
    std::mutex lock;
    std::vector<ScoreRequest> waiting;
    bool queued = false; // a task will take the waiting scores
};

// A picture the models of one group share, and its turns by angle.
struct SharedPicture
{
    cv::Mat picture;
    std::shared_ptr<const RingLayout> layout;
    cv::Point2f centre;
    int priority = 0;
    bool hubCentre = false;
    std::vector<Turn> turns = std::vector<Turn>(static_cast<size_t>(kAngleCount));
};

// One model's course through its levels.
struct Pipeline
{
    BatchEntry *entry = nullptr;
    std::deque<RangeBound> ranges; // of the outer level being scored
    std::atomic<int> outerPending{0};
    std::atomic<int> innerPending{0};
    std::atomic<int> finishGate{2}; // the outer search's end and the hub centre's scores
};

// One angle's requests of one model, in the order they are handed to the turns.
struct AngleRequests
{
    int angle;
    double nearness; // degrees from the nearest asking range's centre; 0 for whole circles
    std::vector<ScoreRequest> requests;
};

int wholeDegrees(double angle)
{
    const int whole = static_cast<int>(std::lround(angle));
    CV_Assert(whole == angle && whole >= kLowestAngle && whole < kLowestAngle + kAngleCount);
    return whole;
}

// Every request against one turn in one pass of the lanes: the full scores
// first, never stopped, then the bounded ones, so that only the lanes of one
// block mix the two and the others may stop early.
void scoreRequests(const float *turned, const RingLayout &layout, const std::vector<ScoreRequest> &requests)
{
    std::vector<const ScoreRequest *> ordered;
    ordered.reserve(requests.size());
    for (const ScoreRequest &request : requests) {
        if (!request.range)
            ordered.push_back(&request);
    }
    const size_t fullCount = ordered.size();
    for (const ScoreRequest &request : requests) {
        if (request.range)
            ordered.push_back(&request);
    }
    std::vector<const float *> bases;
    std::vector<float> bounds;
    for (const ScoreRequest *request : ordered) {
        bases.push_back(request->base);
        bounds.push_back(request->range ? request->range->lowest.load() : std::numeric_limits<float>::infinity());
    }
    std::vector<float> scores(ordered.size());
    RingLanes::scoresUnlessAbove(turned, bases.data(), bounds.data(), scores.data(), static_cast<int>(bases.size()),
                                 layout);
    for (size_t k = 0; k < ordered.size(); ++k) {
        const float score = scores[k];
        *ordered[k]->score = score;
        if (k < fullCount)
            continue;
        std::atomic<float> &lowest = ordered[k]->range->lowest;
        float seen = lowest.load();
        while (score < seen && !lowest.compare_exchange_weak(seen, score)) {
        }
    }
}

class PipelineRun
{
public:
    PipelineRun(std::vector<BatchEntry> &entries, const std::vector<std::unique_ptr<FrameGroup>> &groups,
                const std::function<void(BatchEntry &)> &finish);

    void run() { m_tasks.run(); }

private:
    SharedPicture &pictureOf(const BatchEntry &entry, int level) const;
    SharedPicture &hubCentreOf(const BatchEntry &entry) const;

    // Asks for the outer search's current level: one request per angle of each interval.
    void planOuterLevel(Pipeline &pipeline);
    void planHubCentre(Pipeline &pipeline);
    // Hands a model's requests of one picture to its turns, nearest first.
    void ask(SharedPicture &picture, std::vector<AngleRequests> &byAngle);
    void turn(SharedPicture &picture, Turn &turn, int angle);
    void score(const SharedPicture &picture, const float *turned, const std::vector<ScoreRequest> &requests);
    void outerLevelScored(Pipeline &pipeline);
    void passFinishGate(Pipeline &pipeline);

    const std::function<void(BatchEntry &)> &m_finish;
    // Per group: the outer level pictures by level, then the hub centre.
    std::vector<std::vector<std::unique_ptr<SharedPicture>>> m_pictures;
    std::deque<Pipeline> m_pipelines;
    BatchTasks m_tasks{kPriorities};
};

PipelineRun::PipelineRun(std::vector<BatchEntry> &entries, const std::vector<std::unique_ptr<FrameGroup>> &groups,
                         const std::function<void(BatchEntry &)> &finish)
    : m_finish(finish)
    , m_pictures(groups.size())
{
    const auto share = [](const cv::Mat &picture, std::shared_ptr<const RingLayout> layout, int priority) {
        auto shared = std::make_unique<SharedPicture>();
        CV_Assert(layout && picture.type() == CV_32FC1 && picture.size() == layout->size());
        shared->picture = picture;
        shared->layout = std::move(layout);
        shared->centre = cv::Point2f(AngleSearchResult::rotationCentre(picture));
        shared->priority = priority;
        return shared;
    };
    for (size_t g = 0; g < groups.size(); ++g) {
        const FrameGroup &group = *groups[g];
        if (!group.searched())
            continue;
        for (int level = 0; level < kSearchLevels; ++level)
            m_pictures[g].push_back(share(group.pyramid.levelAt(level),
                                          group.rings->outerLevels[static_cast<size_t>(level)].layout,
                                          outerTurnPriority(level)));
        m_pictures[g].push_back(share(group.frame.innerSearch, group.rings->inner.layout, kHubCentreTurns));
        m_pictures[g].back()->hubCentre = true;
    }
    for (BatchEntry &entry : entries) {
        if (!groups[entry.group]->searched())
            continue;
        m_pipelines.emplace_back();
        m_pipelines.back().entry = &entry;
    }
    for (Pipeline &pipeline : m_pipelines) {
        planOuterLevel(pipeline);
        planHubCentre(pipeline);
    }
}

SharedPicture &PipelineRun::pictureOf(const BatchEntry &entry, int level) const
{
    return *m_pictures[entry.group][static_cast<size_t>(level)];
}

SharedPicture &PipelineRun::hubCentreOf(const BatchEntry &entry) const
{
    return *m_pictures[entry.group].back();
}

void PipelineRun::planOuterLevel(Pipeline &pipeline)
{
    BatchEntry &entry = *pipeline.entry;
    const int level = entry.outer.level();
    SharedPicture &picture = pictureOf(entry, level);
    entry.beginOuterLevel(picture.picture);
    // Refined ranges read only each range's first minimum; whole circles read every score.
    const bool bounded = !entry.outer.searchesWholeCircle();
    const float *base = entry.outerRing().base.ptr<float>();
    pipeline.ranges.clear();
    std::vector<AngleRequests> byAngle;
    int total = 0;
    for (AngleSearchResult &record : entry.levelRecords) {
        RangeBound *range = nullptr;
        double centre = 0.0;
        if (bounded) {
            range = &pipeline.ranges.emplace_back();
            centre = (record.startAngle + record.endAngle - 1.0) / 2.0;
        }
        for (size_t k = 0; k < record.scores.size(); ++k) {
            const double angle = record.angleAt(static_cast<int>(k));
            byAngle.push_back({wholeDegrees(angle), bounded ? std::fabs(angle - centre) : 0.0,
                               {ScoreRequest{base, &record.scores[k], range, &pipeline}}});
            ++total;
        }
    }
    pipeline.outerPending = total;
    ask(picture, byAngle);
    if (total == 0)
        outerLevelScored(pipeline);
}

void PipelineRun::planHubCentre(Pipeline &pipeline)
{
    BatchEntry &entry = *pipeline.entry;
    SharedPicture &picture = hubCentreOf(entry);
    entry.beginInner(picture.picture);
    const float *base = entry.snapshot.search->inner.base.ptr<float>();
    std::vector<AngleRequests> byAngle;
    for (size_t k = 0; k < entry.inner.scores.size(); ++k)
        byAngle.push_back({wholeDegrees(entry.inner.angleAt(static_cast<int>(k))), 0.0,
                           {ScoreRequest{base, &entry.inner.scores[k], nullptr, &pipeline}}});
    pipeline.innerPending = static_cast<int>(byAngle.size());
    const bool none = byAngle.empty();
    ask(picture, byAngle);
    if (none)
        passFinishGate(pipeline);
}

void PipelineRun::ask(SharedPicture &picture, std::vector<AngleRequests> &byAngle)
{
    // Overlapping ranges ask for one angle more than once: one hand-over per angle.
    std::sort(byAngle.begin(), byAngle.end(),
              [](const AngleRequests &a, const AngleRequests &b) { return a.angle < b.angle; });
    std::vector<AngleRequests> merged;
    for (AngleRequests &asked : byAngle) {
        if (!merged.empty() && merged.back().angle == asked.angle) {
            merged.back().nearness = std::min(merged.back().nearness, asked.nearness);
            merged.back().requests.push_back(asked.requests.front());
        } else {
            merged.push_back(std::move(asked));
        }
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const AngleRequests &a, const AngleRequests &b) { return a.nearness < b.nearness; });
    for (const AngleRequests &asked : merged) {
        Turn &turn = picture.turns[static_cast<size_t>(asked.angle - kLowestAngle)];
        std::unique_lock<std::mutex> guard(turn.lock);
        turn.waiting.insert(turn.waiting.end(), asked.requests.begin(), asked.requests.end());
        if (turn.queued)
            continue;
        turn.queued = true;
        guard.unlock();
        const int angle = asked.angle;
        m_tasks.add(picture.priority, [this, &picture, &turn, angle] { this->turn(picture, turn, angle); });
    }
}

void PipelineRun::turn(SharedPicture &picture, Turn &turn, int angle)
{
    const RingLayout &layout = *picture.layout;
    float *slots = RingTurn::threadSlots(layout.slotCount());
    RingTurn(layout.size(), picture.centre, angle).turnOnto(picture.picture, layout, slots);
    std::vector<ScoreRequest> waiting;
    {
        // Whoever asks from now on queues the turn again.
        const std::lock_guard<std::mutex> guard(turn.lock);
        waiting.swap(turn.waiting);
        turn.queued = false;
    }
    score(picture, slots, waiting);
}

void PipelineRun::score(const SharedPicture &picture, const float *turned, const std::vector<ScoreRequest> &requests)
{
    scoreRequests(turned, *picture.layout, requests);
    for (const ScoreRequest &request : requests) {
        Pipeline &owner = *request.owner;
        if (picture.hubCentre) {
            if (owner.innerPending.fetch_sub(1) == 1)
                passFinishGate(owner);
        } else if (owner.outerPending.fetch_sub(1) == 1) {
            m_tasks.add(kModelStep, [this, &owner] { outerLevelScored(owner); });
        }
    }
}

void PipelineRun::outerLevelScored(Pipeline &pipeline)
{
    pipeline.entry->advanceOuter();
    if (pipeline.entry->outer.finished())
        passFinishGate(pipeline);
    else
        planOuterLevel(pipeline);
}

void PipelineRun::passFinishGate(Pipeline &pipeline)
{
    if (pipeline.finishGate.fetch_sub(1) == 1)
        m_tasks.add(kModelStep, [this, &pipeline] { m_finish(*pipeline.entry); });
}

} // namespace

void ModelPipelines::search(std::vector<BatchEntry> &entries, const std::vector<std::unique_ptr<FrameGroup>> &groups,
                            const std::function<void(BatchEntry &)> &finish)
{
    PipelineRun(entries, groups, finish).run();
}
