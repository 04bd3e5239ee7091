#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Spoke-count estimation: how a hub picture differs from itself turned through
// every whole degree, and the count of evenly spaced valleys of that profile.

// Appends 361 values to `profile`, one per whole degree a = 0..360: the L2 norm
// of (R - T) divided by the sum of the ring weight, where T is the picture,
// weighted by ringWeight (default radii) and turned by a about `centre`, and R is
// the weighted picture turned by +1 and back by -1 degree (the same interpolation
// blur as T). Turns are bicubic with a border of 0. A centre with a negative
// coordinate means (cols / 2, rows / 2). A ring weight that sums to 0 (a picture
// too small for the ring) gives 0 everywhere. picture: one channel, any depth,
// not empty; throws cv::Exception otherwise.
void rotationProfile(const cv::Mat &picture, std::vector<float> &profile, cv::Point2f centre = cv::Point2f(-1.0f, -1.0f));

// The centre about which the picture repeats best: of the centres start + (dx, dy),
// dx and dy from -2 to +2 pixels in steps of 0.5 (rows of dy, each from the smallest
// dx), the one whose rotation profile has the smallest sum; the first on a tie.
// picture as for rotationProfile.
cv::Point2f findRotationCentre(const cv::Mat &picture, cv::Point2f start);

// The spoke count 4..24 of a hub picture centred in the picture: the period
// (detectPeriod, half window 5) of its rotation profile after a 3 x 3 Gaussian
// blur of sigma 5 and standardisation to mean 0 and deviation 1. -1 when no count
// fits, -2 when several do. picture: one channel, grey, not empty; throws
// cv::Exception otherwise.
int estimateSpokeCount(const cv::Mat &picture);
