#pragma once

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <vector>

// Orientation of keypoints by the intensity centroid of a circular patch
// about each (as the ORB detector measures it). Angles in degrees in
// [0, 360), from the positive x axis toward the positive y axis.
namespace TrelmoUtils {

// The half widths of a circular patch of half size h: umax[v] is the largest
// |u| with (u, v) inside the patch, for v = 0 .. h, made symmetric about the
// 45-degree line; umax has h + 2 entries (umax[0] = h). h = 0 gives {0, 0}.
// Throws cv::Exception for a negative h.
void computeUmax(std::vector<int> &umax, int halfPatchSize);

// The direction of the intensity centroid of the circular patch of half size
// h (described by umax from computeUmax) about `point`, rounded to the
// nearest pixel. image: CV_8UC1 (moments summed in integers) or CV_32FC1 (in
// floats); any other type writes "image type <type> is not supported" to
// std::cout and gives FLT_MAX. A patch that does not lie wholly inside the
// image, or a umax that does not describe a patch of half size h, throws
// cv::Exception.
float icAngle(const cv::Mat &image, int halfPatchSize, cv::Point2f point, const std::vector<int> &umax);

// Sets the angle of every keypoint to its icAngle in `image`.
void computeKeypointAngles(const cv::Mat &image, std::vector<cv::KeyPoint> &keypoints, int halfPatchSize,
                           const std::vector<int> &umax);

// icAngle about `point` for a patch of `patchSize` pixels (half size
// patchSize / 2, by integer division).
double keypointAngle(const cv::Mat &image, cv::Point2f point, int patchSize);

// Sets the angle of every keypoint to its icAngle in `image` with half the
// patch size of `detector`. The intensity centroid turns with the picture, so
// a turned copy of the picture adds nothing that this one measurement lacks.
void keypointAnglesOverRotations(std::vector<cv::KeyPoint> &keypoints, const cv::Mat &image,
                                 const cv::ORB &detector);

} // namespace TrelmoUtils
