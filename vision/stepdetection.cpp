/*
 * Finds horizontal changes of level by running one-row kernels along the picture. stepEdgeMask
 * thresholds the response of stepFilter, whose kernel comes from stepKernel. findCleanSteps works
 * differently: it takes candidates from sums of neighbouring pixels through findValuePositions,
 * then confirms each one by the pixel sums on both sides.
 */
#include "stepdetection.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr float kValueTolerance = 1e-4f;
constexpr int kRunLength = 30;
constexpr double kRunSlack = 5.0;
constexpr double kNoOnes = 1e-4;
constexpr float kChangeBetweenZeroAndOne = 1.0f;

// A single 1 as the vertical kernel keeps rows from mixing. The matrix is built at the first call
// and shared afterwards.
const cv::Mat &unitColumnKernel()
{
    static const cv::Mat kernel = (cv::Mat_<float>(1, 1) << 1.0f);
    return kernel;
}

bool isCleanStep(double left, double right)
{
    // The slack is exclusive: 26 ones before 0 pass, as 4 < 5, but 25 ones do not.
    const bool onesThenZeros = left > right && std::abs(left - kRunLength) < kRunSlack && right < kNoOnes;
    const bool zerosThenOnes = right > left && left < kNoOnes && std::abs(right - kRunLength) < kRunSlack;
    return onesThenZeros || zerosThenOnes;
}

} // namespace

cv::Mat stepKernel(int n, int type, double x)
{
    CV_Assert(n >= 1 && n % 2 == 1);
    const int half = n / 2;
    cv::Mat kernel(1, n, type, cv::Scalar::all(0));
    kernel.colRange(0, half).setTo(cv::Scalar::all(x));
    kernel.colRange(half + 1, n).setTo(cv::Scalar::all(-x));
    return kernel;
}

cv::Mat stepFilter(const cv::Mat &src, int n)
{
    cv::Mat filtered;
    // Rounds an even n up to the odd length stepKernel demands: 4 and 5 both give 1, 1, 0, -1, -1.
    cv::sepFilter2D(src, filtered, CV_32F, stepKernel(n / 2 * 2 + 1, CV_32F, 1.0), unitColumnKernel(),
                    cv::Point(-1, -1), 0.0, cv::BORDER_DEFAULT);
    return filtered;
}

cv::Mat stepEdgeMask(const cv::Mat &src)
{
    cv::Mat mask;
    cv::threshold(stepFilter(src, 3), mask, 0.0, 1.0, cv::THRESH_BINARY);
    return mask;
}

void findValuePositions(const cv::Mat &m, std::vector<cv::Point> &out, float value, int margin)
{
    CV_Assert(m.empty() || m.type() == CV_32FC1);
    const int skipped = std::max(margin, 0);
    for (int y = 0; y < m.rows; ++y) {
        const float *row = m.ptr<float>(y);
        for (int x = skipped; x < m.cols - skipped; ++x) {
            if (std::abs(row[x] - value) < kValueTolerance)
                out.emplace_back(x, y);
        }
    }
}

double roiSum(const cv::Mat &src, const cv::Rect &rect)
{
    return cv::sum(src(rect))[0];
}

void findCleanSteps(const cv::Mat &src, std::vector<cv::Point> &out, int margin)
{
    // p(x) = src(x - 1) + src(x): 1 exactly where a 0 and a 1 meet.
    const cv::Mat pairKernel = (cv::Mat_<float>(1, 2) << 1.0f, 1.0f);
    cv::Mat pairSums;
    cv::sepFilter2D(src, pairSums, -1, pairKernel, unitColumnKernel(), cv::Point(-1, -1), 0.0, cv::BORDER_DEFAULT);
    std::vector<cv::Point> candidates;
    findValuePositions(pairSums, candidates, kChangeBetweenZeroAndOne, margin);
    // Collected apart from out, so out keeps its old content if a rectangle outside the picture
    // throws.
    std::vector<cv::Point> steps;
    for (const cv::Point &c : candidates) {
        // The candidate itself is the first pixel of the right run: x = 40 sums columns 10 to 39,
        // then 40 to 69.
        const double left = roiSum(src, cv::Rect(c.x - kRunLength, c.y, kRunLength, 1));
        const double right = roiSum(src, cv::Rect(c.x, c.y, kRunLength, 1));
        if (isCleanStep(left, right))
            steps.push_back(c);
    }
    out.swap(steps);
}

} // namespace TrelmoUtils
