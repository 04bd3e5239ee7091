#pragma once

#include <opencv2/core.hpp>

// The direction of a bright region seen from a point, and the turn that puts
// it on the 0-degree direction. Angles in degrees in [0, 360), from the
// positive x axis toward the positive y axis (clockwise on the screen).
namespace TrelmoUtils {

// The direction from `centre` to the weighted centroid of the non-zero pixels
// of `weights` (CV_32FC1), sums in single precision. Weights without a
// non-zero sum have no centroid and give 0. Throws cv::Exception for another
// type.
float intensityCentroidAngle(const cv::Mat &weights, cv::Point2f centre);

// The direction from `centre` of the pixels of src (CV_32FC1) brighter than
// its mean under `mask` by more than four standard deviations: the pixels
// above that level weigh 1, those below 0, one exactly at it keeps its excess
// as weight. mask: CV_8UC1 of src's size or empty for the whole picture.
double dominantAngle(const cv::Mat &src, cv::Point2f centre, const cv::Mat &mask = cv::Mat());

// src turned about its centre (cols / 2, rows / 2) so that the direction of
// its dominantAngle ends on the 0-degree direction (bicubic, src's size,
// pixels from outside src 0).
cv::Mat rotateUpright(const cv::Mat &src, const cv::Mat &mask = cv::Mat());

} // namespace TrelmoUtils
