/*
 * Compares one frame with many models by sharing the preparation and the search among those that
 * allow it. admit splits the list into batch entries and indices for the plain path; formGroups
 * and prepareGroups then give entries with like preparation one frame, and the BatchSearch calls
 * finish per searched entry. adoptResults keeps a result only if the model accepts it, and
 * whatever is left runs in comparePlainly. Details are stored by list index, so they come out in
 * list order whichever path filled them.
 */
#include "batchedcomparison.h"

#include "batchentry.h"
#include "comparepictures.h"
#include "hxenginelog.h"
#include "icomparemodel.h"
#include "imagecomparemodel.h"
#include "modelpipelines.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <typeinfo>
#include <unordered_set>

namespace {

using namespace CompareConstants;

// Serves one run: the containers start empty and are filled step by step. Groups point into the
// snapshots of m_entries, so that vector must not grow or move once formGroups has begun.
class BatchedComparison
{
public:
    BatchedComparison(const cv::Mat &frame, const CompareRequest &request, size_t modelCount, BatchSearch &search)
        : m_frame(frame)
        , m_request(request)
        , m_search(search)
        , m_details(modelCount)
    {
    }

    std::vector<CompareDetail> run(const std::vector<ICompareModel *> &models);

private:
    void admit(const std::vector<ICompareModel *> &models);
    void formGroups();
    void prepareGroups();
    // The comparison from the found angles to the thresholded distance.
    void finish(const BatchEntry &entry);
    void adoptResults();
    void comparePlainly(const std::vector<ICompareModel *> &models);

    const cv::Mat &m_frame;
    const CompareRequest m_request;
    BatchSearch &m_search;
    cv::Mat m_grey;
    // Sized up front and never resized, so finish calls on different threads write separate slots
    // without a lock.
    std::vector<CompareDetail> m_details;
    std::vector<BatchEntry> m_entries;
    std::vector<std::unique_ptr<FrameGroup>> m_groups;
    std::vector<size_t> m_plain; // list indices compared plainly after the batch
};

std::vector<CompareDetail> BatchedComparison::run(const std::vector<ICompareModel *> &models)
{
    admit(models);
    if (!m_entries.empty()) {
        bool batched = false;
        try {
            if (ComparePictures::greyPicture(m_frame, m_grey)) {
                formGroups();
                prepareGroups();
                m_search.search(m_entries, m_groups, [this](BatchEntry &entry) { finish(entry); });
                batched = true;
            }
        } catch (const std::exception &e) {
            qCWarning(hxEngineLog) << "recognition: the batch failed; its models are compared one by one:"
                                   << e.what();
        }
        if (batched) {
            adoptResults();
        } else {
            // Either there was no grey picture or the batch threw; details already finished are
            // overwritten by the plain comparison.
            for (const BatchEntry &entry : m_entries)
                m_plain.push_back(entry.index);
        }
    }
    comparePlainly(models);
    return m_details;
}

void BatchedComparison::admit(const std::vector<ICompareModel *> &models)
{
    std::unordered_set<const ICompareModel *> seen;
    for (size_t i = 0; i < models.size(); ++i) {
        ICompareModel *model = models[i];
        // The slot keeps its default detail, and the index never reaches m_plain, whose loop
        // dereferences the model.
        if (!model)
            continue;
        // A subclass may compare otherwise; a second entry of one model meets what the first left in its cache.
        if (!seen.insert(model).second || typeid(*model) != typeid(ImageCompareModel)
            || m_request.levels != kSearchLevels) {
            m_plain.push_back(i);
            continue;
        }
        BatchEntry entry;
        entry.index = i;
        entry.model = static_cast<ImageCompareModel *>(model);
        if (entry.model->takeSnapshot(m_frame, entry.snapshot) != ImageCompareModel::SnapshotStatus::Taken) {
            m_plain.push_back(i);
            continue;
        }
        m_entries.push_back(std::move(entry));
    }
}

void BatchedComparison::formGroups()
{
    for (BatchEntry &entry : m_entries) {
        const RingSearchData &rings = *entry.snapshot.search;
        const auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto &g) {
            return g->rings->sharesFramesWith(rings);
        });
        // With no match the iterator is end(), so the index equals the current size, the slot
        // push_back fills: with two groups the new one becomes 2.
        entry.group = static_cast<size_t>(group - m_groups.begin());
        if (group == m_groups.end()) {
            m_groups.push_back(std::make_unique<FrameGroup>());
            m_groups.back()->rings = &rings;
            m_groups.back()->state = &entry.snapshot.state;
        }
    }
}

