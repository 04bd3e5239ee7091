#include "angularprofile.h"

#include "imageconversion.h"
#include "planegeometry.h"
#include "safedivision.h"

#include <algorithm>
#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr int kDegreesPerTurn = 360;
// Half the angle in degrees that one pixel subtends at radius r is this / r:
// half a radian.
constexpr double kHalfRadianDegrees = 28.6479;
// No arc is wider than the full circle; without the cap a pixel a hair away
// from a sub-pixel centre would loop over millions of degrees.
constexpr float kLargestHalfArcDegrees = 180.0f;

int binCountFor(float binWidth)
{
    return static_cast<int>(std::floor(static_cast<float>(static_cast<double>(kDegreesPerTurn) / binWidth)));
}

// Adds value × covered / span and weight × covered / span, evaluated in that
// order, to the bins of the whole degree `degree` (any integer, wrapped onto
// 0..359); `covered` is how much of the arc the degree takes, in degrees.
struct DegreeBins
{
    float *values;
    float *weights;

    void add(int degree, float value, float weight, float covered, float span) const
    {
        const int bin = normalizeAngle(degree);
        values[bin] += value * covered / span;
        weights[bin] += weight * covered / span;
    }
};

} // namespace

void angularProfile(const cv::Mat &values, const cv::Mat &weights, cv::Mat &profile, cv::Mat &weightProfile,
                    cv::Point2f centre, float binWidth, cv::Mat *angleMap, cv::Mat *radiusMap)
{
    CV_Assert(binWidth > 0.0f && binWidth <= 1.0f);
    const int binCount = binCountFor(binWidth);
    profile = cv::Mat::zeros(1, binCount, CV_32F);
    weightProfile = cv::Mat::zeros(1, binCount, CV_32F);
    cv::Mat angles;
    cv::Mat radii;
    if (!values.empty()) {
        CV_Assert(values.type() == CV_32FC1 && weights.type() == CV_32FC1 && weights.size() == values.size());
        angles.create(values.size(), CV_32F);
        radii.create(values.size(), CV_32F);

        cv::Mat xOffsets(1, values.cols, CV_32F);
        for (int x = 0; x < values.cols; ++x)
            xOffsets.at<float>(x) = static_cast<float>(x) - centre.x;
        cv::Mat yOffsets(1, values.cols, CV_32F);
        const DegreeBins bins{profile.ptr<float>(), weightProfile.ptr<float>()};

        for (int y = 0; y < values.rows; ++y) {
            yOffsets.setTo(static_cast<float>(y) - centre.y);
            cv::Mat radiusRow = radii.row(y);
            cv::Mat angleRow = angles.row(y);
            cv::cartToPolar(xOffsets, yOffsets, radiusRow, angleRow, true);

            const float *valueRow = values.ptr<float>(y);
            const float *weightRow = weights.ptr<float>(y);
            const float *r = radii.ptr<float>(y);
            const float *a = angles.ptr<float>(y);
            for (int x = 0; x < values.cols; ++x) {
                if (r[x] == 0.0f)
                    continue;
                const float weight = weightRow[x];
                const float value = valueRow[x] * weight;
                const float half = std::min(static_cast<float>(kHalfRadianDegrees / r[x]), kLargestHalfArcDegrees);
                const float lo = a[x] - half;
                const float hi = a[x] + half;
                const float span = 2.0f * half;
                // Truncation toward zero: a negative lo of -2.4 starts at degree -2.
                const int firstDegree = static_cast<int>(lo);
                const int lastDegree = static_cast<int>(hi);
                bins.add(firstDegree, value, weight, firstDegree + 1 - lo, span);
                bins.add(lastDegree, value, weight, hi - lastDegree, span);
                for (int k = firstDegree + 1; k < lastDegree; ++k)
                    bins.add(k, value, weight, 1.0f, span);
            }
        }
    }
    if (angleMap)
        *angleMap = angles;
    if (radiusMap)
        *radiusMap = radii;
}

void scaleByAngleProfile(cv::Mat &img, const cv::Mat &ratio, const cv::Mat &angleMap)
{
    if (img.empty())
        return;
    CV_Assert(img.type() == CV_32FC1 && angleMap.type() == CV_32FC1 && angleMap.size() == img.size());
    CV_Assert(ratio.depth() == CV_32F && ratio.isContinuous() && ratio.total() >= kDegreesPerTurn);
    const float *ratioPerDegree = ratio.ptr<float>();
    for (int y = 0; y < img.rows; ++y) {
        float *imgRow = img.ptr<float>(y);
        const float *angleRow = angleMap.ptr<float>(y);
        for (int x = 0; x < img.cols; ++x) {
            // cv::cartToPolar gives exactly 360 for a hair below the x axis.
            const int degree = normalizeAngle(static_cast<int>(angleRow[x]));
            imgRow[x] = imgRow[x] * ratioPerDegree[degree];
        }
    }
}

void applyProfileRatio(cv::Mat &img, const cv::Mat &profileImg, cv::Point2f, float, const cv::Mat &profileRef,
                       const cv::Mat &angleMap)
{
    scaleByAngleProfile(img, safeDivide(profileRef, profileImg), angleMap);
}

void matchAngularProfile(cv::Mat &img, const cv::Mat &weights, cv::Point2f centre, float binWidth,
                         const cv::Mat &reference)
{
    CV_Assert(reference.size() == img.size());
    cv::Mat imgProfile;
    cv::Mat weightProfile;
    cv::Mat angleMap;
    angularProfile(img, weights, imgProfile, weightProfile, centre, binWidth, &angleMap, nullptr);
    imgProfile = safeDivide(imgProfile, weightProfile);

    cv::Mat refProfile;
    angularProfile(reference, weights, refProfile, weightProfile, centre, binWidth, nullptr, nullptr);
    refProfile = safeDivide(refProfile, weightProfile);

    applyProfileRatio(img, imgProfile, centre, binWidth, refProfile, angleMap);
}

void normalizeAngularProfile(cv::Mat &img, const cv::Mat &weights, cv::Point2f centre, float binWidth,
                             float targetMean)
{
    const cv::Mat effectiveWeights = weights.empty() ? cv::Mat::ones(img.size(), CV_32F) : weights;
    cv::Mat working = img;
    if (working.channels() > 1)
        working = firstChannel(working);
    if (working.type() != CV_32F)
        convertInPlace(working, CV_32F);

    cv::Mat profile;
    cv::Mat weightProfile;
    cv::Mat angleMap;
    angularProfile(working, effectiveWeights, profile, weightProfile, centre, binWidth, &angleMap, nullptr);
    profile = safeDivide(profile, weightProfile);
    scaleByAngleProfile(working, safeDivide(targetMean, profile), angleMap);
    img = working;
}

} // namespace TrelmoUtils
