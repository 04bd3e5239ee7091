#pragma once

#include <QImage>

#include <opencv2/core.hpp>

// The ring a comparison model compares, as shares of its base picture's side: inner and
// outer radius read off the model's 8-bit ring mask along its middle row. False for an
// empty mask or one without a ring there.
bool ringShares(const cv::Mat &ringMask, double *inner, double *outer);

// A copy of `frame` (RGB32) with the compared ring drawn as two circles about the
// frame's centre (ellipses on a frame that is not square, as the comparison squeezes
// it) and a mark across the ring at `angleDegrees`, counter-clockwise from the x axis
// as OpenCV turns pictures. No mark when the angle is not finite.
QImage resultPicture(const QImage &frame, double innerShare, double outerShare, double angleDegrees);
