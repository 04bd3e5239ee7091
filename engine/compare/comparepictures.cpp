#include "comparepictures.h"

#include "compareconstants.h"
#include "profilegeometries.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace ComparePictures {

namespace {

constexpr double kMaskOn = 255.0;

// The same criterion as the vision library's normalisation, which fills a region
// without such spread with the target mean: OpenCV's float statistics report
// about 1e-6 of the mean for a constant region. The engine refuses such a picture
// instead of comparing a flat fill.
constexpr double kUnresolvedSpreadShareOfMean = 1e-5;

// Steps shared by both normalisations: first channel, CV_32F, the blur.
void blurredFloat(cv::Mat &picture)
{
    if (picture.channels() > 1)
        picture = TrelmoUtils::firstChannel(picture);
    if (picture.type() != CV_32F)
        TrelmoUtils::convertInPlace(picture, CV_32F);
    cv::Mat blurred;
    cv::GaussianBlur(picture, blurred, cv::Size(CompareConstants::kBlurSize, CompareConstants::kBlurSize),
                     CompareConstants::kBlurSigma, CompareConstants::kBlurSigma);
    picture = blurred;
}

bool hasSpread(const cv::Mat &picture, const cv::Mat &mask)
{
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(picture, mean, deviation, mask);
    return std::isfinite(mean[0]) && std::isfinite(deviation[0])
           && deviation[0] > kUnresolvedSpreadShareOfMean * std::abs(mean[0]);
}

// Mean and deviation brought to the targets under `statsMask`; false when it holds no spread.
bool standardised(cv::Mat &picture, const cv::Mat &statsMask, int mean, int deviation)
{
    if (!hasSpread(picture, statsMask))
        return false;
    TrelmoUtils::normalizeMeanStd(picture, picture, mean, deviation, statsMask);
    return true;
}

// normalizeWeighted's masks from the pixels below the limit (`valid`, CV_8U 0 or 255).
WeightedMasks masksOf(const cv::Mat &valid, const cv::Mat &ringMask, const cv::Mat &weights)
{
    WeightedMasks masks;
    masks.statistics = valid & ringMask & (weights > 0);
    // weights x valid, made in place to keep one picture fewer alive.
    valid.convertTo(masks.profileWeights, CV_32F);
    cv::multiply(weights, masks.profileWeights, masks.profileWeights);
    return masks;
}

// normalizeWeighted's steps after the blur.
bool normalizeBlurred(cv::Mat &picture, const WeightedMasks &masks, int mean, int deviation)
{
    if (!standardised(picture, masks.statistics, mean, deviation))
        return false;
    picture = ProfileGeometries::radial(picture.size())->normalize(picture, masks.profileWeights,
                                                                   CompareConstants::kRadialScale);
    return true;
}

} // namespace

bool greyPicture(const cv::Mat &picture, cv::Mat &grey)
{
    grey.release();
    if (picture.empty() || picture.depth() != CV_8U)
        return false;
    if (picture.channels() == 1) {
        grey = picture;
        return true;
    }
    // Colour pictures (BGR, BGRA) are converted; other channel counts are refused.
    return TrelmoUtils::toGray(picture, grey);
}

int squareSide(int width)
{
    const float side = static_cast<float>(width) / CompareConstants::kSideDivisor
                       / static_cast<float>(CompareConstants::kOuterSideMultiple);
    return CompareConstants::kOuterSideMultiple * static_cast<int>(side);
}

namespace {

cv::Mat resizedToSquare(const cv::Mat &picture, int side)
{
    cv::Mat resized;
    cv::resize(picture, resized, cv::Size(side, side), 0.0, 0.0, cv::INTER_LINEAR);
    return resized;
}

} // namespace

cv::Mat resizeSample(const cv::Mat &picture)
{
    const int side = squareSide(picture.cols);
    return side > 0 ? resizedToSquare(picture, side) : cv::Mat();
}

std::vector<cv::Mat> resizeSamples(const std::vector<cv::Mat> &pictures)
{
    std::vector<cv::Mat> resized;
    if (pictures.empty())
        return resized;
    const int side = squareSide(pictures.front().cols);
    if (side <= 0)
        return resized;
    for (const cv::Mat &picture : pictures)
        resized.push_back(resizedToSquare(picture, side));
    return resized;
}

bool normalizeImage(cv::Mat &picture, const cv::Mat &ringMask, int mean, int deviation, int limit)
{
    blurredFloat(picture);
    cv::Mat dilatedRing;
    cv::dilate(ringMask, dilatedRing, cv::Mat::ones(3, 3, CV_8U), cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
               cv::morphologyDefaultBorderValue());
    const cv::Mat statsMask = (picture < limit) & dilatedRing;
    if (!standardised(picture, statsMask, mean, deviation))
        return false;
    cv::Mat profileWeights;
    statsMask.convertTo(profileWeights, CV_32F, 1.0 / kMaskOn);
    picture = ProfileGeometries::radial(picture.size())->normalize(picture, profileWeights,
                                                                   CompareConstants::kRadialScale);
    return true;
}

bool normalizeWeighted(cv::Mat &picture, const cv::Mat &ringMask, const cv::Mat &weights, int mean, int deviation,
                       int limit)
{
    blurredFloat(picture);
    return normalizeBlurred(picture, masksOf(picture < limit, ringMask, weights), mean, deviation);
}

WeightedMasks belowLimitMasks(const cv::Mat &ringMask, const cv::Mat &weights)
{
    return masksOf(cv::Mat(weights.size(), CV_8U, cv::Scalar(kMaskOn)), ringMask, weights);
}

bool normalizeWeighted(cv::Mat &picture, const WeightedMasks &masks, int mean, int deviation)
{
    blurredFloat(picture);
    return normalizeBlurred(picture, masks, mean, deviation);
}

cv::Mat validShare(const cv::Mat &picture, int limit)
{
    cv::Mat share;
    cv::Mat(picture < limit).convertTo(share, CV_32F, 1.0 / kMaskOn);
    return share;
}

} // namespace ComparePictures
