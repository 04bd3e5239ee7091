#include "ringspot.h"

#include "positioningconstants.h"
#include "ringstrip.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace PositioningConstants;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Sums over inclusive row and column ranges of a matrix, from its integral image (kept in sums).
class BoxSums
{
public:
    BoxSums(const cv::Mat &values, cv::Mat &sums)
        : m_sums(sums)
    {
        cv::integral(values, sums, CV_64F);
    }

    double sum(int top, int left, int bottom, int right) const
    {
        return m_sums.at<double>(bottom + 1, right + 1) - m_sums.at<double>(top, right + 1)
            - m_sums.at<double>(bottom + 1, left) + m_sums.at<double>(top, left);
    }

private:
    const cv::Mat &m_sums;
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

std::optional<RingSpot> darkestSpotOnStrip(const RingStrip &strip, const cv::Mat &samples, const cv::Mat *validSamples,
                                           RingSpotBuffers &buffers)
{
    const BoxSums values(samples, buffers.greySums);
    const std::optional<BoxSums> valid =
        validSamples ? std::optional<BoxSums>(std::in_place, *validSamples, buffers.validSums) : std::nullopt;
    const int coreHalf = strip.coreHalf;
    const int side = 2 * coreHalf + 1;
    const double coreArea = double(side) * side;
    const double neighbourArea = double(strip.neighbourTo - strip.neighbourFrom + 1) * side;
    std::optional<RingSpot> best;
    double bestDifference = 0.0;
    for (int row = strip.padRows; row < strip.padRows + strip.turnRows; ++row) {
        for (int column = coreHalf; column + coreHalf < strip.columns; ++column) {
            const int left = column - coreHalf;
            const int right = column + coreHalf;
            const int beforeTop = row - strip.neighbourTo, beforeBottom = row - strip.neighbourFrom;
            const int afterTop = row + strip.neighbourFrom, afterBottom = row + strip.neighbourTo;
            if (valid
                && (valid->sum(row - coreHalf, left, row + coreHalf, right) < coreArea
                    || valid->sum(beforeTop, left, beforeBottom, right) < neighbourArea
                    || valid->sum(afterTop, left, afterBottom, right) < neighbourArea))
                continue;
            const double core = values.sum(row - coreHalf, left, row + coreHalf, right) / coreArea;
            const double before = values.sum(beforeTop, left, beforeBottom, right) / neighbourArea;
            const double after = values.sum(afterTop, left, afterBottom, right) / neighbourArea;
            const double ring = std::min(before, after);
            if (!best || ring - core > bestDifference) {
                bestDifference = ring - core;
                best = RingSpot{strip.pointAt(row, column), core, ring, 0.0};
            }
        }
    }
    if (best && best->ring > 0.0)
        best->score = std::clamp((best->ring - best->core) / best->ring, 0.0, 1.0);
    return best;
}

std::optional<RingSpot> darkestRingSpot(const cv::Mat &grey, cv::Point2d centre, double innerRadius,
                                        double outerRadius, double holeRadius, RingSpotBuffers &buffers)
{
    const RingStrip strip = ringStripFor(centre, innerRadius, outerRadius, holeRadius);
    const bool allValid = unwrap(grey, strip, buffers);
    // With every sample inside the picture every box is whole: the valid sums are not needed.
    return darkestSpotOnStrip(strip, buffers.grey, allValid ? nullptr : &buffers.valid, buffers);
}
