#include "histogramtail.h"

#include <opencv2/imgproc.hpp>

namespace TrelmoUtils {

namespace {

constexpr int kGreyLevels = 256;
// The walk's first and last bins; 255 and 0 are left out on purpose.
constexpr int kTailWalkTop = 254;
constexpr int kTailWalkBottom = 1;

} // namespace

cv::Mat calcHist1D(const cv::Mat &src, const cv::Mat &mask, int bins, int lo, int hi)
{
    const float range[] = {static_cast<float>(lo), static_cast<float>(hi)};
    const float *ranges[] = {range};
    cv::Mat hist;
    cv::calcHist(&src, 1, nullptr, mask, hist, 1, &bins, ranges, true, false);
    return hist;
}

void clipHistTail(const cv::Mat &src, const cv::Mat &mask, cv::Mat &hist, float keep)
{
    hist = calcHist1D(src, mask, kGreyLevels, 0, kGreyLevels);
    const int total = static_cast<int>(cv::sum(hist)[0]);
    float remaining = 1.0f;
    float *bins = hist.ptr<float>();
    for (int bin = kTailWalkTop; bin >= kTailWalkBottom; --bin) {
        const float count = bins[bin];
        if (count == 0.0f)
            continue;
        remaining = remaining - count / static_cast<float>(total);
        bins[bin] = 0.0f;
        if (keep >= remaining)
            break;
    }
}

cv::Mat clipBrightTail(const cv::Mat &src, const cv::Mat &mask, float keep)
{
    CV_Assert(src.type() == CV_8UC1 && mask.type() == CV_8UC1 && mask.size() == src.size());
    cv::Mat hist;
    clipHistTail(src, mask, hist, keep);
    const float *bins = hist.ptr<float>();
    cv::Mat result = mask.clone();
    for (int y = 0; y < src.rows; ++y) {
        const uchar *srcRow = src.ptr<uchar>(y);
        uchar *resultRow = result.ptr<uchar>(y);
        for (int x = 0; x < src.cols; ++x) {
            if (bins[srcRow[x]] == 0.0f)
                resultRow[x] = 0;
        }
    }
    return result;
}

} // namespace TrelmoUtils
