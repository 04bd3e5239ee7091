#pragma once

#include "labeledsegment.h"

#include <opencv2/core.hpp>

#include <vector>

// Marks drawn onto pictures for inspection: points, keypoints, segments,
// squares, rotated rectangles, oriented lines and placed templates. Functions
// that return a picture draw on an 8-bit copy of the source (to8U) and leave
// the source alone; the others draw into the picture they are given. Colours
// are (blue, green, red, alpha); lines are one pixel, 8-connected unless told
// otherwise, and clipped to the picture. Coordinates that are not numbers or
// beyond int's range draw nothing where they would fall.
namespace TrelmoUtils {

// Three random bytes from cv::theRNG() and alpha 255.
cv::Scalar randomColor();

// The 8-bit copy of src with every point marked: with both half sizes 0 the
// pixel itself (every channel) is set to `value`, points outside the picture
// skipped; otherwise the outline of the (2 halfWidth + 1) × (2 halfHeight + 1)
// rectangle about it in grey `value`.
cv::Mat drawPoints(const cv::Mat &src, const std::vector<cv::Point> &points, int value, int halfWidth,
                   int halfHeight);

// The 8-bit copy of src (as three channels) with a keypoint circle of a random
// colour at every point. A source of another channel count than 1, 3 or 4
// gives an empty matrix.
cv::Mat drawPointKeypoints(const cv::Mat &src, const std::vector<cv::Point> &points);

// The 8-bit copy of src with every segment drawn in white from its start to
// its end point (float points rounded to the nearest pixel).
cv::Mat drawSegments(const cv::Mat &src, const std::vector<LabeledSegment2f> &segments);
cv::Mat drawSegments(const cv::Mat &src, const std::vector<LabeledSegment> &segments);

// One line from (x1, y1) to (x2, y2) of `segment`, each coordinate truncated.
void drawSegment(cv::Mat &image, const cv::Vec4f &segment, const cv::Scalar &colour);

// A filled square of `side` pixels whose top-left corner is (x - side / 2,
// y - side / 2): side 1 is the one pixel (x, y). A side below 1 draws nothing.
void drawSquare(cv::Mat &image, int x, int y, const cv::Scalar &colour, int side);

// The outline of `rect`, its centre pixel, and an arrow of `arrowLength`
// pixels from the centre along the rectangle's angle.
void drawRotatedRect(cv::Mat &image, const cv::RotatedRect &rect, const cv::Scalar &colour, int arrowLength);

// An anti-aliased line of `length` pixels and `thickness` (at least 1) through
// `centre`, turned by `angle` degrees from the vertical, and the centre pixel
// in `dotColour`.
void drawOrientedLine(cv::Mat &image, cv::Point centre, float angle, const cv::Scalar &lineColour,
                      const cv::Scalar &dotColour, int length, int thickness);

// The outline of a template of `templateSize` placed at pose (x, y, angle in
// degrees, scale), with an arrow of 30 pixels along its angle.
void drawPose(cv::Mat &image, cv::Size templateSize, const cv::Vec4f &pose, const cv::Scalar &colour);

} // namespace TrelmoUtils
