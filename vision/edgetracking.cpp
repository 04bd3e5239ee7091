/*
 * Turns a picture into a per-pixel edge response and finds one edge column per row by dynamic
 * programming. Each tracker computes the response, smooths the picture along its rows as a guide
 * for continuity, and then accumulates, backtracks and differences through optimalPathDP. Those
 * three steps work on the same matrices and must keep that order. Input that yields no response
 * ends the tracking early, with path and scores left as they were.
 */
#include "edgetracking.h"

#include "optimalpath.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr double kKernelSigma = 4.0;
constexpr int kPathWindow = 4;
constexpr double kDarkEdgeWeight = 0.2;
constexpr double kFullGrey = 255.0;
constexpr int kSobelAperture = 3;
constexpr int kBrightEdge = 0;
constexpr int kSmoothedEdge = 1;
constexpr int kTwiceSmoothedEdge = 2;
constexpr int kDarkWeightedEdge = 3;
constexpr int kDarkMarkedEdge = 4;
// The edge pair's settings.
constexpr int kPairKernelSize = 12;
constexpr int kPairDarkThreshold = 40;
constexpr int kPairSmoothSize = 31;
// The weight trackEdge would compute for a smoothness exponent of 2.
constexpr float kPairWeight = 100.0f / 255.0f;

cv::Mat gaussianRow(int size)
{
    // getGaussianKernel returns a column whose taps sum to 1; transposed, it filters along the
    // rows only and leaves neighbouring rows unmixed.
    return cv::getGaussianKernel(size, kKernelSigma, CV_64F).t();
}

cv::Mat filtered(const cv::Mat &src, const cv::Mat &kernel)
{
    cv::Mat out;
    // The float output keeps negative sums, which an 8-bit result would cut to 0 before the
    // absolute value is taken. The anchor (-1, -1) means the kernel's centre, tap 6 of 12.
    cv::filter2D(src, out, CV_32F, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_DEFAULT);
    return out;
}

} // namespace

void edgeResponse(const cv::Mat &src, cv::Mat &dst, int kernelSize, int darkThreshold, int mode)
{
    if (mode < kBrightEdge || mode > kDarkMarkedEdge)
        return;
    if (src.empty() || kernelSize < 1 || src.channels() != 1) {
        dst = cv::Mat();
        return;
    }
    const cv::Mat gaussian = gaussianRow(kernelSize);
    cv::Mat derivative = gaussian.clone();
    // Negating the left half makes the sum right minus left. With 12 taps each half weighs 0.5, so
    // a step from 0 to 200 gives 100 at its first bright column. The clone above keeps the plain
    // Gaussian intact for the dark-weighted mode.
    derivative.colRange(0, kernelSize / 2) *= -1.0;
    cv::Mat response;
    switch (mode) {
    case kBrightEdge:
        cv::Sobel(src, response, CV_32F, 1, 0, kSobelAperture, 1.0, 0.0, cv::BORDER_DEFAULT);
        response = cv::abs(response);
        break;
    case kSmoothedEdge:
        response = cv::abs(filtered(src, derivative));
        break;
    case kTwiceSmoothedEdge:
        response = cv::abs(filtered(cv::Mat(cv::abs(filtered(src, derivative))), derivative));
        break;
    case kDarkWeightedEdge:
        // The darkness term runs from 0 on white to 51 on black; a smoothed grey of 55 adds 0.2 ×
        // 200 = 40.
        response = cv::abs(filtered(src, derivative)) + kDarkEdgeWeight * (kFullGrey - filtered(src, gaussian));
        break;
    default: {
        // The comparison gives 255 where the picture is dark.
        cv::Mat dark;
        cv::Mat(src < darkThreshold).convertTo(dark, CV_32F);
        response = cv::abs(filtered(src, derivative)) + dark;
        break;
    }
    }
    // dst is assigned only once the filters have read src, so both may be the same matrix.
    dst = response;
}

void trackEdge(const cv::Mat &image, std::vector<int> &path, std::vector<float> &scores, int kernelSize,
               int smoothSize, float smoothnessExponent, int darkThreshold, int mode)
{
    cv::Mat response;
    edgeResponse(image, response, kernelSize, darkThreshold, mode);
    if (response.empty() || smoothSize < 1)
        return;
    const cv::Mat guide = filtered(image, gaussianRow(smoothSize));
    // The exponent works in powers of ten: 0 gives 1/255, 1 gives 10/255.
    const float weight = std::pow(10.0f, smoothnessExponent) / 255.0f;
    // The accumulation works on response, which the backtracking then reads, so both calls need
    // the same window.
    optimalPathDP::accumulateRows(response, kPathWindow, weight, guide);
    optimalPathDP::backtrackRows(response, path, scores, kPathWindow);
    optimalPathDP::differenceScores(scores);
}

void trackEdgePair(const cv::Mat &left, const cv::Mat &right, int width, std::vector<int> &path,
                   std::vector<float> &scores)
{
    cv::Mat leftResponse;
    cv::Mat rightResponse;
    edgeResponse(left, leftResponse, kPairKernelSize, kPairDarkThreshold, kTwiceSmoothedEdge);
    edgeResponse(right, rightResponse, kPairKernelSize, kPairDarkThreshold, kTwiceSmoothedEdge);
    if (leftResponse.empty() || rightResponse.empty())
        return;
    const cv::Mat leftGuide = filtered(left, gaussianRow(kPairSmoothSize));
    const cv::Mat rightGuide = filtered(right, gaussianRow(kPairSmoothSize));
    optimalPathDP::accumulateRowsPair(leftResponse, rightResponse, leftGuide, rightGuide, width, kPathWindow,
                                      kPairWeight);
    // Backtracking through the left matrix makes path a column of the left picture; the right edge
    // follows from it by adding width.
    optimalPathDP::backtrackRows(leftResponse, path, scores, kPathWindow);
    optimalPathDP::differenceScores(scores);
}

} // namespace TrelmoUtils