void BatchedComparison::prepareGroups()
{
    for (const auto &group : m_groups)
        group->prepare(m_grey, m_request.checkSize);
}

void BatchedComparison::finish(const BatchEntry &entry)
{
    const ComparisonState &state = entry.snapshot.state;
    CompareDetail detail;
    // An OpenCV error rejects this model alone; another exception leaves finish, and once the
    // search passes it on, run compares every entry plainly.
    try {
        detail = state.finish(m_groups[entry.group]->frame, entry.outer.result().bestAngle(), entry.inner.bestAngle(),
                              m_request.usePenalty, m_request.refA, m_request.refB, nullptr,
                              &entry.snapshot.search->finish);
        detail.evaluatedAngles = entry.outer.evaluatedAngles() + static_cast<int>(entry.inner.scores.size());
        state.applyThreshold(detail);
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "compare: rejected after an OpenCV error:" << e.what();
        detail = CompareDetail();
    }
    m_details[entry.index] = detail;
}

void BatchedComparison::adoptResults()
{
    for (const BatchEntry &entry : m_entries) {
        // The course is tested first because a Plain group was never searched, so its untouched
        // detail must not reach the model's cache. A Rejected group passes the test: its default
        // detail is the result.
        const bool kept = m_groups[entry.group]->course != FrameGroup::Course::Plain
                          && entry.model->adoptSnapshotResult(m_frame, entry.snapshot, m_details[entry.index].distance);
        if (!kept) {
            m_details[entry.index] = CompareDetail();
            m_plain.push_back(entry.index);
        }
    }
}

void BatchedComparison::comparePlainly(const std::vector<ICompareModel *> &models)
{
    // admit and adoptResults append separately, so indices can be out of order: a repeat at 2
    // queued by admit and its first entry at 0 turned down later give 2, 0. Sorting puts the first
    // entry before its repeat again.
    std::sort(m_plain.begin(), m_plain.end());
    for (size_t i : m_plain) {
        ICompareModel *model = models[i];
        // Caught per model, so one failure does not stop the ones after it.
        try {
            if (typeid(*model) == typeid(ImageCompareModel)) {
                m_details[i] = static_cast<ImageCompareModel *>(model)->compareInDetail(
                    m_frame, nullptr, m_request.levels, m_request.checkSize, m_request.usePenalty, m_request.refA,
                    m_request.refB);
            } else {
                m_details[i] = CompareDetail();
                m_details[i].distance = model->compare(m_frame, nullptr, m_request.levels, m_request.checkSize,
                                                       m_request.usePenalty, m_request.refA, m_request.refB);
            }
        } catch (const std::exception &e) {
            qCWarning(hxEngineLog) << "recognition: a comparison failed; counted as a rejection:" << e.what();
            m_details[i] = CompareDetail();
        }
    }
}

} // namespace

std::vector<CompareDetail> compareWithEach(const cv::Mat &frame, const std::vector<ICompareModel *> &models,
                                           const CompareRequest &request)
{
    ModelPipelines pipelines;
    return compareWithEach(frame, models, request, pipelines);
}

std::vector<CompareDetail> compareWithEach(const cv::Mat &frame, const std::vector<ICompareModel *> &models,
                                           const CompareRequest &request, BatchSearch &search)
{
    return BatchedComparison(frame, request, models.size(), search).run(models);
}
