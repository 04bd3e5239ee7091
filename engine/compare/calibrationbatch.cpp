#include "calibrationbatch.h"

#include "batchentry.h"
#include "enginepool.h"
#include "exhaustivesearches.h"
#include "modelpipelines.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace {

// Pictures whose prepared frames, pyramids and turns are held at once.
constexpr size_t kPicturesPerRound = 64;

// body(first, end) for consecutive index ranges of at most kPicturesPerRound.
template <typename Body>
void inRounds(size_t count, Body body)
{
    for (size_t first = 0; first < count; first += kPicturesPerRound)
        body(first, std::min(count, first + kPicturesPerRound));
}

// The pictures of one round of measureEach: one frame group and one batch entry of the model per
// picture, searched as batched recognition searches a group's models.
class MeasureRound
{
public:
    MeasureRound(const ComparisonState &state, const std::shared_ptr<const RingSearchData> &rings,
                 const CompareRequest &request, size_t count)
        : m_request(request)
        , m_coarseToFine(request.levels >= 2)
        , m_entries(count)
        , m_wholeCircles(count)
        , m_measures(count)
    {
        for (size_t i = 0; i < count; ++i) {
            m_groups.push_back(std::make_unique<FrameGroup>());
            m_groups.back()->rings = rings.get();
            m_groups.back()->state = &state;
            m_entries[i].index = i;
            m_entries[i].group = i;
            m_entries[i].snapshot.state = state;
            m_entries[i].snapshot.search = rings;
        }
    }

    void run(const cv::Mat *greys)
    {
        EnginePool::instance().parallelFor(static_cast<int>(m_groups.size()), [&](int i) {
            FrameGroup &group = *m_groups[static_cast<size_t>(i)];
            group.prepare(greys[i], m_request.checkSize);
            // Rejected by the preparation: measured as the plain comparison measures it.
            m_measures[static_cast<size_t>(i)].measured = group.course == FrameGroup::Course::Rejected;
        });
        try {
            if (m_coarseToFine)
                ModelPipelines().search(m_entries, m_groups, [this](BatchEntry &entry) { finish(entry); });
            else
                searchExhaustively();
        } catch (const std::exception &) {
            // The plain path measures every picture again and reports what went wrong.
            for (CalibrationBatch::Measure &measure : m_measures)
                measure = CalibrationBatch::Measure();
        }
    }

    CalibrationBatch::Measure measure(size_t i) const { return m_measures[i]; }

private:
    // Both exhaustive searches of every searched picture in one loop, each picture's finish as
    // soon as both are scored.
    void searchExhaustively()
    {
        std::vector<ExhaustiveSearch> searches;
        std::vector<BatchEntry *> owners; // of each search
        for (BatchEntry &entry : m_entries) {
            const FrameGroup &group = *m_groups[entry.group];
            if (!group.searched())
                continue;
            const RingSearchData &rings = *entry.snapshot.search;
            searches.push_back(ExhaustiveSearch{group.frame.outerSearch, &rings.outerLevels.front(),
                                                ComparePart::Outer, AngleSearchResult()});
            searches.push_back(
                ExhaustiveSearch{group.frame.innerSearch, &rings.inner, ComparePart::Inner, AngleSearchResult()});
            owners.insert(owners.end(), 2, &entry);
        }
        std::vector<std::atomic<int>> pending(m_entries.size());
        for (std::atomic<int> &count : pending)
            count = 2;
        ::searchExhaustively(searches, [&](size_t i) {
            BatchEntry &entry = *owners[i];
            if (i % 2 == 0)
                m_wholeCircles[entry.index] = std::move(searches[i].record);
            else
                entry.inner = std::move(searches[i].record);
            if (pending[entry.index].fetch_sub(1) == 1)
                finish(entry);
        });
    }

    // The measure from the found angles on; runs on the pool.
    void finish(const BatchEntry &entry)
    {
        CalibrationBatch::Measure &measure = m_measures[entry.index];
        try {
            const AngleSearchResult &outer = m_coarseToFine ? entry.outer.result() : m_wholeCircles[entry.index];
            measure.detail = entry.snapshot.state.finish(m_groups[entry.group]->frame, outer.bestAngle(),
                                                         entry.inner.bestAngle(), m_request.usePenalty, m_request.refA,
                                                         m_request.refB, nullptr, &entry.snapshot.search->finish);
            const int outerAngles =
                m_coarseToFine ? entry.outer.evaluatedAngles() : static_cast<int>(outer.scores.size());
            measure.detail.evaluatedAngles = outerAngles + static_cast<int>(entry.inner.scores.size());
            measure.measured = true;
        } catch (const std::exception &) {
            measure = CalibrationBatch::Measure();
        }
    }

    const CompareRequest &m_request;
    const bool m_coarseToFine;
    std::vector<std::unique_ptr<FrameGroup>> m_groups;
    std::vector<BatchEntry> m_entries;
    std::vector<AngleSearchResult> m_wholeCircles; // the exhaustive outer searches
    std::vector<CalibrationBatch::Measure> m_measures;
};

} // namespace

CalibrationBatch::CalibrationBatch(const ComparisonState &state, std::shared_ptr<const RingSearchData> rings)
    : m_state(state)
    , m_rings(std::move(rings))
{
}

std::vector<CalibrationBatch::Measure> CalibrationBatch::measureEach(const std::vector<cv::Mat> &greys,
                                                                     const CompareRequest &request) const
{
    std::vector<Measure> measures(greys.size());
    inRounds(greys.size(), [&](size_t first, size_t end) {
        MeasureRound round(m_state, m_rings, request, end - first);
        round.run(greys.data() + first);
        for (size_t k = first; k < end; ++k)
            measures[k] = round.measure(k - first);
    });
    return measures;
}
