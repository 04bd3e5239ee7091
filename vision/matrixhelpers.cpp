#include "matrixhelpers.h"

#include "planegeometry.h"

#include <vector>

namespace TrelmoUtils {

namespace {

constexpr int kMeanChannelLimit = 4;

} // namespace

cv::Mat translationMatrix(float dx, float dy)
{
    return (cv::Mat_<float>(2, 3) << 1.0f, 0.0f, dx, 0.0f, 1.0f, dy);
}

void cropBorder(cv::Mat &m, int width)
{
    if (width < 0 || 2 * static_cast<long long>(width) >= m.cols || 2 * static_cast<long long>(width) >= m.rows) {
        m = cv::Mat();
        return;
    }
    m = m(cv::Rect(width, width, m.cols - 2 * width, m.rows - 2 * width));
}

cv::Mat replicateChannel(const cv::Mat &src, int n)
{
    if (src.empty() || src.channels() != 1 || n < 1 || n > CV_CN_MAX)
        return cv::Mat();
    cv::Mat merged;
    cv::merge(std::vector<cv::Mat>(static_cast<size_t>(n), src), merged);
    return merged;
}

cv::Scalar maskedSum(const cv::Mat &src, const cv::Mat &mask)
{
    if (src.empty() || src.type() != CV_8UC3 || mask.type() != CV_8UC1 || mask.size() != src.size())
        return cv::Scalar();
    cv::Mat masked;
    cv::bitwise_and(replicateChannel(mask, 3), src, masked);
    return cv::sum(masked);
}

double meanPairDistance(cv::Point a0, cv::Point a1, cv::Point b0, cv::Point b1)
{
    return (pointDistance(a0, b0) + pointDistance(a1, b1)) / 2;
}

void blockReduce(const cv::Mat &src, cv::Mat &dst, const cv::Rect &block)
{
    if (src.empty() || block.width < 1 || block.height < 1 || src.channels() > kMeanChannelLimit) {
        dst = cv::Mat();
        return;
    }
    const int channels = src.channels();
    cv::Mat means(src.rows / block.height, src.cols / block.width, CV_8UC(channels));
    for (int i = 0; i < means.rows; ++i) {
        uchar *row = means.ptr<uchar>(i);
        for (int j = 0; j < means.cols; ++j) {
            const cv::Scalar mean = cv::mean(src(cv::Rect(j * block.width, i * block.height, block.width, block.height)));
            for (int c = 0; c < channels; ++c)
                row[j * channels + c] = cv::saturate_cast<uchar>(mean[c]);
        }
    }
    dst = means;
}

void reservedMatrixOperation(const cv::Mat &, cv::Mat &, int)
{
}

} // namespace TrelmoUtils
