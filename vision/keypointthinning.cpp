#include "keypointthinning.h"

#include "planegeometry.h"

#include <algorithm>

namespace TrelmoUtils {

void suppressCloseKeypoints(std::vector<cv::KeyPoint> &keypoints, double minDistance)
{
    std::vector<cv::KeyPoint> survivors;
    survivors.reserve(keypoints.size());
    for (size_t i = 0; i < keypoints.size(); ++i) {
        const cv::KeyPoint &candidate = keypoints[i];
        const bool outshone = std::any_of(keypoints.begin() + static_cast<std::ptrdiff_t>(i) + 1, keypoints.end(),
                                          [&](const cv::KeyPoint &later) {
                                              return pointDistance(candidate.pt, later.pt) < minDistance
                                                  && later.response > candidate.response;
                                          });
        if (!outshone)
            survivors.push_back(candidate);
    }
    keypoints.swap(survivors);
}

void suppressCloseKeypointsBothWays(std::vector<cv::KeyPoint> &keypoints, double minDistance)
{
    suppressCloseKeypoints(keypoints, minDistance);
    std::reverse(keypoints.begin(), keypoints.end());
    suppressCloseKeypoints(keypoints, minDistance);
}

} // namespace TrelmoUtils
