#include "linemeans.h"

namespace TrelmoUtils {

namespace {

constexpr int kMostChannels = 4;

template <typename Element>
void storeMean(const cv::Scalar &sum, double count, uchar *cell, int channels)
{
    Element *element = reinterpret_cast<Element *>(cell);
    for (int c = 0; c < channels; ++c)
        element[c] = static_cast<Element>(sum[c] / count);
}

bool isServed(const cv::Mat &src)
{
    const int depth = src.depth();
    const bool depthServed
        = depth == CV_8U || depth == CV_16S || depth == CV_32S || depth == CV_32F || depth == CV_64F;
    return !src.empty() && depthServed && src.channels() <= kMostChannels;
}

// One mean per line; `line(i)` is the i-th row or column.
template <typename Line>
cv::Mat lineMeans(const cv::Mat &src, int lines, bool asColumn, double count, Line line)
{
    cv::Mat means = asColumn ? cv::Mat(lines, 1, src.type()) : cv::Mat(1, lines, src.type());
    const int channels = src.channels();
    for (int i = 0; i < lines; ++i) {
        const cv::Scalar sum = cv::sum(line(i));
        uchar *cell = asColumn ? means.ptr(i) : means.ptr(0) + static_cast<size_t>(i) * means.elemSize();
        switch (src.depth()) {
        case CV_8U:
            storeMean<uchar>(sum, count, cell, channels);
            break;
        case CV_16S:
            storeMean<short>(sum, count, cell, channels);
            break;
        case CV_32S:
            storeMean<int>(sum, count, cell, channels);
            break;
        case CV_32F:
            storeMean<float>(sum, count, cell, channels);
            break;
        default:
            storeMean<double>(sum, count, cell, channels);
            break;
        }
    }
    return means;
}

} // namespace

cv::Mat rowMean(const cv::Mat &src)
{
    if (!isServed(src))
        return cv::Mat();
    return lineMeans(src, src.rows, true, src.cols, [&src](int i) { return src.row(i); });
}

cv::Mat columnMean(const cv::Mat &src)
{
    if (!isServed(src))
        return cv::Mat();
    return lineMeans(src, src.cols, false, src.rows, [&src](int i) { return src.col(i); });
}

} // namespace TrelmoUtils
