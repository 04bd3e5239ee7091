/*
 * Scores a batch one pyramid level at a time, from the coarsest down to full size. For each level
 * the requests of all entries are gathered in one TurnPlan, run together, and then used to advance
 * each entry's range, which the next level's requests start from. At level 0 the advance and the
 * finish callback are handed to the plan as a consumer instead.
 */
#include "levelbylevelsearch.h"

#include "turnplan.h"

namespace {

void scoreLevel(int level, std::vector<BatchEntry> &entries, const std::vector<std::unique_ptr<FrameGroup>> &groups,
                const std::function<void(BatchEntry &)> &finish)
{
    // The plan is given the addresses of scores inside the entries, so neither the entries nor
    // their score lists may be resized until run() has returned.
    TurnPlan plan;
    // Indexed by group; -1 stays for groups that are not searched, whose entries are skipped below
    // before the value is used.
    std::vector<int> outerPictures(groups.size(), -1);
    std::vector<int> innerPictures(groups.size(), -1);
    for (size_t g = 0; g < groups.size(); ++g) {
        const FrameGroup &group = *groups[g];
        if (!group.searched())
            continue;
        outerPictures[g] = plan.addPicture(group.pyramid.levelAt(level),
                                           group.rings->outerLevels[static_cast<size_t>(level)].layout);
        // The hub centre's exhaustive search shares the coarsest level's loop.
        if (level == BatchEntry::kCoarsestLevel)
            innerPictures[g] = plan.addPicture(group.frame.innerSearch, group.rings->inner.layout);
    }
    for (BatchEntry &entry : entries) {
        const FrameGroup &group = *groups[entry.group];
        // Entries of such a group get no scores and no consumer, so finish is not called for them
        // here.
        if (!group.searched())
            continue;
        const cv::Mat &base = entry.outerRing().base;
        // Refined ranges read only each row's first minimum; whole circles read every score.
        const bool bounded = !entry.outer.searchesWholeCircle();
        // The references captured stay valid because the plan runs before this function returns.
        // At the other levels -1 means no consumer, and the loop after the run advances the
        // entries.
        const int consumer = level == 0 ? plan.addConsumer([&entry, &finish] {
            entry.advanceOuter();
            finish(entry);
        })
                                        : -1;
        entry.beginOuterLevel(group.pyramid.levelAt(level));
        for (AngleSearchResult &record : entry.levelRecords) {
            // The bound is given the middle of the row's angles: the end is exclusive, so a row
            // from 10 to 15 covers 10 to 14 and its middle is (10 + 15 - 1) / 2 = 12.
            TurnPlan::RowBound *row =
                bounded ? plan.newRowBound((record.startAngle + record.endAngle - 1.0) / 2.0) : nullptr;
            for (size_t k = 0; k < record.scores.size(); ++k) {
                const double angle = record.angleAt(static_cast<int>(k));
                if (row)
                    plan.requestBoundedScore(outerPictures[entry.group], angle, base, &record.scores[k], row,
                                             consumer);
                else
                    plan.requestScore(outerPictures[entry.group], angle, base, &record.scores[k], consumer);
            }
        }
        if (level == BatchEntry::kCoarsestLevel) {
            // Must come before the loop, which takes its count, angles and score addresses from
            // entry.inner. These requests carry neither bound nor consumer.
            entry.beginInner(group.frame.innerSearch);
            for (size_t k = 0; k < entry.inner.scores.size(); ++k)
                plan.requestScore(innerPictures[entry.group], entry.inner.angleAt(static_cast<int>(k)),
                                  entry.snapshot.search->inner.base, &entry.inner.scores[k]);
        }
    }
    plan.run();
    // The consumers have already advanced the entries at full size; going on would advance them
    // twice.
    if (level == 0)
        return;
    for (BatchEntry &entry : entries) {
        if (groups[entry.group]->searched())
            entry.advanceOuter();
    }
}

} // namespace

void LevelByLevelSearch::search(std::vector<BatchEntry> &entries,
                                const std::vector<std::unique_ptr<FrameGroup>> &groups,
                                const std::function<void(BatchEntry &)> &finish)
{
    for (int level = BatchEntry::kCoarsestLevel; level >= 0; --level)
        scoreLevel(level, entries, groups, finish);
}
