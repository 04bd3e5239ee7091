#include "batchentry.h"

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
        CV_Assert(next != levelRecords.end() && next->startAngle == start && next->endAngle == end);
        record = std::move(*next++);
    });
    levelRecords.clear();
}
