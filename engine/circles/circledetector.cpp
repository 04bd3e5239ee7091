/*
 * Turns the edge segments found by the base class into circles and ellipses, all within the
 * constructor. Closed segments are fitted whole; the others are cut into lines, and runs of lines
 * that keep turning the same way become arcs or, when nearly complete, candidates at once. The
 * steps hand their results on through the shared work lists, so their order is fixed: each reads
 * what earlier ones appended. Arcs and candidates refer to their pixels by offset and count in a
 * common pool, and only the last step writes the result members.
 */
#include "circledetector.h"

#include "circledetectorrecords.h"
#include "circledetectorworkspace.h"
#include "hxcircleslog.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

constexpr double kFullTurn = 2 * M_PI;
// Edge segments shorter than this give nothing (pixels).
constexpr int kMinSegmentPixels = 12;
// Segments of at least this many pixels whose ends meet are fitted whole.
constexpr int kMinClosedSegmentPixels = 24;
constexpr double kMinClosingDistance = 3.0; // pixels
constexpr double kMaxClosedFitError = 1.5;  // pixels
// A closed ellipse whose axes differ more than this is not a hub contour.
constexpr double kMaxAxisRatio = 8.0;
// Line cutting.
constexpr int kMinLineLength = 6;     // pixels
constexpr double kLineError = 1.0;    // pixels
constexpr double kMaxLineGap = 15.0;  // pixels between the end of a line and the start of the next
// Turn angles usable in an arc (radians).
constexpr double kMinTurn = M_PI / 30;
// In degrees a usable turn is 6 to 60 in the first pass and 6 to about 94.7 in the second, which
// works on what the first left over.
constexpr double kMaxTurnFirstPass = M_PI / 3;
constexpr double kMaxTurnSecondPass = 1.6534698176788385; // pi / 1.9
// Two-line runs accepted without a borrowed line.
constexpr double kMinWeakTurn = M_PI / 12;
constexpr double kMaxWeakTurn = M_PI / 4;
constexpr int kMinWeakPixels = 40;
// A sixteenth of a turn, 22.5 degrees.
constexpr double kMinWeakCoverage = 0.0625;
// Fit limits of runs and sub-arcs (pixels).
constexpr double kShortRunError = 1.0;
constexpr double kLongRunError = 1.5;
constexpr int kLongRunLines = 3; // e - j at which a run counts as long
constexpr double kFullCircleCoverage = 0.87;
constexpr double kCircleLimit = 1.5;
constexpr double kClosingDistanceRadii = 1.72;
constexpr double kOpenEllipseCoverage = 0.25;
constexpr double kOpenEllipseError = 0.75;
constexpr double kSubArcWindowError = 1.0;
constexpr double kSubArcExtendError = 1.5;
// Sigma of the blur the validation takes its gradients from.
constexpr double kValidationSigma = 0.5;

double distance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

// True when v is finite and truncates to an int without overflow.
bool fitsInt(double v)
{
    // A NaN fails both comparisons and is refused as well.
    return v > INT_MIN && v < INT_MAX;
}

// Fills the circle part of an arc from a fit and its pool pixels; the ellipse part keeps its
// defaults unless the caller sets it. count must be at least 1, as the first and last pixels
// become the arc's ends.
CircleArc circularArc(const CircleFit &fit, const PixelPool &pool, int offset, int count, int turn, int segment)
{
    CircleArc arc;
    arc.xc = fit.xc;
    arc.yc = fit.yc;
    arc.r = fit.r;
    arc.circleFitError = fit.error;
    arcAngles(fit.xc, fit.yc, fit.r, pool.xs(offset), pool.ys(offset), count, arc.startAngle, arc.endAngle);
    arc.turn = turn;
    arc.segmentIndex = segment;
    arc.startX = static_cast<int>(pool.xs(offset)[0]);
    arc.startY = static_cast<int>(pool.ys(offset)[0]);
    arc.endX = static_cast<int>(pool.xs(offset)[count - 1]);
    arc.endY = static_cast<int>(pool.ys(offset)[count - 1]);
    arc.poolOffset = offset;
    arc.pixelCount = count;
    return arc;
}

} // namespace

CircleDetector::CircleDetector(cv::Mat image)
    : CircleDetector(std::move(image), nullptr)
{
}

