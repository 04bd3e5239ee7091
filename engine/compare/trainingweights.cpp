/*
 * Holds the per-pixel arithmetic that training applies to its float weight maps. The two
 * difference functions turn a picture and its compare base into a map of disagreement.
 * lowerWeights then shrinks a weight map in place by such a map, so the scale passed to it has to
 * match the range the map was scaled to.
 */
#include "trainingweights.h"

#include "compareconstants.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

namespace TrainingWeights {

using namespace CompareConstants;

bool hasTwoValues(const cv::Mat &map)
{
    double lowest = 0.0;
    double highest = 0.0;
    cv::minMaxIdx(map, &lowest, &highest);
    return lowest != highest;
}

void symmetrizeWeight(const cv::Mat &source, cv::Mat &destination, int spokes)
{
    // The ceiling is the neutral start of the running minimum and also caps the result. With 5
    // spokes the step is 72, so the turns are 72, 144, 216 and 288 degrees.
    cv::Mat symmetric(source.size(), source.type(), cv::Scalar::all(kWeightCeiling));
    const float step = static_cast<float>(360.0 / spokes);
    const cv::Point2f centre(static_cast<float>(source.cols / 2.0), static_cast<float>(source.rows / 2.0));
    const cv::Mat kernel = cv::Mat::ones(3, 3, CV_32F);
    for (int k = 1; k < spokes; ++k) {
        const cv::Mat turned = TrelmoUtils::rotateAboutPoint(source, centre, static_cast<float>(k) * step);
        cv::Mat dilated;
        cv::dilate(turned, dilated, kernel);
        symmetric = cv::min(symmetric, dilated);
    }
    destination = symmetric;
}

float weightFactor(float value, double scale)
{
    return static_cast<float>(1.0 - value / scale);
}

void lowerWeights(const cv::Mat &difference, double scale, cv::Mat &weights)
{
    for (int y = 0; y < difference.rows; ++y) {
        const float *differenceRow = difference.ptr<float>(y);
        float *weightRow = weights.ptr<float>(y);
        for (int x = 0; x < difference.cols; ++x) {
            // With a scale of 255, a difference of 51 leaves 0.8 of the weight and one of 255
            // leaves nothing.
            if (differenceRow[x] != 0.0f)
                weightRow[x] *= weightFactor(differenceRow[x], scale);
        }
    }
}

cv::Mat largeOuterDifferences(const cv::Mat &picture, const cv::Mat &base)
{
    const cv::Mat difference = cv::abs(picture - base);
    // The masked copy writes only the pixels above the limit, so the others have to be zero
    // beforehand.
    cv::Mat large = cv::Mat::zeros(difference.size(), difference.type());
    difference.copyTo(large, difference > kOuterDifferenceLimit);
    if (cv::sum(large)[0] != 0.0)
        large = TrelmoUtils::normalizeMinMax(large, 0.0, kDifferenceScale);
    return large;
}

cv::Mat weightedInnerDifferences(const cv::Mat &picture, const cv::Mat &base, const cv::Mat &ringWeights,
                                 const cv::Mat &weights)
{
    cv::Mat difference = cv::abs(picture - base);
    difference = difference.mul(ringWeights).mul(weights);
    // A constant map has no span between minimum and maximum to stretch.
    if (hasTwoValues(difference))
        difference = TrelmoUtils::normalizeMinMax(difference, 0.0, kDifferenceScale);
    return difference;
}

} // namespace TrainingWeights
