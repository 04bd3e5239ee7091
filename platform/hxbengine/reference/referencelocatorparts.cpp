#include "referencelocatorparts.h"

#include "referencepixelpasses.h"
#include "ringstrip.h"

#include <opencv2/imgproc.hpp>

namespace {

// The ring unwrapped as it first was: a sine and cosine per sample, fresh maps.
void unwrapPerSample(const cv::Mat &grey, const RingStrip &strip, cv::Mat &samples, cv::Mat &valid)
{
    cv::Mat mapX(strip.rows, strip.columns, CV_32F);
    cv::Mat mapY(strip.rows, strip.columns, CV_32F);
    valid = cv::Mat(strip.rows, strip.columns, CV_8U);
    for (int k = 0; k < strip.rows; ++k) {
        for (int j = 0; j < strip.columns; ++j) {
            const cv::Point2d p = strip.pointAt(k, j);
            mapX.at<float>(k, j) = static_cast<float>(p.x);
            mapY.at<float>(k, j) = static_cast<float>(p.y);
            valid.at<uchar>(k, j) = p.x >= 0.0 && p.y >= 0.0 && p.x <= grey.cols - 1 && p.y <= grey.rows - 1;
        }
    }
    cv::remap(grey, samples, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
}

// The ring search as it first was: every sample unwrapped on its own into fresh buffers, and
// every box checked for samples outside the picture.
std::optional<RingSpot> referenceRingSpot(const cv::Mat &grey, cv::Point2d centre, double innerRadius,
                                          double outerRadius, double holeRadius, RingSpotBuffers &)
{
    const RingStrip strip = ringStripFor(centre, innerRadius, outerRadius, holeRadius);
    cv::Mat samples, valid;
    unwrapPerSample(grey, strip, samples, valid);
    RingSpotBuffers fresh;
    return darkestSpotOnStrip(strip, samples, &valid, fresh);
}

} // namespace

ValveLocator::Parts referenceValveLocatorParts()
{
    return {&referenceCirclePixelPasses(), referenceRingSpot};
}
