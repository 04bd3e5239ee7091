/*
 * Builds two ring-shaped pictures the size of a given picture: a float tent weight computed pixel
 * by pixel, and a mask drawn as a disc with a hole. Both resolve their radii through one helper,
 * with different default shares, so the default mask ring lies inside the default weight ring.
 */
#include "ringmasks.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Default radii as shares of the row count.
constexpr double kWeightInnerShare = 0.175;
constexpr double kWeightOuterShare = 0.475;
constexpr double kMaskInnerShare = 0.178;
constexpr double kMaskOuterShare = 0.425;

constexpr double kMaskOn = 255.0;

// The radius, or its default share of the rows: the product in double, kept as float.
float radiusOrDefault(float radius, int rows, double share)
{
    // Zero counts as a radius of its own, not as a request for the default. With 480 rows and
    // share 0.175 a negative radius gives 84.
    return radius < 0.0f ? static_cast<float>(rows * share) : radius;
}

} // namespace

cv::Mat ringWeight(const cv::Mat &picture, cv::Point2f centre, float r1, float r2)
{
    if (picture.empty())
        return cv::Mat();
    const float inner = radiusOrDefault(r1, picture.rows, kWeightInnerShare);
    const float outer = radiusOrDefault(r2, picture.rows, kWeightOuterShare);
    cv::Mat weight(picture.size(), CV_32F);
    for (int y = 0; y < weight.rows; ++y) {
        float *row = weight.ptr<float>(y);
        const float dy = centre.y - static_cast<float>(y);
        for (int x = 0; x < weight.cols; ++x) {
            const float dx = centre.x - static_cast<float>(x);
            const float d = std::sqrt(dx * dx + dy * dy);
            // With inner 84 and outer 228, distance 100 gives min(128, 16) = 16, and the peak of
            // 72 lies at distance 156. An outer radius below the inner one leaves the whole
            // picture 0.
            row[x] = (d > outer || d < inner) ? 0.0f : std::min(outer - d, d - inner);
        }
    }
    return weight;
}

cv::Mat ringMask(const cv::Mat &picture, cv::Point2f centre, float r1, float r2, int type)
{
    if (picture.empty())
        return cv::Mat();
    const float inner = radiusOrDefault(r1, picture.rows, kMaskInnerShare);
    const float outer = radiusOrDefault(r2, picture.rows, kMaskOuterShare);
    cv::Mat mask = cv::Mat::zeros(picture.size(), CV_8U);
    const cv::Point pixel(cvRound(centre.x), cvRound(centre.y));
    // The disc must come before the hole, which is drawn over it in 0. The casts drop the
    // fraction: 100 rows give 42.5 and 17.8, drawn as 42 and 17.
    cv::circle(mask, pixel, static_cast<int>(outer), cv::Scalar(kMaskOn), cv::FILLED, cv::LINE_8, 0);
    cv::circle(mask, pixel, static_cast<int>(inner), cv::Scalar(0), cv::FILLED, cv::LINE_8, 0);
    if (type == CV_8U)
        return mask;
    cv::Mat converted;
    mask.convertTo(converted, type);
    // Divided after the conversion so that 255 becomes exactly 1.
    converted /= kMaskOn;
    return converted;
}
