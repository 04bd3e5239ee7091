/*
 * Flattens a picture radially: it averages intensity by distance from a centre, then divides each
 * pixel by the average interpolated at its own distance. The constructor works out bin and share
 * per pixel once, and normalize uses that table in two passes, first to gather the profile and
 * then to apply it. The free function radialProfile builds a geometry for a single call. normalize
 * is const and keeps its sums in local matrices, so one geometry can serve many pictures.
 */
#include "radialprofile.h"

#include "planegeometry.h"

#include <algorithm>
#include <cmath>

namespace TrelmoUtils {

namespace {

// The largest distance from the centre to the picture's outer corners.
double farthestCornerDistance(cv::Point2f centre, cv::Size size)
{
    // The outer corners enclose all pixel positions, so no pixel lies farther away than this
    // maximum, even when the centre is outside the picture.
    const float cols = static_cast<float>(size.width);
    const float rows = static_cast<float>(size.height);
    const double distances[] = {
        pointDistance(centre, cv::Point2f(0.0f, 0.0f)),
        pointDistance(centre, cv::Point2f(0.0f, rows)),
        pointDistance(centre, cv::Point2f(cols, rows)),
        pointDistance(centre, cv::Point2f(cols, 0.0f)),
    };
    return *std::max_element(std::begin(distances), std::end(distances));
}

} // namespace

RadialGeometry::RadialGeometry(cv::Size size, cv::Point2f centre)
    : m_size(size)
{
    const double farthest = farthestCornerDistance(centre, size);
    // Below one bin (a 1 x 1 picture about its middle) the whole picture is
    // one bin rather than a profile with no bins at all.
    m_binCount = std::max(1, static_cast<int>(std::floor(static_cast<float>(farthest))));
    // The bins together span exactly the farthest distance. A 4 × 3 picture about (2, 1.5) has
    // farthest distance 2.5, which gives 2 bins of width 1.25.
    m_binWidth = static_cast<float>(farthest) / m_binCount;
    const int lastBin = m_binCount - 1;
    m_pixels.reserve(static_cast<size_t>(size.area()));
    // normalize steps through m_pixels with a running pointer, so this row-by-row order has to
    // match its loops.
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            PixelBin pixel;
            pixel.distance = static_cast<float>(
                pointDistance(cv::Point2f(static_cast<float>(x), static_cast<float>(y)), centre));
            // May equal or exceed m_binCount for a pixel at the far corner: in the 4 × 3 example
            // pixel (0, 0) has distance 2.5 and gets bin 2 of 2. The value is not an index until
            // normalize has compared it with the last bin.
            pixel.bin = static_cast<int>(pixel.distance / m_binWidth);
            pixel.share = pixel.bin < lastBin ? (pixel.distance - m_binWidth * pixel.bin) / m_binWidth : 1.0f;
            m_pixels.push_back(pixel);
        }
    }
}

cv::Mat RadialGeometry::normalize(const cv::Mat &src, const cv::Mat &mask, float scale) const
{
    if (src.empty())
        return cv::Mat();
    // The size check also keeps the running pixel pointer inside m_pixels.
    CV_Assert(src.type() == CV_32FC1 && src.size() == m_size);
    CV_Assert(mask.empty() || (mask.type() == CV_32FC1 && mask.size() == src.size()));

    cv::Mat profile = cv::Mat::zeros(1, m_binCount, CV_32F);
    cv::Mat weightProfile = cv::Mat::zeros(1, m_binCount, CV_32F);
    float *p = profile.ptr<float>();
    float *w = weightProfile.ptr<float>();
    const int lastBin = m_binCount - 1;
    const PixelBin *pixel = m_pixels.data();
    for (int y = 0; y < src.rows; ++y) {
        const float *srcRow = src.ptr<float>(y);
        const float *maskRow = mask.empty() ? nullptr : mask.ptr<float>(y);
        for (int x = 0; x < src.cols; ++x, ++pixel) {
            const float weight = maskRow ? maskRow[x] : 1.0f;
            const float value = srcRow[x] * weight;
            const int k = pixel->bin;
            // Splitting touches bin k + 1, so it is limited to bins below the last. The other
            // branch also takes in bin numbers past the end.
            if (k < lastBin) {
                const float f = pixel->share;
                p[k] += value * f;
                p[k + 1] += value * (1.0f - f);
                w[k] += weight * f;
                w[k + 1] += weight * (1.0f - f);
            } else {
                p[lastBin] += value;
                w[lastBin] += weight;
            }
        }
    }
    // Turns the weighted sums into means. A bin that received no weight stays 0 instead of being
    // divided by 0.
    for (int k = 0; k < m_binCount; ++k) {
        if (w[k] != 0.0f)
            p[k] = p[k] / w[k];
    }

    cv::Mat result = cv::Mat::zeros(src.size(), src.type());
    // The pointer ran to the end in the first pass and must be rewound before the second.
    pixel = m_pixels.data();
    for (int y = 0; y < src.rows; ++y) {
        const float *srcRow = src.ptr<float>(y);
        float *resultRow = result.ptr<float>(y);
        for (int x = 0; x < src.cols; ++x, ++pixel) {
            // The mask shapes the ring means only. A pixel with mask weight 0 is still normalised
            // as long as its interpolated mean is not 0.
            const float ringMean = interpolateProfile(p, m_binCount, m_binWidth, pixel->distance);
            if (ringMean != 0.0f)
                resultRow[x] = srcRow[x] * scale / ringMean;
        }
    }
    return result;
}

cv::Mat radialProfile(const cv::Mat &src, cv::Point2f centre, const cv::Mat &mask, float scale)
{
    if (src.empty())
        return cv::Mat();
    return RadialGeometry(src.size(), centre).normalize(src, mask, scale);
}

float interpolateProfile(const float *profile, int n, float binWidth, float distance)
{
    const int k = static_cast<int>(distance / binWidth);
    // Keeps profile[k + 1] in range, and with n = 1 returns the only bin. For the profile 10, 20
    // with width 2, distance 1 gives 15, while distance 2 and beyond gives 20.
    if (k + 1 > n - 1)
        return profile[n - 1];
    return profile[k] + (profile[k + 1] - profile[k]) * (distance - k * binWidth) / binWidth;
}

} // namespace TrelmoUtils
