/*
 * Extracts, replaces and weights single channels, samples channel pairs and makes byte pictures
 * from the ratio of two channels. Both ratio functions take the same path: firstTwoChannels
 * converts to float, the caller forms the numerator, and ratioToBytes divides and scales. Input
 * that does not fit yields an empty matrix or leaves the target as it was.
 */
#include "channeloperations.h"

#include "checkednumbers.h"

#include <algorithm>

namespace TrelmoUtils {

namespace {

constexpr double kQuadraticRatioScale = 255.0;

// Channels 0 and 1 of src as CV_32F; false when src has fewer than two.
bool firstTwoChannels(const cv::Mat &src, cv::Mat &a, cv::Mat &b)
{
    if (src.empty() || src.channels() < 2)
        return false;
    std::vector<cv::Mat> channels;
    cv::split(src, channels);
    // Float keeps the negative numerators that the callers may form; byte arithmetic would cut
    // them to 0 before the division.
    channels[0].convertTo(a, CV_32F);
    channels[1].convertTo(b, CV_32F);
    return true;
}

// numerator / divisor × scale as bytes; 0 where the divisor is 0, which has
// no ratio (OpenCV 4 would give NaN or infinity there).
cv::Mat ratioToBytes(const cv::Mat &numerator, const cv::Mat &divisor, double scale)
{
    cv::Mat quotient;
    cv::divide(numerator, divisor, quotient);
    quotient.setTo(0.0f, divisor == 0.0f);
    cv::Mat bytes;
    quotient.convertTo(bytes, CV_8U, scale);
    return bytes;
}

} // namespace

cv::Mat channelAt(const cv::Mat &src, int index)
{
    if (src.empty() || index < 0 || index >= src.channels())
        return cv::Mat();
    std::vector<cv::Mat> channels;
    cv::split(src, channels);
    return channels[static_cast<size_t>(index)];
}

void replaceChannel(cv::Mat &m, int index, const cv::Mat &channel)
{
    if (m.empty() || index < 0 || index >= m.channels())
        return;
    if (channel.size() != m.size() || channel.type() != CV_MAKETYPE(m.depth(), 1))
        return;
    std::vector<cv::Mat> channels;
    cv::split(m, channels);
    channels[static_cast<size_t>(index)] = channel;
    cv::merge(channels, m);
}

void scaleColumns(cv::Mat &m, const cv::Mat &weights)
{
    // The weights are read through one pointer, so they must lie without gaps in memory; a column
    // cut from a wider matrix is refused for that reason.
    const bool weightsFit = weights.type() == CV_64FC1 && (weights.rows == 1 || weights.cols == 1)
        && weights.isContinuous() && weights.total() >= static_cast<size_t>(m.cols);
    if (m.empty() || m.type() != CV_8UC1 || !weightsFit)
        return;
    const double *w = weights.ptr<double>();
    for (int y = 0; y < m.rows; ++y) {
        uchar *row = m.ptr<uchar>(y);
        for (int x = 0; x < m.cols; ++x)
            row[x] = checked::truncatedByte(row[x] * w[x]);
    }
}

void samplePixelPairs(const cv::Mat &src, std::vector<std::pair<int, int>> &out, cv::RNG rng, int count)
{
    if (src.empty() || src.type() != CV_8UC3)
        return;
    // The pixel count is formed in long long so that a large picture cannot overflow it. A
    // negative count makes n negative and the loop does not run.
    const int n = static_cast<int>(std::min<long long>(count, static_cast<long long>(src.rows) * src.cols));
    for (int i = 0; i < n; ++i) {
        // Separate statements fix the order of the two draws, on which a repeatable sample
        // depends. The upper bounds are exclusive, and the same pixel may be drawn more than once.
        const int y = rng.uniform(0, src.rows);
        const int x = rng.uniform(0, src.cols);
        const cv::Vec3b &pixel = src.at<cv::Vec3b>(y, x);
        out.emplace_back(pixel[0], pixel[1]);
    }
}

cv::Mat channelRatio(const cv::Mat &src, float scale, float offset)
{
    cv::Mat a;
    cv::Mat b;
    if (!firstTwoChannels(src, a, b))
        return cv::Mat();
    // With channel 0 = 100, channel 1 = 60, offset 10 and scale 200, the result is 50 / 100 × 200
    // = 100. Negative ratios saturate to 0.
    return ratioToBytes(b - offset, a, scale);
}

cv::Mat channelQuadraticRatio(const cv::Mat &src, float b, float /*c*/, float d)
{
    cv::Mat first;
    cv::Mat second;
    if (!firstTwoChannels(src, first, second))
        return cv::Mat();
    // mul squares element by element, where * would be a matrix product. With b = 0.5, d = 0,
    // channel 0 = 10 and channel 1 = 60, the numerator is 10, the ratio 1 and the byte 255.
    const cv::Mat numerator = second - b * first.mul(first) + d;
    return ratioToBytes(numerator, first, kQuadraticRatioScale);
}

} // namespace TrelmoUtils
