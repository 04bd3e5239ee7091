/*
 * Finds a wheel's valve hole in a picture, or measures the band in which a clicked hole lies. Both
 * public methods first turn the picture to grey, then take the scale from the wheel circle.
 * locate() goes on to search the band's ring and measure a blob at the best spot, while bandAt()
 * measures the blob at the click and divides its sizes by the wheel radius. So a band taken from
 * one picture can be applied to another of a different size. Search buffers come from a pool that
 * copies of a locator share.
 */
#include "valvelocator.h"

#include "circlepixelpasses.h"
#include "comparepictures.h"
#include "darkblob.h"
#include "hxbenginelog.h"
#include "locatorworkspaces.h"
#include "planegeometry.h"

#include <algorithm>
#include <cmath>

using namespace PositioningConstants;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The picture as 8-bit grey, sharing a grey picture's data; empty with `error` set
// when it cannot be searched.
cv::Mat greyPicture(const cv::Mat &picture, int &error)
{
    // An empty matrix is singled out first, so that a caller can tell a missing picture from one
    // of the wrong type or size.
    if (picture.empty()) {
        error = PositioningError::kEmptyPicture;
        return cv::Mat();
    }
    cv::Mat grey;
    if (!ComparePictures::greyPicture(picture, grey) || std::min(picture.cols, picture.rows) < kMinPictureSide) {
        error = PositioningError::kUnusablePicture;
        return cv::Mat();
    }
    error = PositioningError::kNone;
    return grey;
}

// Degrees counter-clockwise on the screen from the +x axis, in [0, 360).
double screenAngle(cv::Point2d from, cv::Point2d to)
{
    // Rows grow downwards, so the y difference is taken as from minus to. From (100, 100) to (100,
    // 50) this is atan2(50, 0), or 90 degrees: straight up on the screen.
    const double angle = TrelmoUtils::normalizeAngle(std::atan2(from.y - to.y, to.x - from.x) * 180.0 / kPi);
    // Keeps the range half open: a result that rounds up to 360 becomes 0.
    return angle >= 360.0 ? 0.0 : angle;
}

ValveLocation searchRing(const cv::Mat &grey, const ValveBand &band, const ValveLocator::Parts &parts,
                         LocatorWorkspace &workspace)
{
    // Starts as "valve not found" with kNotFoundAngle, so the bare returns below report a search
    // in vain, along with whatever was measured by then.
    ValveLocation location;
    location.wheel = findWheelCircle(grey, workspace.circles);
    const double radius = location.wheel.radius;
    location.innerRadius = band.inner * radius;
    location.outerRadius = band.outer * radius;
    location.holeRadius = band.holeRadius * radius;
    if (location.holeRadius < kMinHoleRadius) {
        location.error = PositioningError::kUnusableBand;
        location.angle = kFailedAngle;
        return location;
    }
    const std::optional<RingSpot> spot = parts.ringSpot(grey, location.wheel.centre, location.innerRadius,
                                                        location.outerRadius, location.holeRadius, workspace.ring);
    if (!spot)
        return location;
    // Stored before the check, so a rejected spot still reports how close it came.
    location.score = spot->score;
    if (spot->score < kMinScore)
        return location;
    const int halfWindow = static_cast<int>(std::ceil(kBlobWindowShare * location.holeRadius));
    // The threshold lies midway between the hole's grey and its surroundings: a core of 40 and a
    // ring of 120 give 80.
    const std::optional<DarkBlob> blob = darkBlobAt(grey, spot->position, halfWindow, (spot->core + spot->ring) / 2.0);
    // Area of a full disc of the expected radius, about 314 pixels for a radius of 10; blobs far
    // smaller or larger are not taken for the hole.
    const double expectedArea = kPi * location.holeRadius * location.holeRadius;
    if (!blob || blob->area < kMinBlobAreaRatio * expectedArea || blob->area > kMaxBlobAreaRatio * expectedArea)
        return location;
    location.error = PositioningError::kNone;
    location.centre = blob->centre;
    location.angle = screenAngle(location.wheel.centre, blob->centre);
    return location;
}

} // namespace

ValveLocator::ValveLocator()
    : ValveLocator(Parts{&fastestCirclePixelPasses(), darkestRingSpot})
{
}

ValveLocator::ValveLocator(const Parts &parts)
    : m_parts(parts)
    , m_workspaces(std::make_shared<LocatorWorkspaces>(*parts.circlePasses))
{
}

ValveLocation ValveLocator::locate(const cv::Mat &picture, const ValveBand &band) const
{
    ValveLocation failed;
    failed.angle = kFailedAngle;
    if (!band.isValid()) {
        failed.error = PositioningError::kUnusableBand;
        return failed;
    }
    try {
        const cv::Mat grey = greyPicture(picture, failed.error);
        if (grey.empty())
            return failed;
        // Held by name until searchRing returns, since the search works in these buffers
        // throughout.
        const LocatorWorkspaces::Lease workspace = m_workspaces->borrow();
        return searchRing(grey, band, m_parts, *workspace);
    } catch (const cv::Exception &e) {
        qCWarning(hxbEngineLog) << "locate: the image library failed:" << e.what();
        failed.error = PositioningError::kInternalFailure;
        return failed;
    }
}

std::optional<ValveBand> ValveLocator::bandAt(const cv::Mat &picture, cv::Point2d click) const
{
    try {
        int error = PositioningError::kNone;
        const cv::Mat grey = greyPicture(picture, error);
        if (grey.empty())
            return std::nullopt;
        // Here the lease is a temporary that ends with this statement; the blob steps below do
        // without the workspace.
        const WheelCircle wheel = findWheelCircle(grey, m_workspaces->borrow()->circles);
        const int halfWindow = static_cast<int>(std::ceil(kClickWindowWheelShare * wheel.radius));
        const std::optional<DarkBlob> blob =
            darkBlobAt(grey, click, halfWindow, windowOtsuThreshold(grey, click, halfWindow));
        if (!blob)
            return std::nullopt;
        // Radius of the disc with the blob's area, so an irregular outline still gives one size.
        const double hole = std::sqrt(blob->area / kPi);
        const double distance = std::hypot(blob->centre.x - wheel.centre.x, blob->centre.y - wheel.centre.y);
        ValveBand band;
        // Clamped at 0 for a hole close to the wheel centre. For a hole of 10 at distance 100 on a
        // wheel of 200, a margin share of 2 would give a band from 0.4 to 0.6.
        band.inner = std::max(0.0, distance - kBandMarginShare * hole) / wheel.radius;
        band.outer = (distance + kBandMarginShare * hole) / wheel.radius;
        band.holeRadius = hole / wheel.radius;
        if (!band.isValid())
            return std::nullopt;
        return band;
    } catch (const cv::Exception &e) {
        qCWarning(hxbEngineLog) << "bandAt: the image library failed:" << e.what();
        return std::nullopt;
    }
}
