#include "keypointorientation.h"

#include "checkednumbers.h"

#include <cfloat>
#include <cstdint>
#include <cmath>
#include <iostream>

namespace TrelmoUtils {

namespace {

template <typename Pixel, typename Sum>
float centroidAngle(const cv::Mat &image, int h, cv::Point c, const std::vector<int> &umax)
{
    Sum m01 = 0;
    Sum m10 = 0;
    const Pixel *centreRow = image.ptr<Pixel>(c.y);
    for (int u = -h; u <= h; ++u)
        m10 += u * static_cast<Sum>(centreRow[c.x + u]);
    for (int v = 1; v <= h; ++v) {
        const Pixel *below = image.ptr<Pixel>(c.y + v);
        const Pixel *above = image.ptr<Pixel>(c.y - v);
        const int d = umax[static_cast<size_t>(v)];
        for (int u = -d; u <= d; ++u) {
            const Sum b = static_cast<Sum>(below[c.x + u]);
            const Sum a = static_cast<Sum>(above[c.x + u]);
            m10 += u * (b + a);
            m01 += v * (b - a);
        }
    }
    return cv::fastAtan2(static_cast<float>(m01), static_cast<float>(m10));
}

bool describesPatch(const std::vector<int> &umax, int h)
{
    if (h < 0 || umax.size() < static_cast<size_t>(h) + 1)
        return false;
    for (int v = 0; v <= h; ++v) {
        const int d = umax[static_cast<size_t>(v)];
        if (d < 0 || d > h)
            return false;
    }
    return true;
}

} // namespace

void computeUmax(std::vector<int> &umax, int halfPatchSize)
{
    CV_Assert(halfPatchSize >= 0);
    const int h = halfPatchSize;
    umax.assign(static_cast<size_t>(h) + 2, 0);
    if (h == 0)
        return;
    const float halfSqrt2 = std::sqrt(2.0f) / 2.0f;
    const int vmax = static_cast<int>(std::floor(h * halfSqrt2 + 1));
    const int vmin = static_cast<int>(std::ceil(h * halfSqrt2));
    const double hh = static_cast<double>(h) * h;
    for (int v = 0; v <= vmax; ++v)
        umax[static_cast<size_t>(v)] = cvRound(std::sqrt(hh - static_cast<double>(v) * v));
    // Mirror the lower octant so the patch is symmetric about the diagonal.
    for (int v = h, k = 0; v >= vmin; --v) {
        while (umax[static_cast<size_t>(k)] == umax[static_cast<size_t>(k) + 1])
            ++k;
        umax[static_cast<size_t>(v)] = k;
        ++k;
    }
}

float icAngle(const cv::Mat &image, int halfPatchSize, cv::Point2f point, const std::vector<int> &umax)
{
    const int h = halfPatchSize;
    if (image.type() != CV_8UC1 && image.type() != CV_32FC1) {
        std::cout << "image type " << image.type() << " is not supported" << std::endl;
        return FLT_MAX;
    }
    CV_Assert(describesPatch(umax, h));
    const cv::Point c(checked::roundedInt(point.x, -1), checked::roundedInt(point.y, -1));
    CV_Assert(c.x >= h && c.y >= h && c.x <= image.cols - 1 - h && c.y <= image.rows - 1 - h);
    // 64-bit sums: a 32-bit one overflows for patches beyond about 100 pixels.
    if (image.type() == CV_8UC1)
        return centroidAngle<uchar, int64_t>(image, h, c, umax);
    return centroidAngle<float, float>(image, h, c, umax);
}

void computeKeypointAngles(const cv::Mat &image, std::vector<cv::KeyPoint> &keypoints, int halfPatchSize,
                           const std::vector<int> &umax)
{
    for (cv::KeyPoint &keypoint : keypoints)
        keypoint.angle = icAngle(image, halfPatchSize, keypoint.pt, umax);
}

double keypointAngle(const cv::Mat &image, cv::Point2f point, int patchSize)
{
    std::vector<int> umax;
    computeUmax(umax, patchSize / 2);
    return icAngle(image, patchSize / 2, point, umax);
}

void keypointAnglesOverRotations(std::vector<cv::KeyPoint> &keypoints, const cv::Mat &image,
                                 const cv::ORB &detector)
{
    const int h = detector.getPatchSize() / 2;
    std::vector<int> umax;
    computeUmax(umax, h);
    computeKeypointAngles(image, keypoints, h, umax);
}

} // namespace TrelmoUtils
