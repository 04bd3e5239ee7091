/*
 * Derives mean and deviation from grey-value counts and equalises pictures through a lookup table.
 * clippedHistStats picks a tail-clipping function by mode and feeds the resulting histogram to
 * histMeanStd. Pictures and masks are checked before any pixel is read; input that does not fit
 * ends in zeros or an empty picture.
 */
#include "histogramstatistics.h"

#include "checkednumbers.h"
#include "histogramtail.h"
#include "inputchecks.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr int kGreyLevels = 256;
constexpr double kTopGrey = 255.0;

} // namespace

void histMeanStd(const cv::Mat &hist, double *mean, double *stddev)
{
    double m = 0.0;
    double s = 0.0;
    if (!hist.empty() && hist.type() == CV_32FC1) {
        const float *counts = hist.ptr<float>(0);
        int n = 0;
        double valueSum = 0.0;
        for (int i = 0; i < hist.cols; ++i) {
            if (counts[i] == 0.0f)
                continue;
            n = checked::truncatedInt(n + static_cast<double>(counts[i]));
            valueSum += i * static_cast<double>(counts[i]);
        }
        // A single pixel is its own mean, and the n - 1 below would divide by zero.
        if (n == 1) {
            m = valueSum;
        } else if (n > 1) {
            m = valueSum / n;
            // The second pass needs the finished mean. Two pixels of value 10 and two of 20 give n
            // = 4, mean 15, squares 100 and a deviation of sqrt(100 / 3), about 5.77.
            double squares = 0.0;
            for (int i = 0; i < hist.cols; ++i)
                squares += (i - m) * (i - m) * counts[i];
            s = std::sqrt(squares / (n - 1));
        }
    }
    if (mean)
        *mean = m;
    if (stddev)
        *stddev = s;
}

void clippedHistStats(const cv::Mat &src, const cv::Mat &mask, double &mean, double *stddev, float keep, int mode)
{
    if (!checks::isGrey8(src) || !checks::fitsAsMask(mask, src)) {
        // The empty histogram makes histMeanStd write 0 to both outputs, with its handling of a
        // null stddev.
        histMeanStd(cv::Mat(), &mean, stddev);
        return;
    }
    cv::Mat hist;
    if (mode == kClipBrightTailMode)
        clipHistTail(src, mask, hist, keep);
    else if (mode == kClipDarkTailMode)
        clipHistLowTail(src, mask, hist, keep);
    else
        clipHistBothTails(src, mask, hist, keep);
    // histMeanStd reads just the first row, so the histogram is laid out as one row of all its
    // bins.
    histMeanStd(hist.reshape(1, 1), &mean, stddev);
}

void equalizeHistMasked(const cv::Mat &src, cv::Mat &dst, const cv::Mat &mask)
{
    if (!checks::isGrey8(src) || !checks::fitsAsMask(mask, src)) {
        dst = cv::Mat();
        return;
    }
    if (mask.empty()) {
        cv::equalizeHist(src, dst);
        return;
    }
    const int inside = cv::countNonZero(mask);
    // Returning here also keeps the division by inside below from meeting zero.
    if (inside == 0) {
        dst = cv::Mat::zeros(src.size(), src.type());
        return;
    }
    const cv::Mat hist = calcHist1D(src, mask, kGreyLevels, 0, kGreyLevels);
    const float *counts = hist.ptr<float>();
    const double perPixel = kTopGrey / inside;
    uchar lookup[kGreyLevels];
    // Scaled counts and their running sum stay in single precision, as the
    // float histogram holds them.
    float cdf = 0.0f;
    // Four masked pixels of values 10, 10, 20 and 30 make perPixel 63.75: the table holds 0 below
    // 10, 127 from 10, 191 from 20 and 255 from 30. An unmasked pixel of value 25 thus becomes
    // 191.
    for (int i = 0; i < kGreyLevels; ++i) {
        cdf += static_cast<float>(counts[i] * perPixel);
        lookup[i] = checked::truncatedByte(cdf);
    }
    // The table is complete before the first pixel is written, and each pixel is read before it is
    // replaced, so dst may be src itself.
    dst.create(src.size(), src.type());
    for (int y = 0; y < src.rows; ++y) {
        const uchar *srcRow = src.ptr<uchar>(y);
        uchar *dstRow = dst.ptr<uchar>(y);
        for (int x = 0; x < src.cols; ++x)
            dstRow[x] = lookup[srcRow[x]];
    }
}

} // namespace TrelmoUtils
