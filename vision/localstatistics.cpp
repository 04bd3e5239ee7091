#include "localstatistics.h"

#include "checkednumbers.h"
#include "histogramstatistics.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr int kPlainMeanMode = 0;
// Both of these shift by the mean left after clipping both tails.
constexpr int kClippedMeanModeA = 1;
constexpr int kClippedMeanModeB = 2;

} // namespace

bool localContrastNormalize(const cv::Mat &src, cv::Mat &dst, int r, double targetMean, double targetStd)
{
    CV_Assert(src.type() == CV_8UC1);
    const int w = 2 * r + 1;
    if (r < 0 || w >= src.cols || w >= src.rows)
        return false;
    cv::Mat result = src.clone();
    cv::Mat sums;
    cv::Mat squareSums;
    cv::integral(src, sums, squareSums, CV_64F, CV_64F);
    const double area = static_cast<double>(w) * w;
    const auto windowSum = [w](const cv::Mat &integral, int top, int left) {
        return integral.at<double>(top + w, left + w) - integral.at<double>(top, left + w)
            - integral.at<double>(top + w, left) + integral.at<double>(top, left);
    };
    for (int y = r; y < src.rows - r; ++y) {
        const uchar *srcRow = src.ptr<uchar>(y);
        uchar *resultRow = result.ptr<uchar>(y);
        for (int x = r; x < src.cols - r; ++x) {
            const double s = windowSum(sums, y - r, x - r);
            const double q = windowSum(squareSums, y - r, x - r);
            const double mean = s / area;
            // Rounding can leave a flat window a hair below zero variance.
            const double variance = std::max(0.0, (q - 2.0 * s * mean + area * mean * mean) / area);
            const double deviation = std::sqrt(variance);
            if (deviation == 0.0) {
                resultRow[x] = checked::truncatedByte(targetMean);
                continue;
            }
            const double scale = targetStd / deviation;
            const double offset = targetMean - scale * mean;
            resultRow[x] = checked::truncatedByte(scale * srcRow[x] + offset);
        }
    }
    dst = result;
    return true;
}

cv::Mat shiftMeanTo(const cv::Mat &src, const cv::Mat &mask, float target, float keep, int mode)
{
    double mean = 0.0;
    if (mode == kPlainMeanMode)
        mean = cv::mean(src, mask)[0];
    else if (mode == kClippedMeanModeA || mode == kClippedMeanModeB)
        clippedHistStats(src, mask, mean, nullptr, keep, kClipBothTailsMode);
    const int shift = checked::truncatedInt(static_cast<double>(target) - mean);
    return src + cv::Scalar::all(shift);
}

cv::Mat rowNormalizeByMax(cv::Mat &src)
{
    for (int y = 0; y < src.rows; ++y) {
        cv::Mat row = src.row(y);
        double largest = 0.0;
        cv::minMaxIdx(row, nullptr, &largest);
        if (largest == 0.0 || std::isnan(largest))
            continue;
        cv::divide(row, cv::Scalar::all(largest), row);
    }
    return src.clone();
}

} // namespace TrelmoUtils
