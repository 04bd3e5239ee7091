/*
 * Builds hub pictures, comparison models and angle helpers for rotation-search tests. A test
 * typically describes a hub with searchHub, draws it with floatHub, turns it with turnedBy and
 * compares the angle found by means of angleGap.
 */
#include "searchmodels.h"

#include "imagecomparemodel.h"

#include "resampling.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullTurn = 360.0;
constexpr int kGeneratorSide = 440; // the generator's default picture side

} // namespace

SyntheticHubParams searchHub(int spokes, int side)
{
    SyntheticHubParams p;
    p.spokeCount = spokes;
    // At most half of the hub disc's circumference is spoke.
    p.spokeWidth = std::min(30.0f, static_cast<float>(3.14159265 * p.hubRadius / spokes));
    p.valvePitchRadius = 120.0f;
    p.valveHoleRadius = 9.0f;
    p.valveAngleDeg = p.spokePhaseDeg; // on the first spoke, where it stands out most
    p.noiseSigma = 2.0f;
    // The lengths above are meant for a picture of 440 pixels a side, so resizing has to come last
    // to take them all along.
    return side == kGeneratorSide ? p : resizedTo(p, side);
}

cv::Mat floatHub(const SyntheticHubParams &params)
{
    cv::Mat picture;
    drawSyntheticHub(params).convertTo(picture, CV_32F);
    return picture;
}

cv::Mat turnedBy(const cv::Mat &picture, float degrees)
{
    return TrelmoUtils::rotateAboutPoint(picture, TrelmoUtils::imageCenter(picture), degrees);
}

void makeSearchModel(ImageCompareModel &model, const cv::Mat &base)
{
    model.setBaseImage(base);
    model.setWeightMat(cv::Mat::ones(base.size(), CV_32F));
    model.buildMasks();
}

cv::Mat smoothRandom(cv::Size size, uint64_t seed)
{
    cv::Mat picture(size, CV_32F);
    cv::RNG(seed).fill(picture, cv::RNG::UNIFORM, 0.0, 255.0);
    // The kernel size of 0 x 0 lets OpenCV derive it from the sigma of 2.
    cv::GaussianBlur(picture, picture, cv::Size(0, 0), 2.0);
    return picture;
}

double angleGap(double a, double b)
{
    // For 350 and 10 the difference is 340, and the smaller of 340 and 20 is 20. The remainder
    // first drops full turns: 725 against 0 leaves 5.
    const double d = std::fmod(std::fabs(a - b), kFullTurn);
    return std::min(d, kFullTurn - d);
}
