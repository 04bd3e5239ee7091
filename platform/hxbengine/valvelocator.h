#pragma once

#include "ringspot.h"
#include "valveband.h"
#include "wheelcircle.h"

#include <opencv2/core.hpp>

#include <memory>
#include <optional>

struct CirclePixelPasses;
class LocatorWorkspaces;

// Error codes of a positioning run, as the positioning map's "error" reports them.
namespace PositioningError {
constexpr int kNone = 0; // the valve hole was found
constexpr int kValveNotFound = 1; // searched, no valve hole on the ring (angle 361)
constexpr int kEmptyPicture = 2; // no picture (angle 365)
constexpr int kUnusablePicture = 3; // not 8-bit with 1, 3 or 4 channels, or under kMinPictureSide (angle 365)
constexpr int kUnusableBand = 4; // the band is invalid, or its hole is under kMinHoleRadius here (angle 365)
constexpr int kInternalFailure = 5; // the image library failed; the reason is logged (angle 365)
} // namespace PositioningError

// The outcome of one search for the valve hole.
//
// Angle convention: degrees from the picture's +x axis (to the right), counter-
// clockwise on the screen as if y pointed up, measured from the wheel centre to
// the valve hole's centre; a found valve has 0 <= angle < 360. Angles from 361 on
// mean "not found": kNotFoundAngle when the ring was searched in vain,
// kFailedAngle when the picture or band could not be searched.
struct ValveLocation
{
    int error = PositioningError::kValveNotFound;
    double angle = PositioningConstants::kNotFoundAngle;
    cv::Point2d centre; // the valve hole's centre, pixels (x column, y row); (0, 0) when not found
    // The darkest spot's contrast against its ring: (ring - core) / ring on 0..1, ring and
    // core being the mean grey levels of its ring neighbours and of the hole's middle.
    double score = 0.0;
    WheelCircle wheel; // where the wheel was taken to be; zero when nothing was searched
    double innerRadius = 0.0, outerRadius = 0.0, holeRadius = 0.0; // the ring searched, pixels

    bool found() const { return error == PositioningError::kNone; }
};

// Locates the valve hole of a hub picture on the ring its positioning task expects
// it: the wheel circle (findWheelCircle) scales the band to pixels, the darkest
// hole-sized spot of the ring (darkestRingSpot) whose score reaches kMinScore is
// measured as a compact blob (darkBlobAt, area within kMinBlobAreaRatio ..
// kMaxBlobAreaRatio of the expected hole), and the blob's centroid is the valve
// centre. The buffers of its searches are kept for the next, shared with its copies;
// one locator may serve several threads at once.
class ValveLocator
{
public:
    // What a locator searches with; every choice gives the same results.
    struct Parts
    {
        const CirclePixelPasses *circlePasses; // the circle detector's per-pixel passes
        // The darkest ring spot, as darkestRingSpot finds it.
        std::optional<RingSpot> (*ringSpot)(const cv::Mat &grey, cv::Point2d centre, double innerRadius,
                                            double outerRadius, double holeRadius, RingSpotBuffers &buffers);
    };

    // The fastest passes of this processor and darkestRingSpot.
    ValveLocator();
    // parts.circlePasses must outlive the locator and its copies.
    explicit ValveLocator(const Parts &parts);

    // picture: 8-bit grey, BGR or BGRA; it is only read. Never throws: failures come
    // back as the error codes above.
    ValveLocation locate(const cv::Mat &picture, const ValveBand &band) const;

    // The band of the hole at `click` (pixels) on a picture as locate takes it: the
    // compact dark blob within kClickWindowWheelShare of the wheel radius about the
    // click (Otsu's threshold of that window), its radius sqrt(area / pi) and a ring
    // from kBandMarginShare hole radii inside it to as far outside, all as shares of
    // the wheel radius. Empty when there is no such blob or the picture is unusable.
    std::optional<ValveBand> bandAt(const cv::Mat &picture, cv::Point2d click) const;

private:
    Parts m_parts;
    std::shared_ptr<LocatorWorkspaces> m_workspaces;
};
