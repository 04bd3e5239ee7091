#include "exhaustivesearches.h"

#include "compareconstants.h"
#include "enginepool.h"
#include "ringkernel.h"
#include "ringlanes.h"
#include "ringsearchdata.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Angles of one search turned and scored in one task: the ring lanes score them side by side.
constexpr int kAnglesPerTask = 8;

bool fitsRing(const cv::Mat &picture, const RingBase &ring)
{
    return ring.layout && picture.type() == CV_32FC1 && picture.size() == ring.layout->size();
}

// The angles [first, first + count) of one search: each turned, then all scored at once.
void turnAndScore(ExhaustiveSearch &search, int first, int count)
{
    const RingLayout &layout = *search.ring->layout;
    AngleSearchResult &record = search.record;
    const cv::Point2f centre(AngleSearchResult::rotationCentre(search.picture));
    // The turn writes every slot, 0 off the ring as the base holds it.
    float *slots = RingTurn::threadSlots(count * layout.slotCount());
    const float *turned[kAnglesPerTask];
    for (int k = 0; k < count; ++k) {
        float *out = slots + static_cast<size_t>(k) * layout.slotCount();
        RingTurn(layout.size(), centre, record.angleAt(first + k)).turnOnto(search.picture, layout, out);
        turned[k] = out;
    }
    // The lanes score several bases against one turned picture; a square does not see the sign
    // of its difference (base - turned is exactly -(turned - base)), so several turned pictures
    // score against one base the same way.
    RingLanes::scores(search.ring->base.ptr<float>(), turned, record.scores.data() + first, count, layout);
}

} // namespace

void searchExhaustively(std::vector<ExhaustiveSearch> &searches, const std::function<void(size_t)> &whenSearched)
{
    using namespace CompareConstants;
    struct Task
    {
        size_t search;
        int first;
        int count;
    };
    std::vector<Task> tasks;
    const auto pending = std::make_unique<std::atomic<int>[]>(searches.size());
    for (size_t i = 0; i < searches.size(); ++i) {
        ExhaustiveSearch &search = searches[i];
        if (!fitsRing(search.picture, *search.ring))
            continue;
        search.record.beginInterval(search.picture, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, search.part,
                                    search.ring->layout->size());
        const int angles = static_cast<int>(search.record.scores.size());
        for (int first = 0; first < angles; first += kAnglesPerTask) {
            tasks.push_back(Task{i, first, std::min(kAnglesPerTask, angles - first)});
            ++pending[i];
        }
    }
    EnginePool::instance().parallelFor(static_cast<int>(tasks.size()), [&](int t) {
        const Task &task = tasks[static_cast<size_t>(t)];
        turnAndScore(searches[task.search], task.first, task.count);
        if (pending[task.search].fetch_sub(1, std::memory_order_acq_rel) == 1 && whenSearched)
            whenSearched(task.search);
    });
}
