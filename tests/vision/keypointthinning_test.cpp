/*
 * Checks the thinning of keypoints that lie closer together than a minimum distance, where the one
 * with the weaker response goes. The one-way function compares a keypoint with those after it, so
 * its result depends on the order; the two-way function removes that dependence.
 */
#include "keypointthinning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// Responses differ among these three, so they identify the survivors. kA and kB are 3 apart,
// within the minimum of 5, and kFar is at least 27 from both.
const cv::KeyPoint kA(0.0f, 0.0f, 1.0f, -1.0f, 1.0f);
const cv::KeyPoint kB(3.0f, 0.0f, 1.0f, -1.0f, 2.0f);
const cv::KeyPoint kFar(30.0f, 0.0f, 1.0f, -1.0f, 0.5f);

std::vector<float> responsesOf(const std::vector<cv::KeyPoint> &keypoints)
{
    std::vector<float> responses;
    for (const cv::KeyPoint &k : keypoints)
        responses.push_back(k.response);
    return responses;
}

struct ThinningCase
{
    std::string name;
    std::vector<cv::KeyPoint> keypoints;
    bool bothWays;
    std::vector<float> survivors; // by response, in their order
};

TEST(SuppressCloseKeypoints, DropsAKeypointOutshoneByACloseOneAfterIt)
{
    // Two-way survivors come out in reverse order: kFar, kA, kB gives 2.0, then 0.5. A distance of
    // exactly 5 is not close, so response 9 leaves its neighbour of 1 in place.
    const std::vector<ThinningCase> cases = {
        {"weaker first is dropped", {kA, kB}, false, {2.0f}},
        {"stronger first: the later weaker one is never compared back", {kB, kA}, false, {2.0f, 1.0f}},
        {"both ways, weaker first", {kA, kB}, true, {2.0f}},
        {"both ways, stronger first", {kB, kA}, true, {2.0f}},
        {"far keypoints stay, both ways reversed", {kFar, kA, kB}, true, {2.0f, 0.5f}},
        {"equal responses do not outshine", {kA, cv::KeyPoint(1.0f, 0.0f, 1.0f, -1.0f, 1.0f)}, false, {1.0f, 1.0f}},
        {"the distance must be below the minimum", {kA, cv::KeyPoint(5.0f, 0.0f, 1.0f, -1.0f, 9.0f)}, false,
         {1.0f, 9.0f}},
    };
    for (const ThinningCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<cv::KeyPoint> keypoints = c.keypoints;
        if (c.bothWays)
            suppressCloseKeypointsBothWays(keypoints, 5.0);
        else
            suppressCloseKeypoints(keypoints, 5.0);
        EXPECT_EQ(responsesOf(keypoints), c.survivors);
    }
}

} // namespace
