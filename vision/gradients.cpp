/*
 * Computes horizontal and vertical derivatives, their magnitude, and a two-degree direction bin
 * per pixel that can be shown as a hue. Both magnitude functions share one helper that overwrites
 * its input, so gradientOrientation works on a clone and keeps just the two derivatives. The bins
 * then serve directly as the hue channel of an 8-bit HSV picture.
 */
#include "gradients.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace TrelmoUtils {

namespace {

constexpr int kScharrAperture = cv::FILTER_SCHARR;
constexpr int kPlainDerivativeAperture = 1;
constexpr double kBinsPerHalfTurn = 90.0;
constexpr int kBinCount = 180;
constexpr double kFullSaturation = 255.0;

void gradientMagnitude(cv::Mat &m, int aperture, cv::Mat *gxOut, cv::Mat *gyOut)
{
    cv::Mat gx;
    cv::Mat gy;
    // Both derivatives must be taken before cv::magnitude overwrites m. CV_32F keeps the sign of a
    // falling slope, which the direction needs.
    cv::Sobel(m, gx, CV_32F, 1, 0, aperture, 1.0, 0.0, cv::BORDER_DEFAULT);
    cv::Sobel(m, gy, CV_32F, 0, 1, aperture, 1.0, 0.0, cv::BORDER_DEFAULT);
    cv::magnitude(gx, gy, m);
    if (gxOut)
        *gxOut = gx;
    if (gyOut)
        *gyOut = gy;
}

uchar directionBin(float gx, float gy)
{
    // Both zero has no direction (and atan2(-0, -0) would say 180 degrees).
    if (gx == 0.0f && gy == 0.0f)
        return 0;
    double angle = std::atan2(static_cast<double>(gy), static_cast<double>(gx));
    // Tested before the cast below, since converting NaN to int is undefined.
    if (std::isnan(angle))
        return 0;
    // atan2 gives -180 to 180 degrees; the negative half moves up by a full turn. gx = 0, gy = -1
    // gives -90, then 270 degrees and bin 135.
    if (angle < 0.0)
        angle += 2.0 * CV_PI;
    const int bin = static_cast<int>(std::floor(angle / CV_PI * kBinsPerHalfTurn));
    // A tiny negative angle plus a full turn can round up to the full turn.
    return static_cast<uchar>(bin >= kBinCount ? bin - kBinCount : bin);
}

} // namespace

void scharrMagnitude(cv::Mat &m)
{
    gradientMagnitude(m, kScharrAperture, nullptr, nullptr);
}

void sobelMagnitude(cv::Mat &m, cv::Mat *gx, cv::Mat *gy)
{
    gradientMagnitude(m, kPlainDerivativeAperture, gx, gy);
}

cv::Mat orientationBins(const cv::Mat &gx, const cv::Mat &gy)
{
    // The loops read raw rows as float, so another type or a smaller gy would be read wrongly or
    // past its end.
    CV_Assert(gx.type() == CV_32FC1 && gy.type() == CV_32FC1 && gx.size() == gy.size());
    cv::Mat bins(gx.size(), CV_8UC1);
    for (int y = 0; y < gx.rows; ++y) {
        const float *gxRow = gx.ptr<float>(y);
        const float *gyRow = gy.ptr<float>(y);
        uchar *binRow = bins.ptr<uchar>(y);
        for (int x = 0; x < gx.cols; ++x)
            binRow[x] = directionBin(gxRow[x], gyRow[x]);
    }
    return bins;
}

void gradientOrientation(cv::Mat &m)
{
    // sobelMagnitude replaces its argument with the magnitude, which is not needed here. m is
    // assigned last, so it keeps its content if an exception is thrown on the way.
    cv::Mat copy = m.clone();
    cv::Mat gx;
    cv::Mat gy;
    sobelMagnitude(copy, &gx, &gy);
    m = orientationBins(gx, gy);
}

cv::Mat orientationToColor(const cv::Mat &bins, const cv::Mat *value)
{
    CV_Assert(bins.type() == CV_8UC1);
    CV_Assert(!value || (value->type() == CV_8UC1 && value->size() == bins.size()));
    const cv::Mat saturation(bins.size(), CV_8UC1, cv::Scalar(kFullSaturation));
    const cv::Mat brightness = value ? *value : saturation;
    cv::Mat hsv;
    // 8-bit HSV in OpenCV stores hue as degrees / 2, the unit of the bins: bin 60 is 120 degrees
    // and comes out pure green at full brightness.
    cv::merge(std::vector<cv::Mat>{bins, saturation, brightness}, hsv);
    cv::Mat bgr;
    cv::cvtColor(hsv, bgr, cv::COLOR_HSV2BGR);
    return bgr;
}

} // namespace TrelmoUtils
