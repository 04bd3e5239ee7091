#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Plane transforms estimated from points: similarities from point pairs or
// from points with directions, and least-squares fits between point sets.
// A similarity is reported as translation (tx, ty), angle in degrees in
// [0, 360) and scale s: x' = s (cos a x - sin a y) + tx,
// y' = s (sin a x + cos a y) + ty. Each output pointer may be null.
namespace TrelmoUtils {

// The similarity that takes A to C and turns the direction A→B onto C→D.
// The scale compares the x components of D - C and of B - A turned by the
// angle, or, where that component is about 0, the lengths of D - C and
// B - A. A - B of length 0 has no scale: 0.
void similarityFromVectorPairs(cv::Point2f A, cv::Point2f B, cv::Point2f C, cv::Point2f D, double *tx, double *ty,
                               double *angle, double *scale);

// similarityFromVectorPairs(P2 - P1, P3 - P1, Q2 - Q1, Q3 - Q1).
void similarityFromTriples(cv::Point2f P1, cv::Point2f P2, cv::Point2f P3, cv::Point2f Q1, cv::Point2f Q2,
                           cv::Point2f Q3, double *tx, double *ty, double *angle, double *scale);

// The similarity of P2 - P1 onto Q2 - Q1 whose angle turns direction angle1
// onto angle2 (degrees): the angle comes out as angle2 - angle1 and the scale
// as 1.
void rigidFromDirections(cv::Point2f P1, cv::Point2f P2, float angle1, cv::Point2f Q1, cv::Point2f Q2, float angle2,
                         double *tx, double *ty, double *angle, double *scale);

// As rigidFromDirections with the second direction `scale` long: the scale
// comes out as the given one.
void similarityFromDirections(cv::Point2f P1, cv::Point2f P2, float angle1, cv::Point2f Q1, cv::Point2f Q2,
                              float angle2, float scale, double *tx, double *ty, double *angle, double *outScale);

// The angle of the rotational fit (estimateSimilarity) of (a1, a2) onto
// (b1, b2) over the full circle (a turn by -90 degrees is 270), its scale
// (1: the fit does not scale) and the translation to the midpoint of b1 and
// b2.
void similarityFromPairs(cv::Point2f a1, cv::Point2f a2, cv::Point2f b1, cv::Point2f b2, double *tx, double *ty,
                         double *angle, double *scale);

// The least-squares linear map plus translation of src onto dst over the
// first n = min(lengths) points, as a 3 × 3 matrix acting on (x, y, 1). A
// degenerate src (all points on a line) gives the translation onto dst's
// centroid; empty sets give the identity.
cv::Matx33d estimateLinearTransform(const std::vector<cv::Point2d> &src, const std::vector<cv::Point2d> &dst);

// The rotation about the centroids that fits src onto dst best, plus the
// translation of src's centroid onto dst's, over the first n =
// min(lengths) points; no scale is estimated. *rotation (may be null)
// receives the rotation part as a 3 × 3 CV_64F matrix. Empty sets give the
// identity.
cv::Matx33d estimateSimilarity(const std::vector<cv::Point2d> &src, const std::vector<cv::Point2d> &dst,
                               cv::Mat *rotation = nullptr);

} // namespace TrelmoUtils
