#include "referencelocatorparts.h"

#include "referencepixelpasses.h"
#include "ringstrip.h"

#include <opencv2/imgproc.hpp>

namespace {

// Sums over inclusive row and column ranges of a matrix, from its integral image.
class BoxSums
{
public:
    explicit BoxSums(const cv::Mat &values) { cv::integral(values, m_sums, CV_64F); }

    double sum(int top, int left, int bottom, int right) const
    {
        return m_sums.at<double>(bottom + 1, right + 1) - m_sums.at<double>(top, right + 1)
            - m_sums.at<double>(bottom + 1, left) + m_sums.at<double>(top, left);
    }

private:
    cv::Mat m_sums;
};

// The box sums of darkestSpotOnStrip as they first were: from integral images of the samples and
// of their valid marks, every box checked.
class IntegralSums
{
public:
    IntegralSums(const RingStrip &strip, const cv::Mat &samples, const cv::Mat &valid)
        : m_strip(strip)
        , m_values(samples)
        , m_valid(valid)
    {
    }

    bool whole(int row, int column) const
    {
        return !(sumOf(m_valid, row - m_strip.coreHalf, row + m_strip.coreHalf, column) < m_strip.coreArea()
                 || sumOf(m_valid, row - m_strip.neighbourTo, row - m_strip.neighbourFrom, column) < m_strip.neighbourArea()
                 || sumOf(m_valid, row + m_strip.neighbourFrom, row + m_strip.neighbourTo, column) < m_strip.neighbourArea());
    }
    double core(int row, int column) const { return sumOf(m_values, row - m_strip.coreHalf, row + m_strip.coreHalf, column); }
    double before(int row, int column) const
    {
        return sumOf(m_values, row - m_strip.neighbourTo, row - m_strip.neighbourFrom, column);
    }
    double after(int row, int column) const
    {
        return sumOf(m_values, row + m_strip.neighbourFrom, row + m_strip.neighbourTo, column);
    }

private:
    double sumOf(const BoxSums &sums, int top, int bottom, int column) const
    {
        return sums.sum(top, column - m_strip.coreHalf, bottom, column + m_strip.coreHalf);
    }

    const RingStrip &m_strip;
    BoxSums m_values;
    BoxSums m_valid;
};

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
// every box summed from integral images and checked for samples outside the picture.
std::optional<RingSpot> referenceRingSpot(const cv::Mat &grey, cv::Point2d centre, double innerRadius,
                                          double outerRadius, double holeRadius, RingSpotBuffers &)
{
    const RingStrip strip = ringStripFor(centre, innerRadius, outerRadius, holeRadius);
    cv::Mat samples, valid;
    unwrapPerSample(grey, strip, samples, valid);
    return darkestSpotOnStrip(strip, IntegralSums(strip, samples, valid));
}

} // namespace

ValveLocator::Parts referenceValveLocatorParts()
{
    return {&referenceCirclePixelPasses(), referenceRingSpot};
}
