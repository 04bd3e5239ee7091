#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Picture steps that training, comparison and calibration of a comparison model
// share: the grey input, the square the pictures are reduced to, and the two
// normalisations under a ring mask.
namespace ComparePictures {

// `picture` as the one-channel 8-bit grey picture the engine works on: itself
// (sharing pixels) when it is one already, the grey conversion of an 8-bit BGR
// or BGRA colour picture. False (grey left empty) for an empty picture and for
// every other kind (16-bit, float, two channels): their grey values would not
// fit the model's 8-bit grey limit.
bool greyPicture(const cv::Mat &picture, cv::Mat &grey);

// Side of the square a picture of width `width` is reduced to:
// 4 x trunc(width / 2.8846154 / 4), in single precision. 0 below 12 pixels.
int squareSide(int width);

// `picture` resized (bilinear) to the square of its own width's side; empty
// when that side is 0.
cv::Mat resizeSample(const cv::Mat &picture);

// Every picture resized (bilinear) to the square of the first picture's side;
// an empty list, or a first picture narrower than 12 pixels, gives an empty list.
std::vector<cv::Mat> resizeSamples(const std::vector<cv::Mat> &pictures);

// Normalisation under a ring mask, in place: the picture (its first channel, as
// CV_32F) is blurred (3 x 3 Gaussian, sigma 5), brought to `mean` and
// `deviation` under the statistics mask (picture < limit AND the ring dilated
// by one pixel), and divided per radius about (cols / 2, rows / 2) by its mean
// under that mask, times 125. ringMask: CV_8U of the picture's size. False, with
// the picture blurred but not normalised, when the statistics mask holds no
// spread (a constant or black picture, or a mask that selects nothing).
bool normalizeImage(cv::Mat &picture, const cv::Mat &ringMask, int mean, int deviation, int limit);

// Normalisation under a ring mask and a weight map, in place: as normalizeImage,
// but the statistics mask is (picture < limit) AND the ring (not dilated) AND
// (weights > 0), and the per-radius profile is weighted by weights x 255 where
// the picture is below `limit`. weights: CV_32F of the picture's size. False as
// for normalizeImage.
bool normalizeWeighted(cv::Mat &picture, const cv::Mat &ringMask, const cv::Mat &weights, int mean, int deviation,
                       int limit);

// The masks of normalizeWeighted once the picture is blurred: the statistics
// mask (CV_8U) and the per-radius profile's weights (CV_32F).
struct WeightedMasks
{
    cv::Mat statistics;
    cv::Mat profileWeights;
};

// normalizeWeighted's masks for a picture that lies below the limit
// throughout once blurred: they depend on the ring and the weights only.
WeightedMasks belowLimitMasks(const cv::Mat &ringMask, const cv::Mat &weights);

// normalizeWeighted with its masks made beforehand (belowLimitMasks) of a
// picture that lies below the limit throughout once blurred.
bool normalizeWeighted(cv::Mat &picture, const WeightedMasks &masks, int mean, int deviation);

// CV_32F of the picture's size: 1 where picture < limit, 0 elsewhere.
cv::Mat validShare(const cv::Mat &picture, int limit);

} // namespace ComparePictures
