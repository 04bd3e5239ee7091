/*
 * Picks the wheel out of the circles detected in a grey picture. Each circle in turn serves as the
 * seed of a concentric set, and the set with the largest summed radius wins. The picture's own
 * centre and inscribed radius are the starting values, which the winning set replaces only where
 * it is strong enough.
 */
#include "wheelcircle.h"

#include "circledetector.h"
#include "positioningconstants.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace PositioningConstants;

namespace {

// The circles concentric with `seed`, within the tolerance of the largest of them.
std::vector<DetectedCircle> concentricWith(const DetectedCircle &seed, const std::vector<DetectedCircle> &circles)
{
    double largest = 0.0;
    for (const DetectedCircle &c : circles)
        largest = std::max(largest, c.r);
    // Depends on the largest circle of the whole list, so each seed is judged by the same
    // tolerance. Distances are measured from the seed, which belongs to its own set; two other
    // members may lie up to twice the tolerance apart.
    const double tolerance = std::max(kMinConcentricTolerance, kConcentricToleranceShare * largest);
    std::vector<DetectedCircle> set;
    for (const DetectedCircle &c : circles) {
        if (std::hypot(c.x - seed.x, c.y - seed.y) <= tolerance)
            set.push_back(c);
    }
    return set;
}

double summedRadius(const std::vector<DetectedCircle> &set)
{
    double sum = 0.0;
    for (const DetectedCircle &c : set)
        sum += c.r;
    return sum;
}

// Large circles are fitted on more edge pixels, so their centres weigh more.
cv::Point2d weightedCentre(const std::vector<DetectedCircle> &set)
{
    cv::Point2d sum(0.0, 0.0);
    for (const DetectedCircle &c : set)
        sum += cv::Point2d(c.x, c.y) * c.r;
    // The set must not be empty, or the sum is zero. Radii 100 at x = 50 and 300 at x = 54 give x
    // = 53.
    return sum / summedRadius(set);
}

} // namespace

WheelCircle findWheelCircle(const cv::Mat &grey, CircleDetectorWorkspace &workspace)
{
    const std::vector<DetectedCircle> circles = CircleDetector(grey, workspace).getCircles();
    std::vector<DetectedCircle> best;
    for (const DetectedCircle &seed : circles) {
        std::vector<DetectedCircle> set = concentricWith(seed, circles);
        // Strictly greater, so the earlier seed wins a tie.
        if (summedRadius(set) > summedRadius(best))
            best = std::move(set);
    }

    WheelCircle wheel;
    const double inscribed = std::min(grey.cols, grey.rows) / 2.0;
    // Pixel centres have whole coordinates: a width of 5 has its middle at 2.
    wheel.centre = cv::Point2d((grey.cols - 1) / 2.0, (grey.rows - 1) / 2.0);
    wheel.radius = inscribed;
    double largest = 0.0;
    for (const DetectedCircle &c : best)
        largest = std::max(largest, c.r);
    wheel.rimFound = largest >= kMinRimShare * inscribed;
    if (wheel.rimFound)
        wheel.radius = largest;
    // A lone circle too small for a rim moves neither centre nor radius.
    if (wheel.rimFound || best.size() >= 2)
        wheel.centre = weightedCentre(best);
    return wheel;
}
