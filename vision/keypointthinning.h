#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Thinning of crowded keypoints by their response.
namespace TrelmoUtils {

// Drops every keypoint that has, later in the list, a keypoint closer than
// `minDistance` pixels with a strictly larger response; the survivors keep
// their order. A keypoint is only compared with those after it.
void suppressCloseKeypoints(std::vector<cv::KeyPoint> &keypoints, double minDistance);

// suppressCloseKeypoints, then the list reversed and thinned again, so every
// keypoint is compared with its neighbours on both sides. The survivors end
// in reversed order.
void suppressCloseKeypointsBothWays(std::vector<cv::KeyPoint> &keypoints, double minDistance);

} // namespace TrelmoUtils