CircleDetector::CircleDetector(cv::Mat image, CircleDetectorWorkspace &workspace)
    : CircleDetector(std::move(image), &workspace)
{
}

// The light blur of the edge segments is not needed: validation blurs the source itself.
CircleDetector::CircleDetector(cv::Mat image, CircleDetectorWorkspace *workspace)
    : EdgeDrawingPF(std::move(image), workspace, false)
{
    if (!segments.empty()) {
        CircleWorkLists &ws = this->workspace().lists();
        ws.clear();
        findClosedSegmentsAndLines(ws);
        buildLinePairs(ws);
        detectArcs(ws);
        joinCircularArcs(ws);
        joinSegmentArcs(ws);
        joinEllipticalArcs(ws);
        candidatesFromArcs(ws);
        // Gradients for validation come from a lighter blur of the source.
        cv::GaussianBlur(srcImage, smoothImage, cv::Size(), kValidationSigma, 0);
        // Taken after the blur, which may give smoothImage a new buffer.
        smoothPixels = smoothImage.ptr<uchar>();
        validateCandidates(ws);
        mergeCandidates(ws);
        writeResults(ws);
        qCDebug(hxCirclesLog).nospace() << "CircleDetector: " << width << "x" << height << " picture, "
                                       << segmentCount << " edge segments, " << ws.lines.size() << " lines, "
                                       << ws.candidates.size() << " candidates, " << ws.validCandidates.size()
                                       << " valid, " << circleCount << " circles, " << ellipseCount
                                       << " ellipses";
    }
}

CircleDetector::~CircleDetector() = default;

void CircleDetector::findClosedSegmentsAndLines(CircleWorkLists &ws) const
{
    size_t totalPoints = 0;
    for (const std::vector<cv::Point> &segment : segments)
        totalPoints += segment.size();
    ws.pool.reserve(8 * totalPoints);
    ws.candidates.reserve(8 * static_cast<size_t>(width + height));
    // Lines of segment i occupy the range from entry i up to, but not including, entry i + 1,
    // hence the one extra entry. Segments with 4, 0 and 3 lines give 0, 4, 4, 7, so a segment
    // skipped or fitted whole simply has an empty range.
    ws.segmentLineIndex.assign(static_cast<size_t>(segmentCount) + 1, 0);

    for (int i = 0; i < segmentCount; ++i) {
        ws.segmentLineIndex[i] = static_cast<int>(ws.lines.size());
        const std::vector<cv::Point> &segment = segments[i];
        const int n = static_cast<int>(segment.size());
        if (n < kMinSegmentPixels)
            continue;
        const int offset = ws.pool.used();
        ws.pool.write(offset, segment.data(), n);

        const cv::Point &first = segment.front();
        const cv::Point &last = segment.back();
        // n / (2 pi) is the radius of a circle with n pixels on its rim, and the ends may lie a
        // quarter of that apart: about 4 pixels for n = 100. Below 76 pixels the minimum of 3
        // applies.
        const double closingLimit = std::max(n / kFullTurn / 4, kMinClosingDistance);
        if (n >= kMinClosedSegmentPixels && distance(first.x, first.y, last.x, last.y) <= closingLimit) {
            const CircleFit circle = fitCircleRun(ws.pool, offset, n);
            EllipseEquation equation;
            double ellipseError = kNoEllipseFit;
            if (circle.error > kMaxClosedFitError)
                ellipseError = fitEllipseRun(ws.pool, offset, n, equation);
            if (circle.error <= kMaxClosedFitError) {
                addCircleCandidate(ws.candidates, circle, offset, n);
                // Pixels are committed only when a candidate refers to them. Lines need no pool
                // pixels later on, because they index into the segment itself.
                ws.pool.commit(n);
                continue;
            }
            if (ellipseError <= kMaxClosedFitError) {
                // Only the centre is replaced by that of the ellipse; radius and error stay those
                // of the circle fit.
                CircleFit centred = circle;
                double axisA, axisB;
                ellipseCentreAndAxes(equation, centred.xc, centred.yc, axisA, axisB);
                const double larger = std::max(axisA, axisB);
                const double smaller = std::min(axisA, axisB);
                const bool finite = std::isfinite(centred.xc) && std::isfinite(centred.yc) && std::isfinite(axisA)
                    && std::isfinite(axisB);
                if (finite && smaller > 0 && larger < kMaxAxisRatio * smaller) {
                    addEllipseCandidate(ws.candidates, centred, equation, ellipseError, offset, n);
                    ws.pool.commit(n);
                }
                // Reached for a refused axis ratio too: such a segment gives neither a candidate
                // nor lines.
                continue;
            }
        }
        splitChainIntoLines(ws.pool.xs(offset), ws.pool.ys(offset), n, i, ws.lines, kMinLineLength, kLineError);
    }
    ws.segmentLineIndex[segmentCount] = static_cast<int>(ws.lines.size());
}

