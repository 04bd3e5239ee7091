/*
 * Readies a group's shared picture for the search and carries the angle records between an entry
 * and its coarse-to-fine outer search. For each outer level beginOuterLevel lays out the records,
 * the batch search scores them, and advanceOuter hands them back before the next level begins. The
 * inner search has a single record and no levels.
 */
#include "batchentry.h"

#include "hxenginelog.h"

void FrameGroup::prepare(const cv::Mat &grey, bool checkSize)
{
    using CompareConstants::kSearchLevels;
    // Only the preparation turns an OpenCV error into a rejection; one raised while building the
    // pyramid passes to the caller.
    try {
        frame = state->prepare(grey, checkSize);
    } catch (const cv::Exception &e) {
        qCWarning(hxEngineLog) << "compare: rejected after an OpenCV error:" << e.what();
        course = Course::Rejected;
        return;
    }
    if (!frame.usable()) {
        course = Course::Rejected;
        return;
    }
    pyramid.setImage(frame.outerSearch);
    pyramid.setLevelCount(kSearchLevels);
    pyramid.build();
    // The level count is tested first because the loop indexes outerLevels up to kSearchLevels -
    // 1.
    bool fits = rings->outerLevels.size() == static_cast<size_t>(kSearchLevels)
                && frame.innerSearch.size() == rings->inner.layout->size();
    for (int level = 0; fits && level < kSearchLevels; ++level) {
        const cv::Mat picture = pyramid.levelAt(level);
        fits = picture.type() == CV_32FC1
               && picture.size() == rings->outerLevels[static_cast<size_t>(level)].layout->size();
    }
    course = fits ? Course::Searched : Course::Plain;
}

void BatchEntry::beginOuterLevel(const cv::Mat &picture)
{
    const std::vector<AngleInterval> intervals = outer.intervals();
    const cv::Size baseSize = outerRing().layout->size();
    levelRecords.assign(intervals.size(), AngleSearchResult());
    for (size_t i = 0; i < intervals.size(); ++i)
        levelRecords[i].beginInterval(picture, CompareConstants::kPyramidStepDegrees, intervals[i].start,
                                      intervals[i].end, ComparePart::Outer, baseSize);
}

void BatchEntry::beginInner(const cv::Mat &picture)
{
    inner.beginInterval(picture, CompareConstants::kPyramidStepDegrees, 0.0f, CompareConstants::kFullTurnDegrees,
                        ComparePart::Inner, snapshot.search->inner.layout->size());
}

void BatchEntry::advanceOuter()
{
    auto next = levelRecords.begin();
    outer.scoreLevel([&](float start, float end, AngleSearchResult &record) {
        // scoreLevel must ask for the intervals in the order beginOuterLevel laid them out; the
        // exact match keeps a record from landing in another interval.
        CV_Assert(next != levelRecords.end() && next->startAngle == start && next->endAngle == end);
        record = std::move(*next++);
    });
    levelRecords.clear();
}
