/*
 * Marks the pixels that fall into a table of colour ranges, and measures how far HSV pixels lie
 * from a reference colour. The distance functions build on each other: hsvDistanceToMean passes
 * its picture as the sample to hsvDistanceToSample, which averages it to one reference pixel for
 * hsvDistanceMap.
 */
#include "colorcomparison.h"

#include <cmath>

namespace TrelmoUtils {

namespace {

// Radians per OpenCV hue step of two degrees, with the rounded factor for
// one degree that the distances have always been measured with.
constexpr double kRadiansPerHueStep = 2.0 * 0.01745;
constexpr double kTopValue = 255.0;

// Putting hue on a circle makes hues 179 and 0 neighbours. The pixel (0, 255, 255) becomes (510,
// 0, 255) and hue 90 lands almost opposite it, about 1020 away.
cv::Vec3d conePoint(const uchar *hsv)
{
    const double angle = hsv[0] * kRadiansPerHueStep;
    const double radius = hsv[1] * (hsv[2] / kTopValue) * 2.0;
    return cv::Vec3d(radius * std::cos(angle), radius * std::sin(angle), hsv[2]);
}

// Only the layout can be checked: a BGR picture has the same type and passes, so the caller must
// convert to HSV first.
bool isHsv8(const cv::Mat &m)
{
    return !m.empty() && m.type() == CV_8UC3;
}

} // namespace

cv::Mat inRangeUnion(const cv::Mat &src, const ColorRangeTable &ranges)
{
    if (src.empty())
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(src.size(), CV_8UC1);
    cv::Mat inside;
    for (const auto &entry : ranges) {
        // inRange overwrites inside for every entry, so the hits are gathered in mask.
        cv::inRange(src, entry.second.first, entry.second.second, inside);
        mask |= inside;
    }
    return mask;
}

double hsvDistance(const uchar *p, const uchar *q)
{
    return cv::norm(conePoint(p) - conePoint(q));
}

cv::Mat hsvDistanceMap(const cv::Mat &src, const cv::Vec3b &reference)
{
    if (!isHsv8(src))
        return cv::Mat();
    cv::Mat distances(src.size(), CV_32FC1);
    for (int y = 0; y < src.rows; ++y) {
        const cv::Vec3b *srcRow = src.ptr<cv::Vec3b>(y);
        float *distanceRow = distances.ptr<float>(y);
        for (int x = 0; x < src.cols; ++x)
            distanceRow[x] = static_cast<float>(hsvDistance(srcRow[x].val, reference.val));
    }
    return distances;
}

cv::Mat hsvDistanceToSample(const cv::Mat &src, const cv::Mat &sample)
{
    if (!isHsv8(src) || !isHsv8(sample))
        return cv::Mat();
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(sample, mean, deviation);
    // Means of bytes lie in 0..255, so the truncation fits a byte.
    const cv::Vec3b reference(static_cast<uchar>(mean[0]), static_cast<uchar>(mean[1]), static_cast<uchar>(mean[2]));
    return hsvDistanceMap(src, reference);
}

cv::Mat hsvDistanceToMean(const cv::Mat &src)
{
    return hsvDistanceToSample(src, src);
}

} // namespace TrelmoUtils
