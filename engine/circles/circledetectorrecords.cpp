/*
 * Runs circle and ellipse fits on stretches of the pixel pool and appends arcs and candidates with
 * their coverage filled in. A stretch outside the pool is logged and comes back as a huge fit
 * error, which the callers' error limits refuse. A circular arc is appended first and then
 * compared with the arc before it, which may absorb it. The angle helpers share one convention: a
 * range whose start is not below its end runs through 0, and equal ends mean a full turn.
 */
#include "circledetectorrecords.h"

#include "hxcircleslog.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullTurn = 2 * M_PI;
constexpr double kMaxMergeError = 1.5;         // pixels
constexpr double kMaxMergeRadiusShare = 0.25;  // of the smaller radius
constexpr double kMaxMergeEndDistance = 10.0;  // pixels

bool holdsRun(const PixelPool &pool, int offset, int count)
{
    if (pool.holds(offset, count))
        return true;
    qCWarning(hxCirclesLog) << "CircleDetector: pixel run" << offset << count << "lies outside the pixel pool";
    return false;
}

// Joins the last arc of the list into the one before when both come from one segment, turn the
// same way and lie on one circle.
void mergeWithPreviousArc(std::vector<CircleArc> &arcs, const PixelPool &pool)
{
    if (arcs.size() < 2)
        return;
    CircleArc &previous = arcs[arcs.size() - 2];
    const CircleArc &last = arcs.back();
    if (previous.segmentIndex != last.segmentIndex || previous.turn != last.turn || previous.isEllipse
        || last.isEllipse)
        return;
    // Radii 100 and 120 pass, as 20 is within 0.25 * 100.
    if (std::fabs(previous.r - last.r) > kMaxMergeRadiusShare * std::min(previous.r, last.r))
        return;
    // Measured from the end of the earlier arc to the start of the later one, so the order of the
    // two in the list matters.
    if (std::hypot(previous.endX - last.startX, previous.endY - last.startY) > kMaxMergeEndDistance)
        return;
    // The pixels of consecutive arcs of a segment follow each other in the pool.
    const CircleFit fit = fitCircleRun(pool, previous.poolOffset, previous.pixelCount + last.pixelCount);
    if (!(fit.error <= kMaxMergeError))
        return;
    // Nothing in the list has changed up to this point, so every early return leaves both arcs as
    // they were.
    AngleSet angles;
    insertAngleRange(angles, previous.startAngle, previous.endAngle);
    insertAngleRange(angles, last.startAngle, last.endAngle);
    previous.xc = fit.xc;
    previous.yc = fit.yc;
    previous.r = fit.r;
    previous.circleFitError = fit.error;
    previous.pixelCount += last.pixelCount;
    previous.endX = last.endX;
    previous.endY = last.endY;
    angles.coveredRange(previous.startAngle, previous.endAngle);
    previous.coverRatio = angularSpan(previous.startAngle, previous.endAngle) / kFullTurn;
    // Must come last: the reference to the absorbed arc is invalid from here on.
    arcs.pop_back();
}

} // namespace

// The joining and validation stages append to these lists without emptying them, so results of an
// earlier run would otherwise mix with the next.
void CircleWorkLists::clear()
{
    pool.clear();
    lines.clear();
    segmentLineIndex.clear();
    linePairs.clear();
    candidates.clear();
    validCandidates.clear();
    mergedCandidates.clear();
    detectedArcs.clear();
    circularJoins.clear();
    segmentJoins.clear();
    ellipticalJoins.clear();
    sampleXs.clear();
    sampleYs.clear();
}

CircleFit fitCircleRun(const PixelPool &pool, int offset, int count)
{
    CircleFit fit;
    // Otherwise the default error of 1e20 remains.
    if (holdsRun(pool, offset, count))
        fitCircle(pool.xs(offset), pool.ys(offset), count, fit.xc, fit.yc, fit.r, fit.error);
    return fit;
}

double fitEllipseRun(const PixelPool &pool, int offset, int count, EllipseEquation &equation)
{
    if (!holdsRun(pool, offset, count))
        return kNoEllipseFit;
    // Fitted into a local, so the caller's equation changes only on success.
    EllipseEquation fitted;
    if (!fitEllipse(pool.xs(offset), pool.ys(offset), count, fitted, 1))
        return kNoEllipseFit;
    const double error = ellipseFitError(fitted, pool.xs(offset), pool.ys(offset), count);
    // NaN and infinity become the one failure value, which callers may then compare for equality.
    if (!std::isfinite(error))
        return kNoEllipseFit;
    equation = fitted;
    return error;
}

double angularSpan(double start, double end)
{
    // From 5.5 to 1.0 the span is 6.283 - 5.5 + 1.0 = 1.783.
    return start < end ? end - start : kFullTurn - start + end;
}

void insertAngleRange(AngleSet &set, double start, double end)
{
    if (start < end) {
        set.insert(start, end);
        return;
    }
    set.insert(start, kFullTurn);
    set.insert(0, end);
}

void addCircleCandidate(std::vector<CircleCandidate> &list, const CircleFit &fit, int poolOffset, int pixelCount)
{
    CircleCandidate candidate;
    candidate.xc = fit.xc;
    candidate.yc = fit.yc;
    candidate.r = fit.r;
    candidate.circleFitError = fit.error;
    // With r = 50, 157 pixels give about 0.5, the least coverage at which validateCandidates
    // retries a failed circle as an ellipse.
    candidate.coverRatio = pixelCount / (kFullTurn * fit.r);
    candidate.poolOffset = poolOffset;
    candidate.pixelCount = pixelCount;
    list.push_back(candidate);
}

void addEllipseCandidate(std::vector<CircleCandidate> &list, const CircleFit &fit, const EllipseEquation &equation,
                         double ellipseFitError, int poolOffset, int pixelCount)
{
    CircleCandidate candidate;
    candidate.xc = fit.xc;
    candidate.yc = fit.yc;
    candidate.r = fit.r;
    candidate.circleFitError = fit.error;
    candidate.coverRatio = pixelCount / ellipsePerimeter(equation);
    candidate.poolOffset = poolOffset;
    candidate.pixelCount = pixelCount;
    candidate.equation = equation;
    candidate.ellipseFitError = ellipseFitError;
    candidate.isEllipse = true;
    list.push_back(candidate);
}

void addCircleArc(std::vector<CircleArc> &arcs, CircleArc arc, const PixelPool &pool)
{
    // Any coverage set by the caller is replaced; here it is an angle share and not a pixel share.
    arc.coverRatio = angularSpan(arc.startAngle, arc.endAngle) / kFullTurn;
    arc.isEllipse = false;
    arcs.push_back(arc);
    mergeWithPreviousArc(arcs, pool);
}

void addEllipseArc(std::vector<CircleArc> &arcs, CircleArc arc, double overlap)
{
    // An overlap of a quarter turn leaves the factor 0.75, so 300 pixels on a perimeter of 600
    // give 0.375 instead of 0.5.
    arc.coverRatio = (1 - overlap / kFullTurn) * arc.pixelCount / ellipsePerimeter(arc.equation);
    arc.isEllipse = true;
    arcs.push_back(arc);
}
