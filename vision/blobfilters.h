#pragma once

#include "contourmeasures.h"

#include <opencv2/core.hpp>

#include <vector>

// Blob images (CV_8UC1, 0 background, non-zero foreground) rebuilt from the
// outer shapes of their blobs: selection by size, fill and aspect, removal of
// small blobs, convex hulls, vertical gap closing, and a circle image.
// Contours are found on a copy, in list mode with every boundary point. A blob
// image of another type, or an empty one, is left as it is.
namespace TrelmoUtils {

// Appends to `kept` the contours of at least 5 points that are large enough
// (foreground pixels inside the contour when `image` is given, else its
// polygon area, reaching minArea; or a minimum-area rectangle whose long side
// reaches minLength), not too full (circleFillRatio at most maxFill) and
// elongated enough (aspect of the minimum-area rectangle, sides rounded, at
// least minAspect). *best (may be null) receives the largest passing contour
// when there is one. image: CV_8UC1 or empty; another type keeps nothing.
void selectContours(const std::vector<Contour> &contours, const cv::Mat &image, std::vector<Contour> &kept,
                    int minArea, double minLength, double minAspect, double maxFill, Contour *best = nullptr);

// The blob image keeps only the blobs whose contour passes selectContours
// (areas counted in foreground pixels); nothing is added.
void filterBlobs(cv::Mat &image, int minArea, double minLength, double minAspect, double maxFill,
                 Contour *best = nullptr);

// The contours whose polygon area is strictly greater than minArea, in order.
void removeSmallContours(std::vector<Contour> &contours, double minArea);

// The blob image redrawn (filled with 255) from its contours whose polygon
// area is strictly greater than minArea.
void removeSmallBlobs(cv::Mat &image, double minArea);

// dst = the filled convex hulls of all blobs of src, on a zero image of src's
// size and type. Another src gives an empty dst.
void convexHullMask(const cv::Mat &src, cv::Mat &dst);

// Closes vertical gaps about every contour: the region about the contour's
// bounding box, grown by 1.5 L on each side (L = the long side of its
// minimum-area rectangle × factor, truncated), is closed with a vertical line
// of L pixels, and the result is added (OR) to the image in place. The region
// stays one pixel off the right and bottom edge. Contours with L < 1 close
// nothing. image: 8-bit, one channel.
void closeAroundContours(cv::Mat &image, const std::vector<Contour> &contours, float factor);

// A zero image of rows × cols and `type` with one circle drawn (cv::circle,
// the radius truncated). A radius, thickness, line type or shift that
// cv::circle would refuse draws no circle; sizes below 1 give an empty
// matrix.
cv::Mat circleImage(int rows, int cols, int type, cv::Point centre, double radius, const cv::Scalar &colour,
                    int thickness, int lineType, int shift);

} // namespace TrelmoUtils