// Entry j describes the turn from line j to the line after it, so linePairs runs parallel to lines
// and both share the index ranges of segmentLineIndex.
void CircleDetector::buildLinePairs(CircleWorkLists &ws) const
{
    ws.linePairs.assign(ws.lines.size(), LinePairInfo());
    for (int s = 0; s < segmentCount; ++s) {
        const int first = ws.segmentLineIndex[s];
        const int end = ws.segmentLineIndex[s + 1];
        for (int j = first; j < end; ++j) {
            // The last line of a segment pairs with its first one.
            const ChainLine &line = ws.lines[j];
            const ChainLine &next = ws.lines[j + 1 < end ? j + 1 : first];
            LinePairInfo &pair = ws.linePairs[j];
            if (distance(line.endX, line.endY, next.startX, next.startY) >= kMaxLineGap)
                continue; // too far apart: the defaults say so
            const double d1x = line.endX - line.startX, d1y = line.endY - line.startY;
            const double d2x = next.endX - next.startX, d2y = next.endY - next.startY;
            const double cosine = (d1x * d2x + d1y * d2y) / (std::hypot(d1x, d1y) * std::hypot(d2x, d2y));
            // Rounding can push the cosine of parallel lines just past 1, where acos would give
            // NaN.
            pair.angle = std::acos(std::clamp(cosine, -1.0, 1.0));
            // The cross product gives the side of the turn: from (10, 0) to (10, 10) it is 100, so
            // the sign is 1, with an angle of pi / 4.
            pair.sign = d1x * d2y - d1y * d2x >= 0 ? 1 : -1;
        }
    }
}

void CircleDetector::detectArcs(CircleWorkLists &ws) const
{
    ws.detectedArcs.reserve(2 * ws.candidates.size() + ws.lines.size() / 3);
    const int longestLine = std::max(width, height) / 5;
    // The first pass goes through all segments before the wider turn limit is tried. The taken
    // flags outlast it, so the second pass starts no run at a line already used.
    for (int pass = 1; pass <= 2; ++pass)
        for (int s = 0; s < segmentCount; ++s)
            detectArcsInSegment(ws, s, pass, longestLine);
}

