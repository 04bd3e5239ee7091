#include "ringspot.h"

#include "positioningconstants.h"
#include "ringstrip.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace PositioningConstants;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Sums of a strip's samples over the core's columns about each column, added up over the rows
// (kept in sums): a box is the difference of two entries. Integers, so every sum is exact.
class ColumnWindowSums
{
public:
    ColumnWindowSums(const cv::Mat &samples, const RingStrip &strip, cv::Mat &sums)
        : m_sums(sums)
    {
        sums.create(strip.rows + 1, strip.columns, CV_64F);
        sums.row(0).setTo(0.0);
        const int half = strip.coreHalf;
        for (int k = 0; k < strip.rows; ++k) {
            const uchar *row = samples.ptr<uchar>(k);
            const double *above = sums.ptr<double>(k);
            double *sum = sums.ptr<double>(k + 1);
            int window = 0;
            for (int j = 0; j < 2 * half; ++j)
                window += row[j];
            for (int column = half; column + half < strip.columns; ++column) {
                window += row[column + half];
                sum[column] = above[column] + window;
                window -= row[column - half];
            }
        }
    }

    // The sum over rows top .. bottom.
    double sum(int top, int bottom, int column) const
    {
        return m_sums.ptr<double>(bottom + 1)[column] - m_sums.ptr<double>(top)[column];
    }

private:
    const cv::Mat &m_sums;
};

// The box sums of darkestSpotOnStrip; without valid marks every sample lies inside the picture.
class StripSums
{
public:
    StripSums(const RingStrip &strip, const cv::Mat &samples, const cv::Mat *valid, RingSpotBuffers &buffers)
        : m_strip(strip)
        , m_values(samples, strip, buffers.greySums)
    {
        if (valid)
            m_valid.emplace(*valid, strip, buffers.validSums);
    }

    bool whole(int row, int column) const
    {
        return !m_valid
            || (m_valid->sum(row - m_strip.coreHalf, row + m_strip.coreHalf, column) >= m_strip.coreArea()
                && m_valid->sum(row - m_strip.neighbourTo, row - m_strip.neighbourFrom, column) >= m_strip.neighbourArea()
                && m_valid->sum(row + m_strip.neighbourFrom, row + m_strip.neighbourTo, column) >= m_strip.neighbourArea());
    }
    double core(int row, int column) const
    {
        return m_values.sum(row - m_strip.coreHalf, row + m_strip.coreHalf, column);
    }
    double before(int row, int column) const
    {
        return m_values.sum(row - m_strip.neighbourTo, row - m_strip.neighbourFrom, column);
    }
    double after(int row, int column) const
    {
        return m_values.sum(row + m_strip.neighbourFrom, row + m_strip.neighbourTo, column);
    }

private:
    const RingStrip &m_strip;
    ColumnWindowSums m_values;
    std::optional<ColumnWindowSums> m_valid;
};

// Samples the strip of grey into buffers.grey and marks in buffers.valid those inside the
// picture; true when all are. One cosine and sine per row.
bool unwrap(const cv::Mat &grey, const RingStrip &strip, RingSpotBuffers &buffers)
{
    buffers.mapX.create(strip.rows, strip.columns, CV_32F);
    buffers.mapY.create(strip.rows, strip.columns, CV_32F);
    buffers.valid.create(strip.rows, strip.columns, CV_8U);
    bool allValid = true;
    for (int k = 0; k < strip.rows; ++k) {
        const double angle = strip.angleOf(k);
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        float *mapX = buffers.mapX.ptr<float>(k);
        float *mapY = buffers.mapY.ptr<float>(k);
        uchar *valid = buffers.valid.ptr<uchar>(k);
        for (int j = 0; j < strip.columns; ++j) {
            const cv::Point2d p = strip.pointOnRay(j, cosine, sine);
            mapX[j] = static_cast<float>(p.x);
            mapY[j] = static_cast<float>(p.y);
            valid[j] = p.x >= 0.0 && p.y >= 0.0 && p.x <= grey.cols - 1 && p.y <= grey.rows - 1;
            allValid = allValid && valid[j];
        }
    }
    cv::remap(grey, buffers.grey, buffers.mapX, buffers.mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    return allValid;
}

} // namespace

RingStrip ringStripFor(cv::Point2d centre, double innerRadius, double outerRadius, double holeRadius)
{
    RingStrip strip;
    strip.coreHalf = std::max(1, static_cast<int>(std::floor(kCoreShare * holeRadius)));
    // Neighbours never overlap the core, and are at least as long as it.
    strip.neighbourFrom = std::max(strip.coreHalf + 1, cvRound(kNeighbourFromShare * holeRadius));
    strip.neighbourTo = std::max(strip.neighbourFrom + 2 * strip.coreHalf, cvRound(kNeighbourToShare * holeRadius));
    if (outerRadius - innerRadius < 2.0 * strip.coreHalf) {
        const double middle = (innerRadius + outerRadius) / 2.0;
        innerRadius = middle - strip.coreHalf;
        outerRadius = middle + strip.coreHalf;
    }
    innerRadius = std::max(innerRadius, 0.0);
    strip.centre = centre;
    strip.innerRadius = innerRadius;
    strip.padRows = strip.neighbourTo;
    strip.turnRows = std::max(360, static_cast<int>(std::ceil(kTwoPi * (innerRadius + outerRadius) / 2.0)));
    strip.columns = static_cast<int>(std::floor(outerRadius - innerRadius)) + 1;
    strip.rows = strip.turnRows + 2 * strip.padRows;
    return strip;
}

std::optional<RingSpot> darkestRingSpot(const cv::Mat &grey, cv::Point2d centre, double innerRadius,
                                        double outerRadius, double holeRadius, RingSpotBuffers &buffers)
{
    const RingStrip strip = ringStripFor(centre, innerRadius, outerRadius, holeRadius);
    const bool allValid = unwrap(grey, strip, buffers);
    // With every sample inside the picture every box is whole: the valid sums are not needed.
    return darkestSpotOnStrip(strip, StripSums(strip, buffers.grey, allValid ? nullptr : &buffers.valid, buffers));
}
