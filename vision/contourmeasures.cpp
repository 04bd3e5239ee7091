/*
 * Measures a contour's elongation, pixel area and fill, and cuts its pixels out of a picture; the
 * functions keep no state, and degenerate shapes get fixed values instead of a division by zero.
 */
#include "contourmeasures.h"

#include "inputchecks.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr double kShortestSide = 1e-6;
constexpr float kSmallestCircleArea = 1e-5f;
const cv::Scalar kFilled(255, 255, 255, 0);

} // namespace

double aspectRatio(cv::Size size)
{
    const double w = size.width;
    const double h = size.height;
    if (h < w)
        return h < kShortestSide ? 0.0 : w / h;
    return w < kShortestSide ? 0.0 : h / w;
}

float contourPixelArea(const Contour &contour)
{
    if (contour.empty())
        return 0.0f;
    if (contour.size() == 1)
        return 1.0f;
    return static_cast<float>(cv::contourArea(contour, false) + cv::arcLength(contour, true));
}

float circleFillRatio(const Contour &contour)
{
    const cv::Rect box = cv::boundingRect(contour);
    const long long w = box.width;
    const long long h = box.height;
    // A 10 × 10 box gives 25 + 25 = 50 and a circle area of about 157, so a solid square with
    // polygon area 81 yields about 0.52. For a single pixel the quarters truncate to 0 and the
    // result is 0.
    const float radius = std::sqrt(static_cast<float>(w * w / 4 + h * h / 4));
    const float circleArea = static_cast<float>(CV_PI) * radius * radius;
    if (circleArea < kSmallestCircleArea)
        return 0.0f;
    return static_cast<float>(cv::contourArea(contour, false)) / circleArea;
}

cv::Mat maskedContourCrop(const cv::Mat &src, const Contour &contour, cv::Rect *box)
{
    const cv::Rect r = cv::boundingRect(contour);
    // The box is handed out before the checks, so the caller receives it even when the crop comes
    // back empty.
    if (box)
        *box = r;
    if (!checks::isGrey8(src) || contour.empty() || (r & cv::Rect(0, 0, src.cols, src.rows)) != r)
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(r.height, r.width, CV_8UC1);
    // The offset moves picture coordinates into the crop: with the box at (10, 5), point (12, 7)
    // is drawn at (2, 2).
    cv::fillPoly(mask, std::vector<Contour>{contour}, kFilled, cv::LINE_8, 0, -r.tl());
    cv::Mat crop = src(r).clone();
    cv::bitwise_and(crop, mask, crop);
    return crop;
}

} // namespace TrelmoUtils
