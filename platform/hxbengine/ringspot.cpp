#include "ringspot.h"

#include "positioningconstants.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace PositioningConstants;

namespace {

constexpr double kTwoPi = 6.283185307179586;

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

// The ring unwrapped: row k is the angle 2 pi (k - padRows) / turnRows counter-clockwise
// on the screen from the +x axis (rows before 0 and after a full turn repeat the turn's
// ends), column j the radius innerRadius + j.
struct PolarStrip
{
    cv::Mat grey; // CV_8U
    cv::Mat valid; // CV_8U, 1 where the sample lies inside the picture
    int turnRows = 0;
    int padRows = 0;
    double innerRadius = 0.0;
    cv::Point2d centre;

    cv::Point2d pointAt(int row, int column) const
    {
        const double angle = kTwoPi * (row - padRows) / turnRows;
        const double radius = innerRadius + column;
        return centre + cv::Point2d(radius * std::cos(angle), -radius * std::sin(angle));
    }
};

PolarStrip unwrap(const cv::Mat &grey, cv::Point2d centre, double innerRadius, double outerRadius, int padRows)
{
    PolarStrip strip;
    strip.centre = centre;
    strip.innerRadius = innerRadius;
    strip.padRows = padRows;
    strip.turnRows = std::max(360, static_cast<int>(std::ceil(kTwoPi * (innerRadius + outerRadius) / 2.0)));
    const int columns = static_cast<int>(std::floor(outerRadius - innerRadius)) + 1;
    const int rows = strip.turnRows + 2 * padRows;
    cv::Mat mapX(rows, columns, CV_32F);
    cv::Mat mapY(rows, columns, CV_32F);
    strip.valid = cv::Mat(rows, columns, CV_8U);
    for (int k = 0; k < rows; ++k) {
        for (int j = 0; j < columns; ++j) {
            const cv::Point2d p = strip.pointAt(k, j);
            mapX.at<float>(k, j) = static_cast<float>(p.x);
            mapY.at<float>(k, j) = static_cast<float>(p.y);
            strip.valid.at<uchar>(k, j) = p.x >= 0.0 && p.y >= 0.0 && p.x <= grey.cols - 1 && p.y <= grey.rows - 1;
        }
    }
    cv::remap(grey, strip.grey, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    return strip;
}

} // namespace

std::optional<RingSpot> darkestRingSpot(const cv::Mat &grey, cv::Point2d centre, double innerRadius,
                                        double outerRadius, double holeRadius)
{
    const int coreHalf = std::max(1, static_cast<int>(std::floor(kCoreShare * holeRadius)));
    // Neighbours never overlap the core, and are at least as long as it.
    const int neighbourFrom = std::max(coreHalf + 1, cvRound(kNeighbourFromShare * holeRadius));
    const int neighbourTo = std::max(neighbourFrom + 2 * coreHalf, cvRound(kNeighbourToShare * holeRadius));
    if (outerRadius - innerRadius < 2.0 * coreHalf) {
        const double middle = (innerRadius + outerRadius) / 2.0;
        innerRadius = middle - coreHalf;
        outerRadius = middle + coreHalf;
    }
    innerRadius = std::max(innerRadius, 0.0);
    const PolarStrip strip = unwrap(grey, centre, innerRadius, outerRadius, neighbourTo);
    const BoxSums values(strip.grey);
    const BoxSums valid(strip.valid);

    const int side = 2 * coreHalf + 1;
    const double coreArea = double(side) * side;
    const double neighbourArea = double(neighbourTo - neighbourFrom + 1) * side;
    std::optional<RingSpot> best;
    double bestDifference = 0.0;
    for (int row = strip.padRows; row < strip.padRows + strip.turnRows; ++row) {
        for (int column = coreHalf; column + coreHalf < strip.grey.cols; ++column) {
            const int left = column - coreHalf;
            const int right = column + coreHalf;
            const int beforeTop = row - neighbourTo, beforeBottom = row - neighbourFrom;
            const int afterTop = row + neighbourFrom, afterBottom = row + neighbourTo;
            if (valid.sum(row - coreHalf, left, row + coreHalf, right) < coreArea
                || valid.sum(beforeTop, left, beforeBottom, right) < neighbourArea
                || valid.sum(afterTop, left, afterBottom, right) < neighbourArea)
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
