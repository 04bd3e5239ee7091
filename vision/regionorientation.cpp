/*
 * Finds the direction in which a bright region lies from a point and turns the picture so that
 * this direction becomes 0 degrees. dominantAngle reduces the picture to weights around a
 * brightness level, intensityCentroidAngle turns the weights into an angle, and rotateUpright
 * passes that angle to rotateAboutPoint.
 */
#include "regionorientation.h"

#include "resampling.h"

#include <opencv2/imgproc.hpp>

namespace TrelmoUtils {

namespace {

constexpr double kBrightDeviations = 4.0;

} // namespace

float intensityCentroidAngle(const cv::Mat &weights, cv::Point2f centre)
{
    CV_Assert(weights.empty() || weights.type() == CV_32FC1);
    float weightSum = 0.0f;
    float xSum = 0.0f;
    float ySum = 0.0f;
    for (int y = 0; y < weights.rows; ++y) {
        const float *row = weights.ptr<float>(y);
        for (int x = 0; x < weights.cols; ++x) {
            if (row[x] == 0.0f)
                continue;
            weightSum += row[x];
            xSum += static_cast<float>(x) * row[x];
            ySum += static_cast<float>(y) * row[x];
        }
    }
    // The 0 returned here looks the same as a real direction of 0 degrees, so a picture with no
    // bright region is turned by 0 in rotateUpright.
    if (weightSum == 0.0f)
        return 0.0f;
    const cv::Point2f centroid(xSum / weightSum, ySum / weightSum);
    // y grows downward, so a centroid straight below the centre gives 90.
    return cv::fastAtan2(centroid.y - centre.y, centroid.x - centre.x);
}

double dominantAngle(const cv::Mat &src, cv::Point2f centre, const cv::Mat &mask)
{
    cv::Scalar mean;
    cv::Scalar deviation;
    // The mask limits only the statistics. Bright pixels outside it still count in the weights
    // below.
    cv::meanStdDev(src, mean, deviation, mask);
    cv::Mat excess = src - mean[0];
    const float level = static_cast<float>(kBrightDeviations * deviation[0]);
    // Clearing must come before marking: the other way round, the new ones would themselves fall
    // below any level above 1 and be erased. With mean 10 and deviation 5 the level is 20, so a
    // pixel of 35 ends as 1 and one of 28 as 0.
    excess.setTo(0.0f, excess < level);
    excess.setTo(1.0f, excess > level);
    return intensityCentroidAngle(excess, centre);
}

cv::Mat rotateUpright(const cv::Mat &src, const cv::Mat &mask)
{
    // The same centre must serve for measuring the angle and for turning.
    const cv::Point2f centre(static_cast<float>(src.cols / 2.0), static_cast<float>(src.rows / 2.0));
    // The dominant angle runs clockwise on the screen and a positive turn of
    // rotateAboutPoint counter-clockwise, so turning by the angle itself
    // brings the region back to 0 degrees.
    return rotateAboutPoint(src, centre, static_cast<float>(dominantAngle(src, centre, mask)));
}

} // namespace TrelmoUtils
