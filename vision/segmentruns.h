#pragma once

#include "labeledsegment.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// Runs of zero pixels along rows as labelled segments, their mean grey level,
// and their conversion to float end points.
namespace TrelmoUtils {

// Appends one segment per run of zero pixels of each row of the CV_8UC1 image
// that a non-zero pixel closes, from (first zero, y) to (last zero, y),
// visiting the columns margin .. cols - margin - 1 of every row. A run still
// open at the end of that range is not a segment. A negative margin counts as
// 0; another type, or an empty image, appends nothing.
void findZeroRuns(const cv::Mat &image, std::vector<LabeledSegment> &segments, int margin);

// Sets every segment's value to the mean grey level of the CV_8UC1 image
// along the segment's row from start.x to end.x, both included, and its label
// to prefix + " x: " + start.x + " y: " + start.y. A segment whose run leaves
// the image gets the value 0 (its label is still set). Another image type
// leaves the segments unchanged.
void labelSegmentsByMean(const cv::Mat &image, std::string prefix, std::vector<LabeledSegment> &segments);

// out = the segments with float end points, values and labels copied, in
// their order.
void toSegments2f(const std::vector<LabeledSegment> &segments, std::vector<LabeledSegment2f> &out);

} // namespace TrelmoUtils
