#include "calibrationbatch.h"

#include "anglesearchresult.h"
#include "coarsetofinesearch.h"
#include "compareconstants.h"
#include "comparisonstate.h"
#include "enginepool.h"
#include "multiscaleimage.h"
#include "ringsearchdata.h"
#include "turnplan.h"

#include <algorithm>
#include <exception>

namespace {

using namespace CompareConstants;

constexpr int kCoarsestLevel = kSearchLevels - 1;
// Pictures whose prepared frames, pyramids and turns are held at once.
constexpr size_t kPicturesPerRound = 32;

// body(first, end) for consecutive index ranges of at most kPicturesPerRound.
template <typename Body>
void inRounds(size_t count, Body body)
{
    for (size_t first = 0; first < count; first += kPicturesPerRound)
        body(first, std::min(count, first + kPicturesPerRound));
}

bool fitsRing(const cv::Mat &picture, const RingBase &ring)
{
    return ring.layout && picture.type() == CV_32FC1 && picture.size() == ring.layout->size();
}

// Asks the plan for every angle's score of `record` (begun for an interval of the picture
// numbered `picture` in the plan) against the ring's base.
void requestEveryScore(TurnPlan &plan, int picture, AngleSearchResult &record, const RingBase &ring, int consumer)
{
    for (size_t k = 0; k < record.scores.size(); ++k)
        plan.requestScore(picture, record.angleAt(static_cast<int>(k)), ring.base, &record.scores[k], consumer);
}

// One picture of a measure round and its searches.
struct PictureSearch
{
    enum class Course {
        Searched, // the searches and the finish run in the round
        Done, // the preparation rejected the picture: measured as DBL_MAX
        Plain, // a level does not fit its ring, or an error: the plain path measures it
    };

    PreparedFrame frame;
    MultiScaleImage pyramid;
    CoarseToFineSearch outer{kCoarsestLevel, 0.0f, kFullTurnDegrees};
    AngleSearchResult wholeCircle; // the exhaustive outer search, when there is no pyramid
    AngleSearchResult inner;
    std::vector<AngleSearchResult> levelRecords; // the intervals of the level being scored
    Course course = Course::Plain;
    CalibrationBatch::Measure measure;
};

// The pictures of one round of measureEach.
class MeasureRound
{
public:
    MeasureRound(const ComparisonState &state, const RingSearchData &rings, const CompareRequest &request,
                 size_t count)
        : m_state(state)
        , m_rings(rings)
        , m_request(request)
        , m_coarseToFine(request.levels >= 2)
        , m_searches(count)
    {
    }

    void run(const cv::Mat *greys)
    {
        EnginePool::instance().parallelFor(static_cast<int>(m_searches.size()),
                                           [&](int i) { prepare(m_searches[static_cast<size_t>(i)], greys[i]); });
        if (m_coarseToFine) {
            for (int level = kCoarsestLevel; level >= 0; --level)
                scoreLevel(level);
        } else {
            scoreExhaustively();
        }
    }

    CalibrationBatch::Measure measure(size_t i) const
    {
        const PictureSearch &search = m_searches[i];
        return search.course == PictureSearch::Course::Plain ? CalibrationBatch::Measure() : search.measure;
    }

private:
    void prepare(PictureSearch &search, const cv::Mat &grey) const
    {
        try {
            search.frame = m_state.prepare(grey, m_request.checkSize);
            if (!search.frame.usable()) {
                search.measure.measured = true;
                search.course = PictureSearch::Course::Done;
                return;
            }
            bool fits = fitsRing(search.frame.innerSearch, m_rings.inner) && !m_rings.outerLevels.empty();
            if (m_coarseToFine) {
                search.pyramid.setImage(search.frame.outerSearch);
                search.pyramid.setLevelCount(kSearchLevels);
                search.pyramid.build();
                fits = fits && m_rings.outerLevels.size() == static_cast<size_t>(kSearchLevels);
                for (int level = 0; fits && level < kSearchLevels; ++level)
                    fits = fitsRing(search.pyramid.levelAt(level), m_rings.outerLevels[static_cast<size_t>(level)]);
            } else {
                fits = fits && fitsRing(search.frame.outerSearch, m_rings.outerLevels.front());
            }
            search.course = fits ? PictureSearch::Course::Searched : PictureSearch::Course::Plain;
        } catch (const std::exception &) {
            search.course = PictureSearch::Course::Plain;
        }
    }

