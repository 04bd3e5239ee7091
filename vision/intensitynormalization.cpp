#include "intensitynormalization.h"

#include <cmath>

namespace TrelmoUtils {

namespace {

// OpenCV accumulates the statistics of float data with rounding: a constant
// float region can report a deviation of about 1e-6 of its mean instead of 0.
// Anything below this share of the mean is no spread that can be scaled.
constexpr double kUnresolvedStdShareOfMean = 1e-5;

cv::Mat filledLike(const cv::Mat &src, double value)
{
    return cv::Mat(src.size(), src.type(), cv::Scalar::all(value));
}

} // namespace

void normalizeMeanStd(const cv::Mat &src, cv::Mat &dst, double mean, double stddev, const cv::Mat &mask)
{
    if (src.empty()) {
        dst = cv::Mat();
        return;
    }
    cv::Scalar srcMean;
    cv::Scalar srcStd;
    cv::meanStdDev(src, srcMean, srcStd, mask);
    const double m = srcMean[0];
    const double s = srcStd[0];
    if (s <= kUnresolvedStdShareOfMean * std::abs(m)) {
        dst = filledLike(src, mean);
        return;
    }
    const double scale = stddev / s;
    const double offset = mean - m * stddev / s;
    dst = src * scale + cv::Scalar::all(offset);
}

cv::Mat normalizeMinMax(const cv::Mat &src, double lo, double hi, const cv::Mat &mask)
{
    if (src.empty())
        return cv::Mat();
    double minValue = 0.0;
    double maxValue = 0.0;
    cv::minMaxIdx(src, &minValue, &maxValue, nullptr, nullptr, mask);
    // A mask that selects nothing reports 0 for both.
    if (maxValue == minValue)
        return filledLike(src, lo);
    const double s = (hi - lo) / (maxValue - minValue);
    return src * s + cv::Scalar::all(lo - minValue * s);
}

} // namespace TrelmoUtils
