/*
 * Straightens a picture by finding one reference column per row and shifting the rows until these
 * columns line up. The functions share a pattern: check the picture, find the column by edge
 * tracking, centroid or Otsu span, compute target minus column, and pass the list to shiftRows.
 * Tracking runs on views of the left and right halves, so columns from the right half need half
 * the width added. The picture is changed only in the final shiftRows call, after the measurements
 * are complete. drawRowPath stands apart and paints a path into a picture.
 */
#include "rowalignment.h"

#include "checkednumbers.h"
#include "edgetracking.h"
#include "inputchecks.h"
#include "rowshift.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace TrelmoUtils {

namespace {

// The single edges that the midpoint and pair alignments start from.
constexpr int kEdgeKernelSize = 12;
constexpr int kEdgeSmoothSize = 32;
constexpr float kEdgeSmoothnessExponent = 3.0f;
constexpr int kEdgeDarkThreshold = 40;
constexpr int kDarkMarkedEdgeMode = 4;
constexpr double kOtsuMaximum = 255.0;

struct HalfEdges
{
    std::vector<int> left;  // columns in the left half
    std::vector<int> right; // columns in the right half, from its first column
};

// For an odd width the right half gets the extra column: 7 columns split into 0 to 2 and 3 to 6.
// The scores are overwritten or dropped, and callers must check the path lengths before indexing.
HalfEdges trackHalfEdges(const cv::Mat &image)
{
    const int half = image.cols / 2;
    HalfEdges edges;
    std::vector<float> scores;
    trackEdge(image.colRange(0, half), edges.left, scores, kEdgeKernelSize, kEdgeSmoothSize,
              kEdgeSmoothnessExponent, kEdgeDarkThreshold, kDarkMarkedEdgeMode);
    trackEdge(image.colRange(half, image.cols), edges.right, scores, kEdgeKernelSize, kEdgeSmoothSize,
              kEdgeSmoothnessExponent, kEdgeDarkThreshold, kDarkMarkedEdgeMode);
    return edges;
}

// Functions that track both halves ask for two columns, because with one column the left half
// would be empty.
bool isAlignable(const cv::Mat &image, int minimumColumns)
{
    return checks::isGrey8(image) && image.cols >= minimumColumns;
}

} // namespace

void alignRowsToSingleEdge(cv::Mat &image, std::vector<int> &shifts, int kernelSize, int smoothSize,
                           float smoothnessExponent, int darkThreshold)
{
    if (!isAlignable(image, 1))
        return;
    const int half = image.cols / 2;
    std::vector<int> path;
    std::vector<float> scores;
    trackEdge(image.colRange(half, image.cols), path, scores, kernelSize, smoothSize, smoothnessExponent,
              darkThreshold, kDarkMarkedEdgeMode);
    // A path that does not cover the rows one to one cannot be turned into shifts, so the picture
    // and `shifts` are left untouched.
    if (path.size() != static_cast<size_t>(image.rows))
        return;
    // With 100 columns and path value 30 the edge is at column 80, and the shift of 19 takes it to
    // column 99.
    std::vector<int> rowShifts;
    // The edge sits at column half + path[i]; this brings it to the last one.
    for (const int column : path)
        rowShifts.push_back(image.cols - column - half - 1);
    shiftRows(image, rowShifts);
    // Appends, while the other functions overwrite the list; a reused vector keeps its earlier
    // entries in front.
    shifts.insert(shifts.end(), rowShifts.begin(), rowShifts.end());
}

void alignRowsToEdgeMidpoint(cv::Mat &image)
{
    if (!isAlignable(image, 2))
        return;
    const HalfEdges edges = trackHalfEdges(image);
    if (edges.left.size() != static_cast<size_t>(image.rows) || edges.right.size() != edges.left.size())
        return;
    const int half = image.cols / 2;
    std::vector<int> rowShifts;
    // `half` is added once because only the right column is counted from the middle. With 100
    // columns, edges 10 and 20 give (10 + 20 + 50) / 2 = 40. A later row with 14 and 22 has
    // midpoint 43 and is shifted by -3; the first row gets 0.
    const int target = (edges.left[0] + edges.right[0] + half) / 2;
    for (size_t i = 0; i < edges.left.size(); ++i)
        rowShifts.push_back(target - (edges.left[i] + edges.right[i] + half) / 2);
    shiftRows(image, rowShifts);
}

