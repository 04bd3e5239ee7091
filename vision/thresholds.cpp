/*
 * Turns pictures into masks by comparing pixels with levels computed per block, row or column.
 * blockThreshold leaves each rectangle to thresholdBlock, and its bright and dark variants merely
 * fix the mode. The row functions threshold one row at a time into a clone of the source, while
 * keepBelow keeps grey values instead of marking them.
 */
#include "thresholds.h"

#include "histogramstatistics.h"

#include <opencv2/imgproc.hpp>

namespace TrelmoUtils {

namespace {

constexpr int kBrightMode = 0;
constexpr int kDarkMode = 1;
constexpr double kMarked = 255.0;

// Writes the whole block, zeros included, so a later overlapping block replaces earlier marks.
// With mean 100, deviation 10 and k = 2 the level is 120: mode 0 marks 121 but not 120.
void thresholdBlock(const cv::Mat &src, cv::Mat &result, const cv::Rect &block, float k, int mode, float keep)
{
    const cv::Mat pixels = src(block);
    double mean = 0.0;
    double deviation = 0.0;
    clippedHistStats(pixels, cv::Mat(), mean, &deviation, keep, kClipBothTailsMode);
    const double level = mean + deviation * k;
    cv::Mat marks;
    if (mode == kBrightMode)
        cv::compare(pixels, level, marks, cv::CMP_GT);
    else if (mode == kDarkMode)
        cv::compare(pixels, level, marks, cv::CMP_LT);
    else
        marks = cv::Mat::zeros(block.size(), CV_8UC1);
    // The mask has the block's size and type, so the copy lands in result's own pixels instead of
    // a new buffer.
    marks.copyTo(result(block));
}

} // namespace

cv::Mat blockThreshold(const cv::Mat &src, int bw, int bh, float k, int mode, float keep)
{
    CV_Assert(src.type() == CV_8UC1 && bw >= 1 && bh >= 1);
    cv::Mat result = cv::Mat::zeros(src.size(), CV_8UC1);
    const int blockColumns = src.cols / bw;
    const int blockRows = src.rows / bh;
    for (int i = 0; i < blockRows; ++i) {
        for (int j = 0; j < blockColumns; ++j)
            thresholdBlock(src, result, cv::Rect(bw * j, bh * i, bw, bh), k, mode, keep);
    }
    const cv::Rect picture(0, 0, src.cols, src.rows);
    // One step more than the full rows, to reach the partial row. A 100 × 50 picture with 30 × 20
    // blocks gets right-edge blocks at x = 70 and y = 0, 20 and 40, the last trimmed to 10 rows.
    // Where the height divides evenly the extra block is empty and skipped.
    for (int i = 0; i <= blockRows; ++i) {
        const cv::Rect rightEdge = cv::Rect(src.cols - bw, bh * i, bw, bh) & picture;
        if (!rightEdge.empty())
            thresholdBlock(src, result, rightEdge, k, mode, keep);
    }
    return result;
}

cv::Mat blockThresholdBright(const cv::Mat &src, int bw, int bh, float k, float keep)
{
    return blockThreshold(src, bw, bh, k, kBrightMode, keep);
}

cv::Mat blockThresholdDark(const cv::Mat &src, int bw, int bh, float k, float keep)
{
    return blockThreshold(src, bw, bh, k, kDarkMode, keep);
}

cv::Mat rowAdaptiveThreshold(const cv::Mat &src, int blockSize, int c)
{
    // On a picture of one row the filter's replicated border repeats that
    // row, so each row is thresholded by the means along itself.
    cv::Mat result = src.clone();
    for (int y = 0; y < src.rows; ++y) {
        cv::Mat row;
        cv::adaptiveThreshold(src.row(y), row, kMarked, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, blockSize, c);
        row.copyTo(result.row(y));
    }
    return result;
}

cv::Mat rowMeanThreshold(const cv::Mat &src, float factor)
{
    cv::Mat result = src.clone();
    for (int y = 0; y < src.rows; ++y) {
        const cv::Mat row = src.row(y);
        // The comparison below is strict: the row 10 20 30 with factor 1.5 has level 30 and marks
        // nothing.
        const double level = cv::sum(row)[0] / src.cols * factor;
        cv::Mat marked;
        cv::threshold(row, marked, level, kMarked, cv::THRESH_BINARY);
        marked.copyTo(result.row(y));
    }
    return result;
}

cv::Mat columnWeightThreshold(const cv::Mat &src, const cv::Mat &weights, float factor)
{
    CV_Assert(src.type() == CV_8UC1 && weights.type() == CV_64FC1 && (weights.rows == 1 || weights.cols == 1)
              && weights.isContinuous() && weights.total() >= static_cast<size_t>(src.cols));
    // Continuity lets one index run through a row or a column of weights alike.
    const double *w = weights.ptr<double>();
    cv::Mat result(src.size(), src.type());
    for (int y = 0; y < src.rows; ++y) {
        const uchar *srcRow = src.ptr<uchar>(y);
        uchar *resultRow = result.ptr<uchar>(y);
        for (int x = 0; x < src.cols; ++x)
            resultRow[x] = w[x] * factor <= srcRow[x] ? 255 : 0;
    }
    return result;
}

void keepBelow(const cv::Mat &src, cv::Mat &dst, float limit)
{
    // Assigned to dst only at the end, so src and dst may be the same matrix.
    cv::Mat kept = cv::Mat::zeros(src.size(), src.type());
    src.copyTo(kept, src < limit);
    dst = kept;
}

} // namespace TrelmoUtils
