/*
 * Draws the outcome of a valve search on a BGR copy of the picture. The wheel centre is marked
 * first; the error code in the location then decides between the found marks and the edges of the
 * searched ring. Positions and radii pass through the sub-pixel helpers, and each drawing call
 * must be given the matching kShift.
 */
#include "valvemarks.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

// Channel order is blue, green, red, as in the matrix drawn on.
const cv::Scalar kWheelColour(255, 160, 0);
const cv::Scalar kFoundColour(0, 220, 0);
const cv::Scalar kValveCentreColour(0, 0, 255);
const cv::Scalar kNotFoundColour(0, 0, 255);
constexpr double kPixelsPerLineWidth = 500.0;
// Marks are drawn with sub-pixel positions: coordinates in 1/16 pixel.
constexpr int kShift = 4;
constexpr double kSubPixels = 1 << kShift;

cv::Point subPixel(cv::Point2d p)
{
    // A coordinate of 10.5 becomes 168, which kShift tells OpenCV to read as 168 / 16.
    return cv::Point(cvRound(p.x * kSubPixels), cvRound(p.y * kSubPixels));
}

int subPixelRadius(double radius)
{
    // A tiny radius such as 0.02 would round to 0; the least drawn is 1/16 pixel.
    return std::max(1, cvRound(radius * kSubPixels));
}

void drawCross(cv::Mat &bgr, cv::Point2d at, double halfSize, const cv::Scalar &colour, int thickness)
{
    cv::line(bgr, subPixel(at - cv::Point2d(halfSize, 0)), subPixel(at + cv::Point2d(halfSize, 0)), colour, thickness,
             cv::LINE_AA, kShift);
    cv::line(bgr, subPixel(at - cv::Point2d(0, halfSize)), subPixel(at + cv::Point2d(0, halfSize)), colour, thickness,
             cv::LINE_AA, kShift);
}

} // namespace

cv::Mat drawValveMarks(const cv::Mat &picture, const ValveLocation &location)
{
    if (picture.empty() || picture.depth() != CV_8U)
        return cv::Mat();
    cv::Mat bgr;
    switch (picture.channels()) {
    case 1:
        cv::cvtColor(picture, bgr, cv::COLOR_GRAY2BGR);
        break;
    case 3:
        // Cloned because assigning a cv::Mat shares its pixels, and the marks would land in the
        // caller's picture.
        bgr = picture.clone();
        break;
    case 4:
        cv::cvtColor(picture, bgr, cv::COLOR_BGRA2BGR);
        break;
    default:
        return cv::Mat();
    }
    const WheelCircle &wheel = location.wheel;
    // A zero radius means that no wheel was searched for, so the copy goes back unmarked.
    if (wheel.radius <= 0.0)
        return bgr;
    // A shorter side of 1500 gives 3 pixels, and one of 400 gives 0.8, rounded to 1.
    const int thickness = std::max(1, cvRound(std::min(bgr.cols, bgr.rows) / kPixelsPerLineWidth));
    const double crossHalf = std::max(3.0, 2.0 * location.holeRadius);
    drawCross(bgr, wheel.centre, crossHalf, kWheelColour, thickness);
    if (location.found()) {
        cv::line(bgr, subPixel(wheel.centre), subPixel(location.centre), kFoundColour, thickness, cv::LINE_AA, kShift);
        cv::circle(bgr, subPixel(location.centre), subPixelRadius(2.0 * location.holeRadius), kFoundColour, thickness,
                   cv::LINE_AA, kShift);
        drawCross(bgr, location.centre, location.holeRadius, kValveCentreColour, thickness);
    } else {
        // Also reached when the hole came out too small to search, as the radii are set by then.
        for (double radius : {location.innerRadius, location.outerRadius})
            cv::circle(bgr, subPixel(wheel.centre), subPixelRadius(radius), kNotFoundColour, thickness, cv::LINE_AA,
                       kShift);
    }
    return bgr;
}