void CircleDetector::detectArcsInSegment(CircleWorkLists &ws, int s, int pass, int longestLine) const
{
    const int f = ws.segmentLineIndex[s];
    const int l = ws.segmentLineIndex[s + 1];
    if (l - f < 2)
        return;
    const double maxTurn = pass == 1 ? kMaxTurnFirstPass : kMaxTurnSecondPass;
    std::vector<LinePairInfo> &pairs = ws.linePairs;
    const std::vector<ChainLine> &lines = ws.lines;
    const auto usable = [maxTurn](double angle) { return angle >= kMinTurn && angle <= maxTurn; };
    // Tests line k together with its turn into the next line. The last line of a run is therefore
    // reached through the turn before it, and its own length and turn are not tested.
    const auto extends = [&](int k) {
        return !pairs[k].taken && lines[k].pixelCount < longestLine && usable(pairs[k].angle);
    };
    // Leaves out line to: the last line of a run stays free and can start the next one.
    const auto takeLines = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            pairs[k].taken = true;
    };

    int j = f;
    while (j < l - 1) {
        if (!extends(j)) {
            ++j;
            continue;
        }
        int e = j + 1;
        while (e < l - 1 && extends(e) && pairs[e].sign == pairs[j].sign)
            ++e;

        // Two-line runs are weak: they need a clear turn or a line borrowed across the wrap.
        const bool weak = e == j + 1;
        int prefix = -1, suffix = -1;
        if (weak) {
            const int shorter = std::min(lines[j].pixelCount, lines[e].pixelCount);
            const int longer = std::max(lines[j].pixelCount, lines[e].pixelCount);
            // Lines of 30 and 15 pixels pass, as 45 is at least 40 and 30 is no more than twice
            // 15; lines of 25 and 12 fail with a sum of 37.
            const bool clearTurn = pairs[j].angle >= kMinWeakTurn && pairs[j].angle <= kMaxWeakTurn
                && shorter + longer >= kMinWeakPixels && longer <= 2 * shorter;
            if (!clearTurn) {
                // pairs[l - 1] is the turn from the segment's last line into its first, so it
                // tells whether a run at either end can borrow the line across the wrap.
                if (j == f && usable(pairs[l - 1].angle)) {
                    prefix = l - 1;
                } else if (e == l - 1 && usable(pairs[l - 1].angle)) {
                    suffix = f;
                } else {
                    // Nothing is marked here, so the second pass looks at this pair again.
                    j = e;
                    continue;
                }
            }
        }

        const int offset = ws.pool.used();
        int n = 0;
        const auto collect = [&](int k) {
            const ChainLine &line = lines[k];
            // Copied from the segment line by line, which makes the run contiguous in the pool and
            // leaves out pixels that lie between two lines.
            ws.pool.write(offset + n, segments[s].data() + line.firstPixel, line.pixelCount);
            n += line.pixelCount;
        };
        if (prefix >= 0)
            collect(prefix);
        for (int k = j; k <= e; ++k)
            collect(k);
        if (suffix >= 0)
            collect(suffix);
        ws.pool.commit(n);

        const CircleFit fit = fitCircleRun(ws.pool, offset, n);
        // Counts pixels as arc length: 157 pixels on a radius of 100 cover about a quarter of the
        // circle.
        const double coverage = n / (kFullTurn * fit.r);
        if (weak && coverage < kMinWeakCoverage) {
            // Marked as taken so that the second pass does not fit the same weak pair again.
            pairs[j].taken = true;
            j = e;
            continue;
        }
        // A borrowed line steadies the fit but does not belong to the arc. With a prefix of 20
        // pixels, offset 500 and n = 70, the arc keeps 50 pixels from 520 on.
        const int keptOffset = offset + (prefix >= 0 ? lines[prefix].pixelCount : 0);
        const int kept = n - (prefix >= 0 ? lines[prefix].pixelCount : 0) - (suffix >= 0 ? lines[suffix].pixelCount : 0);

        // Runs of two or three lines must fit within 1.0 pixel, longer ones within 1.5.
        const double runLimit = e - j < kLongRunLines ? kShortRunError : kLongRunError;
        if (fit.error <= runLimit) {
            if (coverage >= kFullCircleCoverage && fit.error <= kCircleLimit)
                addCircleCandidate(ws.candidates, fit, keptOffset, kept);
            else
                addCircleArc(ws.detectedArcs, circularArc(fit, ws.pool, keptOffset, kept, pairs[j].sign, s), ws.pool);
            takeLines(j, e);
            j = e;
            continue;
        }

        // The circle fit failed, so an ellipse is tried: for a run that nearly closes, or in the
        // first pass for an open one of at least a quarter turn. The open one has to meet a
        // tighter limit.
        const bool closing = distance(ws.pool.xs(offset)[0], ws.pool.ys(offset)[0], ws.pool.xs(offset)[n - 1],
                                      ws.pool.ys(offset)[n - 1]) <= kClosingDistanceRadii * fit.r
            && coverage >= kFullCircleCoverage;
        const bool openEllipse = !closing && pass == 1 && coverage >= kOpenEllipseCoverage;
        if (closing || openEllipse) {
            EllipseEquation equation;
            const double ellipseError = fitEllipseRun(ws.pool, offset, n, equation);
            if (ellipseError <= (closing ? kCircleLimit : kOpenEllipseError)) {
                if (closing) {
                    addEllipseCandidate(ws.candidates, fit, equation, ellipseError, keptOffset, kept);
                } else {
                    // Centre, radius and angles still come from the circle fit; equation and error
                    // of the ellipse are added to them.
                    CircleArc arc = circularArc(fit, ws.pool, keptOffset, kept, pairs[j].sign, s);
                    arc.equation = equation;
                    arc.ellipseFitError = ellipseError;
                    addEllipseArc(ws.detectedArcs, arc, 0.0);
                }
                takeLines(j, e);
                j = e;
                continue;
            }
        }

        // Last resort. Only weak runs borrow a prefix, so for a longer run offset is the first
        // pixel of line j, as splitRunIntoArcs requires.
        if (weak)
            pairs[j].taken = true;
        else
            splitRunIntoArcs(ws, s, j, e, offset);
        j = e;
    }
}

