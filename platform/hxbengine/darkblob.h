#pragma once

#include <opencv2/core.hpp>

#include <optional>

// One dark spot of a grey picture, measured on its own.
struct DarkBlob
{
    cv::Point2d centre; // pixels: the centroid weighted by how far each pixel lies below the threshold
    double area = 0.0; // pixels below the threshold
};

// The compact dark blob at `seed` in grey (CV_8UC1): the 8-connected pixels below
// `threshold` inside the square of half side `halfWindow` (pixels, at least 1)
// about seed, clipped to the picture, that hold seed's pixel or lie nearest to it.
// Empty when no pixel of the window is below the threshold, or when that blob
// touches the window's edge or its bounding box is more than kMaxBlobAspect times
// as long as wide: a spot that large or that thin is no hole.
std::optional<DarkBlob> darkBlobAt(const cv::Mat &grey, cv::Point2d seed, int halfWindow, double threshold);

// The Otsu threshold of the same window, which parts a hole from the surface round it.
double windowOtsuThreshold(const cv::Mat &grey, cv::Point2d seed, int halfWindow);
