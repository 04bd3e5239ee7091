#include "planegeometry.h"

#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr int kFullTurnDegrees = 360;

// The coordinate difference is taken in the point's own type (integer or
// float) and widened to double before squaring.
template <typename PointT>
double distanceOf(PointT a, PointT b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

int normalizeAngle(int angle)
{
    const int r = angle % kFullTurnDegrees;
    return r < 0 ? r + kFullTurnDegrees : r;
}

double normalizeAngle(double angle)
{
    const int turns = static_cast<int>(angle / kFullTurnDegrees);
    const double r = angle - turns * static_cast<double>(kFullTurnDegrees);
    return r < 0.0 ? r + kFullTurnDegrees : r;
}

float normalizeAngle(float angle)
{
    const int turns = static_cast<int>(static_cast<double>(angle) / kFullTurnDegrees);
    const float r = angle - static_cast<float>(turns * kFullTurnDegrees);
    return r < 0.0f ? r + kFullTurnDegrees : r;
}

double pointDistance(cv::Point a, cv::Point b)
{
    return distanceOf(a, b);
}

double pointDistance(cv::Point2f a, cv::Point2f b)
{
    return distanceOf(a, b);
}

} // namespace TrelmoUtils