void alignRowsToEdge(cv::Mat &image, int targetColumn, std::vector<int> &shifts)
{
    if (!isAlignable(image, 2))
        return;
    const HalfEdges edges = trackHalfEdges(image);
    const int n = static_cast<int>(edges.left.size());
    // Both lists must cover the rows, since n is the divisor of the two means below.
    if (n != image.rows || edges.right.size() != edges.left.size())
        return;
    const int half = image.cols / 2;
    const float meanLeft = static_cast<float>(listSum(edges.left) / n);
    const float meanRight = static_cast<float>(listSum(edges.right) / n);
    // The single edges only supply this distance: mean columns 10 and 20 with half 50 give a width
    // of 60. The pair is then tracked afresh with it, and the single paths are not used again.
    const int width = static_cast<int>(meanRight + static_cast<float>(half) - meanLeft);
    std::vector<int> path;
    std::vector<float> scores;
    trackEdgePair(image.colRange(0, half), image.colRange(half, image.cols), width, path, scores);
    if (path.size() != static_cast<size_t>(image.rows))
        return;
    // Column 0 is a valid target, so only negative values select the first row. path[i] is used as
    // the pair's left edge, half a width before the midpoint: width 60 and path[0] = 12 give
    // target 42, and a row with path 15 is shifted by -3.
    const int target = targetColumn >= 0 ? targetColumn : width / 2 + path[0];
    // Assigned only after tracking has succeeded, so an early return leaves the caller's list as
    // it was.
    shifts.assign(static_cast<size_t>(image.rows), 0);
    for (size_t i = 0; i < path.size(); ++i)
        shifts[i] = target - (width / 2 + path[i]);
    shiftRows(image, shifts);
}

void alignRowsToCentroid(cv::Mat &image, int targetColumn, std::vector<int> &shifts)
{
    if (!isAlignable(image, 1))
        return;
    shifts.assign(static_cast<size_t>(image.rows), 0);
    for (int y = 0; y < image.rows; ++y) {
        const uchar *row = image.ptr<uchar>(y);
        float weight = 0.0f;
        float moment = 0.0f;
        for (int x = 0; x < image.cols; ++x) {
            // Squaring lets bright pixels dominate. Grey values 0, 10, 20 weigh 0, 100, 400 and
            // put the centroid at 900 / 500 = 1.8, where plain values would give about 1.67.
            const float squared = static_cast<float>(row[x]) * static_cast<float>(row[x]);
            weight += squared;
            moment += static_cast<float>(x) * squared;
        }
        // Avoids dividing by 0; the row keeps the 0 set by assign.
        if (weight == 0.0f)
            continue;
        shifts[static_cast<size_t>(y)]
            = checked::flooredInt(static_cast<float>(targetColumn) - moment / weight);
    }
    shiftRows(image, shifts);
}

void alignRowsToOtsuSpan(cv::Mat &image, int targetColumn, std::vector<int> &shifts)
{
    if (!isAlignable(image, 1))
        return;
    shifts.assign(static_cast<size_t>(image.rows), 0);
    for (int y = 0; y < image.rows; ++y) {
        cv::Mat foreground;
        // With THRESH_OTSU the level passed as 0.0 is ignored and computed from the data.
        // Thresholding row by row gives each row its own level, so brightness may differ between
        // rows.
        cv::threshold(image.row(y), foreground, 0.0, kOtsuMaximum, cv::THRESH_BINARY | cv::THRESH_OTSU);
        const uchar *marks = foreground.ptr<uchar>();
        int first = -1;
        int last = -1;
        for (int x = 0; x < foreground.cols; ++x) {
            if (marks[x] == 0)
                continue;
            // Only the outermost marks count, so dark gaps inside the span do not move the middle.
            if (first < 0)
                first = x;
            last = x;
        }
        if (first < 0)
            continue;
        // A span from column 3 to 8 has its middle at 5.5, taken down to 5; for target 10 the
        // shift is 5.
        const float centre = std::floor(static_cast<float>((first + last) / 2.0));
        shifts[static_cast<size_t>(y)] = targetColumn - static_cast<int>(centre);
    }
    shiftRows(image, shifts);
}

void drawRowPath(const std::vector<int> &path, cv::Mat &image, int colOffset, int rowOffset, int value,
                 int lineWidth)
{
    if (image.empty() || image.depth() != CV_8U)
        return;
    const uchar mark = cv::saturate_cast<uchar>(value);
    // Halving makes the drawn width odd: lineWidth 1 marks one pixel, 2 and 3 mark three, and
    // negative widths are treated as 0.
    const int reach = std::max(lineWidth / 2, 0);
    for (size_t i = 0; i < path.size(); ++i) {
        // The sums are formed in long long so that large offsets cannot overflow int before the
        // bounds checks.
        const long long y = static_cast<long long>(rowOffset) + static_cast<long long>(i);
        const long long x = static_cast<long long>(colOffset) + path[i];
        if (y < 0 || y >= image.rows)
            continue;
        uchar *row = image.ptr<uchar>(static_cast<int>(y));
        for (long long c = x - reach; c <= x + reach; ++c) {
            if (c < 0 || c >= image.cols)
                continue;
            for (int k = 0; k < image.channels(); ++k)
                row[c * image.channels() + k] = mark;
        }
    }
}

} // namespace TrelmoUtils
