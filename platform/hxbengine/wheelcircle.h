#pragma once

#include <opencv2/core.hpp>

class CircleDetectorWorkspace;

// Where the wheel lies in a picture: its centre and the radius that valve bands
// are shares of.
struct WheelCircle
{
    cv::Point2d centre; // pixels, x column, y row
    double radius = 0.0; // pixels
    bool rimFound = false; // false: radius is the picture's inscribed radius
};

// The wheel circle of a grey picture (CV_8UC1, not empty). The hub's circles come
// from the engine's circle detector; the concentric set with the largest summed
// radius gives the centre (the radius-weighted mean of its centres) and, when its
// largest circle reaches kMinRimShare of the inscribed radius, the rim radius.
// Without such a rim the radius is the inscribed radius min(cols, rows) / 2; without
// any set of two or more concentric circles or a rim the centre is the picture's
// centre ((cols - 1) / 2, (rows - 1) / 2). The circles are found in `workspace`.
WheelCircle findWheelCircle(const cv::Mat &grey, CircleDetectorWorkspace &workspace);
