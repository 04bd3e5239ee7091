#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Sampling of a circular profile at evenly spaced positions.
namespace TrelmoUtils {

// For i = 0..n-1, the position of the smallest value (the first one on a tie)
// of `profile` within ±w entries of floor(i × (C - 1) / n), the window cut at
// both ends of the profile; C is the profile's length. positions (resized to
// n) receive those positions, peaks (1 × (n + 1), CV_32F) their values, and
// peaks[n] repeats peaks[0] so the samples close into a circle.
// profile: 1 × C CV_32F, C >= 1; n >= 1; w >= 0. Throws cv::Exception otherwise.
void samplePeaks(const cv::Mat &profile, cv::Mat &peaks, std::vector<int> &positions, int n, int w);

} // namespace TrelmoUtils