    // The level's turns of every searched picture; at level 0 each picture's finish runs on
    // the pool as soon as its own turns are scored.
    void scoreLevel(int level)
    {
        TurnPlan plan;
        for (PictureSearch &search : m_searches) {
            if (search.course != PictureSearch::Course::Searched)
                continue;
            const RingBase &ring = m_rings.outerLevels[static_cast<size_t>(level)];
            const cv::Mat picture = search.pyramid.levelAt(level);
            const int number = plan.addPicture(picture, ring.layout);
            const int consumer = level == 0 ? plan.addConsumer([this, &search] { finish(search, true); }) : -1;
            // Refined ranges read only each row's first minimum; whole circles read every score.
            const bool bounded = !search.outer.searchesWholeCircle();
            const std::vector<AngleInterval> intervals = search.outer.intervals();
            search.levelRecords.assign(intervals.size(), AngleSearchResult());
            for (size_t i = 0; i < intervals.size(); ++i) {
                AngleSearchResult &record = search.levelRecords[i];
                record.beginInterval(picture, kPyramidStepDegrees, intervals[i].start, intervals[i].end,
                                     ComparePart::Outer, ring.layout->size());
                if (!bounded) {
                    requestEveryScore(plan, number, record, ring, consumer);
                    continue;
                }
                TurnPlan::RowBound *row = plan.newRowBound((intervals[i].start + intervals[i].end - 1.0) / 2.0);
                for (size_t k = 0; k < record.scores.size(); ++k)
                    plan.requestBoundedScore(number, record.angleAt(static_cast<int>(k)), ring.base,
                                             &record.scores[k], row, consumer);
            }
            // The hub centre's exhaustive search shares the coarsest level's loop.
            if (level == kCoarsestLevel)
                requestInner(plan, search, -1);
        }
        plan.run();
        if (level == 0)
            return;
        for (PictureSearch &search : m_searches) {
            if (search.course != PictureSearch::Course::Searched)
                continue;
            try {
                advance(search);
            } catch (const std::exception &) {
                search.course = PictureSearch::Course::Plain;
            }
        }
    }

    // Both exhaustive searches of every searched picture in one loop, each picture's finish as
    // soon as its turns are scored.
    void scoreExhaustively()
    {
        TurnPlan plan;
        for (PictureSearch &search : m_searches) {
            if (search.course != PictureSearch::Course::Searched)
                continue;
            const RingBase &ring = m_rings.outerLevels.front();
            const int number = plan.addPicture(search.frame.outerSearch, ring.layout);
            const int consumer = plan.addConsumer([this, &search] { finish(search, false); });
            search.wholeCircle.beginInterval(search.frame.outerSearch, kPyramidStepDegrees, 0.0f, kFullTurnDegrees,
                                             ComparePart::Outer, ring.layout->size());
            requestEveryScore(plan, number, search.wholeCircle, ring, consumer);
            requestInner(plan, search, consumer);
        }
        plan.run();
    }

    void requestInner(TurnPlan &plan, PictureSearch &search, int consumer) const
    {
        const RingBase &ring = m_rings.inner;
        const int number = plan.addPicture(search.frame.innerSearch, ring.layout);
        search.inner.beginInterval(search.frame.innerSearch, kPyramidStepDegrees, 0.0f, kFullTurnDegrees,
                                   ComparePart::Inner, ring.layout->size());
        requestEveryScore(plan, number, search.inner, ring, consumer);
    }

    // Hands the picture's scored level to its search, which moves to the next level.
    static void advance(PictureSearch &search)
    {
        auto next = search.levelRecords.begin();
        search.outer.scoreLevel([&](float start, float end, AngleSearchResult &record) {
            CV_Assert(next != search.levelRecords.end() && next->startAngle == start && next->endAngle == end);
            record = std::move(*next++);
        });
        search.levelRecords.clear();
    }

    // The measure from the found angles on; runs on the pool.
    void finish(PictureSearch &search, bool lastLevelPending) const
    {
        try {
            if (lastLevelPending)
                advance(search);
            const AngleSearchResult &outer = m_coarseToFine ? search.outer.result() : search.wholeCircle;
            CompareDetail detail = m_state.finish(search.frame, outer.bestAngle(), search.inner.bestAngle(),
                                                  m_request.usePenalty, m_request.refA, m_request.refB, nullptr);
            const int outerAngles =
                m_coarseToFine ? search.outer.evaluatedAngles() : static_cast<int>(search.wholeCircle.scores.size());
            detail.evaluatedAngles = outerAngles + static_cast<int>(search.inner.scores.size());
            search.measure.detail = detail;
            search.measure.measured = true;
        } catch (const std::exception &) {
            search.course = PictureSearch::Course::Plain;
        }
    }

    const ComparisonState &m_state;
    const RingSearchData &m_rings;
    const CompareRequest &m_request;
    const bool m_coarseToFine;
    std::vector<PictureSearch> m_searches;
};

} // namespace

CalibrationBatch::CalibrationBatch(const ComparisonState &state, const RingSearchData &rings)
    : m_state(state)
    , m_rings(rings)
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

std::vector<bool> CalibrationBatch::turnEach(const std::vector<cv::Mat> &pictures,
                                             const std::function<void(size_t, double)> &whenTurned) const
{
    std::vector<bool> turned(pictures.size(), false);
    if (m_rings.outerLevels.empty())
        return turned;
    const RingBase &ring = m_rings.outerLevels.front();
    inRounds(pictures.size(), [&](size_t first, size_t end) {
        std::vector<AngleSearchResult> records(end - first);
        TurnPlan plan;
        for (size_t k = first; k < end; ++k) {
            if (!fitsRing(pictures[k], ring))
                continue;
            turned[k] = true;
            AngleSearchResult &record = records[k - first];
            const int number = plan.addPicture(pictures[k], ring.layout);
            const int consumer = plan.addConsumer([&whenTurned, &record, k] { whenTurned(k, record.bestAngle()); });
            record.beginInterval(pictures[k], kPyramidStepDegrees, 0.0f, kFullTurnDegrees, ComparePart::Outer,
                                 ring.layout->size());
            requestEveryScore(plan, number, record, ring, consumer);
        }
        plan.run();
    });
    return turned;
}