// Cuts a run that fits neither shape as a whole into shorter circular arcs. Precondition: the
// pixels of lines first to last lie in the pool without gaps from poolOffset on. p is kept at the
// first pixel of line k throughout, so the two have to advance together.
void CircleDetector::splitRunIntoArcs(CircleWorkLists &ws, int s, int first, int last, int poolOffset) const
{
    std::vector<LinePairInfo> &pairs = ws.linePairs;
    const std::vector<ChainLine> &lines = ws.lines;
    int k = first;
    int p = poolOffset;
    while (k <= last - 2) {
        // The first window of three lines that lies on a circle starts a sub-arc.
        CircleFit fit;
        int count = 0;
        for (; k + 2 <= last; p += lines[k].pixelCount, ++k) {
            count = lines[k].pixelCount + lines[k + 1].pixelCount + lines[k + 2].pixelCount;
            fit = fitCircleRun(ws.pool, p, count);
            if (fit.error <= kSubArcWindowError)
                break;
        }
        // No window fitted; the lines that remain are not marked.
        if (k + 2 > last)
            return;
        for (int m = k; m <= k + 2; ++m)
            pairs[m].taken = true;
        int end = k + 2;
        for (int m = k + 3; m <= last; ++m) {
            const CircleFit extended = fitCircleRun(ws.pool, p, count + lines[m].pixelCount);
            if (extended.error > kSubArcExtendError)
                break;
            // Replaced only after the longer run has passed, so fit and count describe the same
            // pixels when the loop stops.
            fit = extended;
            pairs[m].taken = true;
            count += lines[m].pixelCount;
            end = m;
        }

        const double coverage = count / (kFullTurn * fit.r);
        if (coverage >= kFullCircleCoverage && fit.error <= kCircleLimit)
            addCircleCandidate(ws.candidates, fit, p, count);
        else
            addCircleArc(ws.detectedArcs, circularArc(fit, ws.pool, p, count, pairs[k].sign, s), ws.pool);

        p += count;
        k = end + 1;
        // k may lie one past the last line of all, where there is no pair.
        if (k < static_cast<int>(pairs.size()))
            pairs[k].taken = false;
    }
}

void CircleDetector::writeResults(const CircleWorkLists &ws)
{
    for (const CircleCandidate &candidate : ws.mergedCandidates) {
        if (!candidate.isEllipse) {
            circles.push_back({candidate.xc, candidate.yc, candidate.r});
            continue;
        }
        DetectedEllipse ellipse;
        double axisA, axisB;
        // An ellipse's centre comes from its equation; the xc and yc of the candidate are not
        // used.
        ellipse.theta = ellipseCentreAndAxes(candidate.equation, ellipse.cx, ellipse.cy, axisA, axisB);
        // Degenerate conics give non-finite axes; they are no result.
        if (!std::isfinite(ellipse.cx) || !std::isfinite(ellipse.cy) || !std::isfinite(ellipse.theta)
            || !fitsInt(axisA) || !fitsInt(axisB)) {
            qCDebug(hxCirclesLog) << "CircleDetector: dropped a degenerate ellipse";
            continue;
        }
        // Truncated, so 12.9 becomes 12. Converting a value outside the range of int would be
        // undefined, which the check above rules out.
        ellipse.a = static_cast<int>(axisA);
        ellipse.b = static_cast<int>(axisB);
        ellipses.push_back(ellipse);
    }
    // Counted from the lists, as dropped ellipses make them shorter than the candidates.
    circleCount = static_cast<int>(circles.size());
    ellipseCount = static_cast<int>(ellipses.size());
}
