#include "histogramtail.h"

#include "inputchecks.h"

#include <opencv2/imgproc.hpp>

namespace TrelmoUtils {

namespace {

constexpr int kGreyLevels = 256;
// The bright walk's first and last bins; 255 and 0 are left out on purpose.
constexpr int kTailWalkTop = 254;
constexpr int kTailWalkBottom = 1;
// The dark walk's last bin; 254 and 255 are left out on purpose.
constexpr int kLowTailWalkTop = 253;

// The walks over one 256-bin histogram: each clears occupied bins one at a
// time until the share of counted pixels left is at most `keep`. The share is
// kept in single precision, as stored models were trained with it.
class TailWalk
{
public:
    TailWalk(const cv::Mat &src, const cv::Mat &mask, cv::Mat &hist, float keep)
        : m_hist(hist), m_keep(keep)
    {
        m_hist = calcHist1D(src, mask, kGreyLevels, 0, kGreyLevels);
        m_total = static_cast<int>(cv::sum(m_hist)[0]);
        m_bins = m_hist.ptr<float>();
    }

    bool occupied(int bin) const { return m_bins[bin] != 0.0f; }

    // Clears an occupied bin; true when the walk is done.
    bool clear(int bin)
    {
        m_remaining = m_remaining - m_bins[bin] / static_cast<float>(m_total);
        m_bins[bin] = 0.0f;
        return m_keep >= m_remaining;
    }

    float count(int bin) const { return m_bins[bin]; }

private:
    cv::Mat &m_hist;
    float m_keep;
    int m_total = 0;
    float m_remaining = 1.0f;
    float *m_bins = nullptr;
};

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
    TailWalk walk(src, mask, hist, keep);
    for (int bin = kTailWalkTop; bin >= kTailWalkBottom; --bin) {
        if (walk.occupied(bin) && walk.clear(bin))
            break;
    }
}

void clipHistLowTail(const cv::Mat &src, const cv::Mat &mask, cv::Mat &hist, float keep)
{
    TailWalk walk(src, mask, hist, keep);
    for (int bin = 0; bin <= kLowTailWalkTop; ++bin) {
        if (walk.occupied(bin) && walk.clear(bin))
            break;
    }
}

void clipHistBothTails(const cv::Mat &src, const cv::Mat &mask, cv::Mat &hist, float keep)
{
    TailWalk walk(src, mask, hist, keep);
    int low = 0;
    int high = kTailWalkTop;
    while (low < high) {
        if (!walk.occupied(low)) {
            ++low;
        } else if (!walk.occupied(high)) {
            --high;
        } else if (walk.count(high) <= walk.count(low)) {
            if (walk.clear(high--))
                break;
        } else if (walk.clear(low++)) {
            break;
        }
    }
}

void clipDarkTail(const cv::Mat &src, cv::Mat &dst, float keep)
{
    if (!checks::isGrey8(src)) {
        dst = cv::Mat();
        return;
    }
    cv::Mat hist;
    clipHistLowTail(src, cv::Mat(), hist, keep);
    const float *bins = hist.ptr<float>();
    int firstOccupied = 0;
    while (firstOccupied < hist.rows && bins[firstOccupied] == 0.0f)
        ++firstOccupied;
    dst = src >= firstOccupied;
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
