#include "exhaustivesearches.h"

#include "compareconstants.h"
#include "ringsearchdata.h"
#include "turnplan.h"

#include <algorithm>

namespace {

// Searches whose turn requests are held at once.
constexpr size_t kSearchesPerRound = 64;

} // namespace

void searchExhaustively(std::vector<ExhaustiveSearch> &searches, const std::function<void(size_t)> &whenSearched)
{
    using namespace CompareConstants;
    for (size_t first = 0; first < searches.size(); first += kSearchesPerRound) {
        TurnPlan plan;
        for (size_t i = first; i < std::min(searches.size(), first + kSearchesPerRound); ++i) {
            ExhaustiveSearch &search = searches[i];
            const RingBase &ring = *search.ring;
            if (!ring.layout || search.picture.type() != CV_32FC1 || search.picture.size() != ring.layout->size())
                continue;
            const int consumer = whenSearched ? plan.addConsumer([&whenSearched, i] { whenSearched(i); }) : -1;
            search.record.beginInterval(search.picture, kPyramidStepDegrees, 0.0f, kFullTurnDegrees, search.part,
                                        ring.layout->size());
            const int picture = plan.addPicture(search.picture, ring.layout);
            for (size_t k = 0; k < search.record.scores.size(); ++k)
                plan.requestScore(picture, search.record.angleAt(static_cast<int>(k)), ring.base,
                                  &search.record.scores[k], consumer);
        }
        plan.run();
    }
}
