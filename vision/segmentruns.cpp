/*
 * Finds stretches of zeros in 8-bit rows and passes them on as segments in one vector. The search
 * appends to that vector, the labelling rewrites value and label of its elements in place, and the
 * conversion replaces the content of a second list.
 */
#include "segmentruns.h"

#include <algorithm>
#include <sstream>

namespace TrelmoUtils {

namespace {

constexpr int kNoRun = -1;

} // namespace

void findZeroRuns(const cv::Mat &image, std::vector<LabeledSegment> &segments, int margin)
{
    if (image.empty() || image.type() != CV_8UC1)
        return;
    const int skipped = std::max(margin, 0);
    for (int y = 0; y < image.rows; ++y) {
        const uchar *row = image.ptr<uchar>(y);
        int runStart = kNoRun;
        for (int x = skipped; x < image.cols - skipped; ++x) {
            // Row 5 0 0 7 0 with margin 0 gives one segment, columns 1 to 2; the zero in column 4
            // opens a run that nothing closes.
            if (row[x] == 0 && runStart == kNoRun) {
                runStart = x;
            } else if (row[x] != 0 && runStart != kNoRun) {
                segments.emplace_back(cv::Point(runStart, y), cv::Point(x - 1, y));
                runStart = kNoRun;
            }
        }
    }
}

void labelSegmentsByMean(const cv::Mat &image, std::string prefix, std::vector<LabeledSegment> &segments)
{
    if (image.type() != CV_8UC1)
        return;
    for (LabeledSegment &segment : segments) {
        // The end point belongs to the run, so it is averaged too.
        const cv::Point first = segment.start;
        // Widened to 64 bits first, so distant end points cannot overflow; start 3 and end 5 give
        // 3 pixels.
        const long long width = static_cast<long long>(segment.end.x) - first.x + 1;
        const bool inside = width >= 1 && first.x >= 0 && first.y >= 0 && first.y < image.rows
            && first.x + width <= image.cols;
        // A rejected run gets an empty rectangle that the next line never reads, which also avoids
        // dividing by its width.
        const cv::Rect run(first.x, first.y, inside ? static_cast<int>(width) : 0, 1);
        segment.setValue(inside ? static_cast<float>(cv::sum(image(run))[0] / run.width) : 0.0f);
        std::ostringstream label;
        label << prefix << " x: " << segment.start.x << " y: " << segment.start.y;
        segment.setLabel(label.str());
    }
}

void toSegments2f(const std::vector<LabeledSegment> &segments, std::vector<LabeledSegment2f> &out)
{
    out.clear();
    for (const LabeledSegment &segment : segments) {
        LabeledSegment2f converted(cv::Point2f(segment.start), cv::Point2f(segment.end));
        converted.setValue(segment.getValue());
        converted.setLabel(segment.getLabel());
        out.push_back(std::move(converted));
    }
}

} // namespace TrelmoUtils
