#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Point sets mapped through plane transforms, the placement of a template,
// the check of a transform against two point sets, and two picture
// operations built on transforms.
namespace TrelmoUtils {

// Every point replaced by its image under T acting on (x, y, 1), divided by
// the third component (a point mapped onto a third component of 0 becomes
// infinite).
void transformPoints(std::vector<cv::Point2d> &points, const cv::Matx33d &T);

// transformPoints with M (one channel, 2 × 3 or 3 × 3, any depth, read as
// doubles) completed to 3 × 3 by the identity. Any other M leaves the points
// unchanged and writes "not supported transformation mat with its size as
// <rows>x<cols>" and a line end to std::cout.
void transformPointsByMat(std::vector<cv::Point2d> &points, const cv::Mat &M);

// dst (resized to src's length) = M (x, y, 1) for every point of src, in
// single precision.
void transformPointsAffine(const std::vector<cv::Point2f> &src, std::vector<cv::Point2f> &dst, const cv::Matx23f &M);

// The affine placement that takes `centre` to (tx, ty), scales by `scale` and
// turns by `angle` degrees in the opposite sense of cv::getRotationMatrix2D
// (clockwise on the screen for a positive angle).
cv::Matx23f placementMatrix(cv::Point2f centre, float angle, float scale, float tx, float ty);

// True when T maps every a_i (i below both lengths) within `tolerance` of b_i
// in x and in y; a point that maps to no number is not within any tolerance.
bool checkTransform(const std::vector<cv::Point2d> &a, const std::vector<cv::Point2d> &b, const cv::Matx33d &T,
                    double tolerance);

// src warped by the homography that takes its corners (0, 0), (w - 1, 0),
// (w - 1, h - 1), (0, h - 1) onto the four `corners`, into a picture of src's
// size (cv::warpPerspective with `flags`, pixels from outside 0). An empty
// src gives an empty matrix; OpenCV's exceptions on corners it cannot use pass
// to the caller.
cv::Mat warpToQuad(const cv::Mat &src, const std::vector<cv::Point2f> &corners, int flags);

// a - b (saturating for integer types), b first resized (bilinear) to a's
// size when they differ. Empty operands, or operands of different types, give
// an empty matrix.
cv::Mat subtractResized(const cv::Mat &a, const cv::Mat &b);

} // namespace TrelmoUtils
