/*
 * Converts matrices for display in three independent ways: to bytes, to a scaled picture with grey
 * spread to BGR, and to BGRA with opaque alpha.
 */
#include "displayconversion.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr double kUnitToBytes = 255.0;
constexpr double kOpaque = 255.0;

} // namespace

cv::Mat to8U(const cv::Mat &src)
{
    if (src.empty())
        return cv::Mat();
    double largest = 0.0;
    // minMaxIdx finds a maximum in one-channel data, hence the reshape, which copies nothing.
    cv::minMaxIdx(src.reshape(1), nullptr, &largest);
    cv::Mat bytes;
    // A largest value of at most 1 is taken as a 0..1 range, whatever the type: 0.5 becomes 128,
    // and a byte mask of 0 and 1 becomes 0 and 255.
    src.convertTo(bytes, CV_8U, largest <= 1.0 ? kUnitToBytes : 1.0);
    return bytes;
}

cv::Mat toDisplayImage(const cv::Mat &src, float scale)
{
    if (src.empty() || !(scale > 0.0f) || !std::isfinite(scale))
        return cv::Mat();
    const bool grey = src.channels() == 1;
    if (grey && src.depth() != CV_8U && src.depth() != CV_16U && src.depth() != CV_32F)
        return cv::Mat();
    cv::Mat scaled;
    if (scale != 1.0f) {
        const double width = std::round(static_cast<double>(src.cols) * scale);
        const double height = std::round(static_cast<double>(src.rows) * scale);
        // Three pixels at scale 0.1 round to 0, a size cv::resize cannot produce.
        if (width < 1.0 || height < 1.0)
            return cv::Mat();
        cv::resize(src, scaled, cv::Size(), scale, scale, cv::INTER_LINEAR);
    } else {
        scaled = src.clone();
    }
    if (grey)
        cv::cvtColor(scaled, scaled, cv::COLOR_GRAY2BGR);
    return scaled;
}

cv::Mat toBgra(const cv::Mat &src)
{
    const int channels = src.channels();
    if (src.empty() || src.depth() != CV_8U || (channels != 1 && channels != 3 && channels != 4))
        return cv::Mat();
    cv::Mat bgra(src.size(), CV_8UC4, cv::Scalar::all(kOpaque));
    // The arrays are source and target channel pairs. Target channel 3 is not among them, so alpha
    // stays 255 and a source alpha is ignored.
    const int greyToColour[] = {0, 0, 0, 1, 0, 2};
    const int colourToColour[] = {0, 0, 1, 1, 2, 2};
    cv::mixChannels(&src, 1, &bgra, 1, channels == 1 ? greyToColour : colourToColour, 3);
    return bgra;
}

} // namespace TrelmoUtils
