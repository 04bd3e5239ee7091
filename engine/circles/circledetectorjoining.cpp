// CircleDetector, later stages: joining arcs, candidates from arcs, validation and merging.
#include "circledetector.h"

#include "circledetectorrecords.h"
#include "nfatable.h"
#include "tableatan.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Angles in this file are radians over one full turn, so dividing an angular span by this constant
// gives the share of a circle it covers.
constexpr double kFullTurn = 2 * M_PI;
constexpr double kMaxJoinError = 1.5;       // pixels
// As an angle this is about 313 degrees, or 5.47 radians.
constexpr double kFullCircleCoverage = 0.87;
constexpr double kMaxCircleError = 1.5;     // pixels
// Partner tests of the joining passes: radius differences and end distances are shares of the
// smaller radius, overlaps shares of the partner's angle range.
constexpr double kCircularRadiusShare = 0.25;
// With radii 40 and 50 the difference 10 equals 0.25 * 40 and still passes, while 40 and 51 fail;
// the ends may then lie up to 1.75 * 40 = 70 pixels apart.
constexpr double kCircularMaxOverlap = 0.5;
constexpr double kCircularEndShare = 1.75;
// Much looser on radius than the first pass: 40 and 140 still pass, because here the shared
// segment and the short end distance carry the decision.
constexpr double kSegmentRadiusShare = 2.5;
constexpr double kSegmentMaxOverlap = 0.75;
constexpr double kSegmentEndDistance = 5.0; // pixels
constexpr double kEllipticalMaxOverlap = 0.5;
// Candidates from the remaining arcs.
constexpr double kMinArcCover = 0.25;
constexpr double kMinEllipseRefitCover = 0.33;
// Used both for arcs that are already ellipses and for circular arcs refitted as ellipses in
// candidatesFromArcs.
constexpr double kMinEllipseCover = 0.5;
constexpr double kMaxEllipseError = 1.5; // pixels
// Validation.
constexpr double kAgreeProbability = 0.125; // chance that a pixel agrees with the curve by accident
// The two limits are 11.25 and 168.75 degrees; a direction difference between them counts as a
// disagreement.
constexpr double kAlignedAngle = M_PI / 16;
constexpr double kOpposedAngle = 15 * M_PI / 16;
constexpr double kMinRefitCoverage = 0.5;
constexpr double kMaxRefitError = 1.5;      // pixels
// Merging of near-duplicates (pixels).
constexpr double kMaxMergeCentreDistance = 12.0;
constexpr double kMaxMergeAxisDifference = 6.0;
constexpr double kMaxMergeFitError = 2.0;
// Ellipse perimeters fitEllipse accepts (pixels); the sample count is taken from it.
constexpr double kMaxEllipsePerimeter = 50001.0;
// Largest coordinate (pixels) a sample may have and still be converted to a pixel position.
constexpr double kMaxSampleCoordinate = 1e9;

// A partner arc that may join the grown arc, with the ends that meet.
struct JoinEntry
{
    // Index into the input list as sorted by joinArcs, so it is valid only within that pass.
    int arc;
    int code; // 1 start-start, 2 start-end, 3 end-start, 4 end-end (grown arc's end first)
    // Lower is better; the end distance in pixels, plus the radius difference in passes 1 and 3.
    double key;
};

// The arc being grown in a joining pass.
struct GrownArc
{
    // In passes 2 and 3 its radius is the running mean of the joined radii, and the error is still
    // that of the first arc.
    CircleFit fit;         // pass 1: the joined circle; passes 2 and 3: centre of the first arc
    int turn = 1;
    int segmentIndex = 0;
    // The two free ends of the joined curve; they are replaced on a join so that the next partner
    // is measured against the outer ends.
    cv::Point start, end;
    // Start of the grown run in the pool, taken at the end of the used part, so trial copies do
    // not touch the runs of other arcs.
    int poolOffset = 0;
    int pixelCount = 0;
    EllipseEquation equation;
    double ellipseError = kNoEllipseFit;
    // Collects the angle ranges of the joined arcs; it yields the overlap test for partners, the
    // final range and the summed overlap.
    AngleSet angles;
};

double pointDistance(const cv::Point &a, const cv::Point &b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

cv::Point arcStart(const CircleArc &arc) { return {arc.startX, arc.startY}; }
cv::Point arcEnd(const CircleArc &arc) { return {arc.endX, arc.endY}; }

// Nearest pair of end points; ties prefer the lower code.
int nearestEnds(const GrownArc &grown, const CircleArc &partner, double &dist)
{
    // The order of these four distances defines the join codes: index 0 is start-start, code 1,
    // and index 3 is end-end, code 4.
    const double d[4] = {pointDistance(grown.start, arcStart(partner)), pointDistance(grown.start, arcEnd(partner)),
                         pointDistance(grown.end, arcStart(partner)), pointDistance(grown.end, arcEnd(partner))};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] < d[best])
            best = i;
    dist = d[best];
    return best + 1;
}

// Ends that meet start to start or end to end need opposite turns, the others equal ones.
bool turnsMatch(int code, int grownTurn, int partnerTurn)
{
    // Following the joined curve through a start-start or end-end meeting runs one of the two arcs
    // backwards, which flips its turn; hence the turns must differ there to bend the same way.
    return (code == 2 || code == 3) ? grownTurn == partnerTurn : grownTurn == -partnerTurn;
}

// An arc is a circle when it covers enough of it for its fit error.
bool circleTiers(double cover, double error)
{
    // Less coverage demands a better fit. Cover 0.6 with error 1.4 fails, since the first tier
    // wants more cover and the second an error of at most 1.25; cover 0.9 with the same error
    // passes.
    static const struct
    {
        double minCover;
        double maxError; // pixels
    } tiers[] = {{0.87, 1.5}, {0.5, 1.25}, {0.33, 1.0}};
    for (const auto &tier : tiers)
        if (cover >= tier.minCover && error <= tier.maxError)
            return true;
    return false;
}

// Pass 3: the closer the radii (difference d, smaller radius m), the farther apart the ends may
// be; a negative limit refuses the partner.
double ellipticalEndLimit(double d, double m)
{
    // Radii 100 and 140 give d = 40, within 0.5 * 100, so the ends may be 75 pixels apart. Radii
    // 100 and 190 reach the last tier and allow 25; 100 and 220 match none, and no distance is
    // below the negative limit.
    static const struct
    {
        double radiusShare;
        double endShare;
    } tiers[] = {{0.5, 0.75}, {0.75, 0.5}, {1.0, 0.25}};
    for (const auto &tier : tiers)
        if (d <= tier.radiusShare * m)
            return tier.endShare * m;
    return -1.0;
}

// Pixel position of a sample coordinate; far or non-finite coordinates land outside any picture.
int samplePixel(double v)
{
    // Converting a double that does not fit an int is undefined in C++, so the range is tested
    // first; a NaN fails the comparison too, and -1 is then refused by the border test in
    // passesValidation.
    return std::fabs(v) < kMaxSampleCoordinate ? static_cast<int>(v) : -1;
}

} // namespace

// The three passes form a chain in which each reads the list the one before wrote, so they must
// run in the order circular, segment, elliptical.
void CircleDetector::joinCircularArcs(CircleWorkLists &ws) const
{
    joinArcs(ws, JoinPass::circular);
}

// Joins arcs of one edge segment that turn the same way and nearly touch, judged by an ellipse fit
// instead of a circle fit.
void CircleDetector::joinSegmentArcs(CircleWorkLists &ws) const
{
    joinArcs(ws, JoinPass::segment);
}

// Joins arcs across segments by an ellipse fit; its output is what candidatesFromArcs reads.
void CircleDetector::joinEllipticalArcs(CircleWorkLists &ws) const
{
    joinArcs(ws, JoinPass::elliptical);
}

// Greedy joining shared by the passes. Each arc not yet used grows by one partner at a time until
// no partner fits, and then goes to the output list, or straight to the candidates when it closes
// a circle. Partners are filtered by geometry first, and the pixel fit has the last word.
void CircleDetector::joinArcs(CircleWorkLists &ws, JoinPass pass) const
{
    std::vector<CircleArc> &input = pass == JoinPass::circular ? ws.detectedArcs
        : pass == JoinPass::segment                            ? ws.circularJoins
                                                               : ws.segmentJoins;
    std::vector<CircleArc> &output = pass == JoinPass::circular ? ws.circularJoins
        : pass == JoinPass::segment                             ? ws.segmentJoins
                                                                : ws.ellipticalJoins;
    output.reserve(input.size());

    // Reorders the input list in place, so the best-covered arcs grow first and get first choice
    // of partners.
    selectionSortDescending(input, [](const CircleArc &arc) { return arc.coverRatio; });

    const int count = static_cast<int>(input.size());
    // Marks arcs absorbed into a grown arc, so that they neither grow themselves nor join a second
    // time.
    std::vector<char> taken(input.size(), 0);
    std::vector<JoinEntry> entries;

    // Tells whether a partner may join and fills the entry only when it may. The limits are
    // written as negated comparisons, so a NaN radius or distance refuses the partner.
    const auto partnerEntry = [&](const GrownArc &grown, int index, JoinEntry &entry) {
        const CircleArc &partner = input[index];
        if (pass == JoinPass::circular && partner.isEllipse)
            return false;
        double dist;
        const int code = nearestEnds(grown, partner, dist);
        const double d = std::fabs(grown.fit.r - partner.r);
        const double m = std::min(grown.fit.r, partner.r);
        const double overlap = grown.angles.overlapRatio(partner.startAngle, partner.endAngle);
        switch (pass) {
        case JoinPass::circular:
            if (!turnsMatch(code, grown.turn, partner.turn) || !(d <= kCircularRadiusShare * m)
                || !(overlap < kCircularMaxOverlap) || !(dist <= kCircularEndShare * m))
                return false;
            entry = {index, code, dist + d};
            return true;
        case JoinPass::segment:
            if (partner.segmentIndex != grown.segmentIndex || partner.turn != grown.turn
                || !(d <= kSegmentRadiusShare * m) || !(overlap < kSegmentMaxOverlap) || !(dist <= kSegmentEndDistance))
                return false;
            // Radii do not enter the key here: among pieces of one segment the nearest end is
            // tried first.
            entry = {index, code, dist};
            return true;
        case JoinPass::elliptical:
            if (!turnsMatch(code, grown.turn, partner.turn) || !(overlap < kEllipticalMaxOverlap)
                || !(dist <= ellipticalEndLimit(d, m)))
                return false;
            // Ends 4 pixels apart with radii 3 pixels apart give key 7, which is tried before a
            // touching arc whose radius is 10 off.
            entry = {index, code, dist + d};
            return true;
        }
        return false;
    };

    for (int i = 0; i < count; ++i) {
        if (taken[i])
            continue;
        const CircleArc &arc = input[i];
        // Elliptical arcs sit out the circular pass: they are passed on unchanged here and refused
        // as partners above, and so remain available to the later passes.
        if (pass == JoinPass::circular && arc.isEllipse) {
            output.push_back(arc);
            continue;
        }
        GrownArc grown;
        grown.fit = {arc.xc, arc.yc, arc.r, arc.circleFitError};
        grown.turn = arc.turn;
        grown.segmentIndex = arc.segmentIndex;
        grown.start = arcStart(arc);
        grown.end = arcEnd(arc);
        // The run is built past the used part of the pool without being committed, so an arc that
        // finds no partner leaves nothing behind and the next arc reuses the same place.
        grown.poolOffset = ws.pool.used();
        grown.pixelCount = arc.pixelCount;
        grown.equation = arc.equation;
        grown.ellipseError = arc.ellipseFitError;
        insertAngleRange(grown.angles, arc.startAngle, arc.endAngle);
        ws.pool.copyRun(arc.poolOffset, arc.pixelCount, grown.poolOffset);
        bool joinedAny = false;

        // Each round joins at most one partner and then collects the entries anew, because the
        // join has changed the ends, the radius and the covered angles. Every successful round
        // marks one more arc as taken, so the loop ends.
        for (;;) {
            entries.clear();
            // Starting after i is enough: earlier arcs have already been absorbed or have had
            // their own turn to grow.
            for (int j = i + 1; j < count; ++j) {
                JoinEntry entry;
                if (taken[j] || !partnerEntry(grown, j, entry))
                    continue;
                // Ascending keys; a key equal to earlier ones goes before them.
                const auto at = std::lower_bound(entries.begin(), entries.end(), entry.key,
                                                 [](const JoinEntry &e, double key) { return e.key < key; });
                entries.insert(at, entry);
            }
            bool joined = false;
            for (const JoinEntry &entry : entries) {
                const CircleArc &partner = input[entry.arc];
                const int total = grown.pixelCount + partner.pixelCount;
                // The partner's pixels go right behind the accepted ones. If the fit refuses them,
                // the pixel count stays as it was and the next partner overwrites them.
                ws.pool.copyRun(partner.poolOffset, partner.pixelCount, grown.poolOffset + grown.pixelCount);
                CircleFit circle;
                EllipseEquation equation;
                double ellipseError = kNoEllipseFit;
                if (pass == JoinPass::circular) {
                    circle = fitCircleRun(ws.pool, grown.poolOffset, total);
                    if (!(circle.error <= kMaxJoinError))
                        continue;
                    // The joined circle replaces the old one, so later partners are compared with
                    // the radius of everything joined so far.
                    grown.fit = circle;
                } else {
                    ellipseError = fitEllipseRun(ws.pool, grown.poolOffset, total, equation);
                    if (!(ellipseError <= kMaxJoinError))
                        continue;
                    grown.equation = equation;
                    grown.ellipseError = ellipseError;
                    // Radii 100 and 140 give 120, and a further partner of 160 gives 140: a plain
                    // running mean, not weighted by pixel counts.
                    grown.fit.r = (grown.fit.r + partner.r) / 2;
                }
                taken[entry.arc] = 1;
                taken[i] = 1;
                grown.pixelCount = total;
                // Ranges are added only after an accepted fit, so refused partners do not distort
                // the overlap tests of the next round.
                insertAngleRange(grown.angles, partner.startAngle, partner.endAngle);
                switch (entry.code) {
                case 1:
                    // The old start is now inside the curve. The curve is therefore read from the
                    // old end towards the partner's far end, against its former direction, and so
                    // its turn changes sign; code 2 does the same.
                    grown.start = grown.end;
                    grown.end = arcEnd(partner);
                    grown.turn = -grown.turn;
                    break;
                case 2:
                    grown.start = grown.end;
                    grown.end = arcStart(partner);
                    grown.turn = -grown.turn;
                    break;
                case 3:
                    // The grown arc keeps its direction and its start; only the far end moves on
                    // to the partner's free end.
                    grown.end = arcEnd(partner);
                    break;
                default:
                    grown.end = arcStart(partner);
                    break;
                }
                joined = true;
                break;
            }
            if (!joined)
                break;
            joinedAny = true;
        }

        if (!joinedAny) {
            // An arc without partners keeps its original record and its original pool run.
            output.push_back(arc);
            continue;
        }
        // Reserves the finished run. Without this the next grown arc would start at the same
        // offset and overwrite the pixels this result refers to.
        ws.pool.commit(grown.pixelCount);
        CircleArc result;
        grown.angles.coveredRange(result.startAngle, result.endAngle);
        const bool fullTurn = angularSpan(result.startAngle, result.endAngle) >= kFullCircleCoverage * kFullTurn;
        // The later passes fit only ellipses while growing, so a true circle fit over all the
        // pixels is made here; pass 1 already has one.
        const CircleFit circle = pass == JoinPass::circular ? grown.fit
                                                            : fitCircleRun(ws.pool, grown.poolOffset, grown.pixelCount);
        // A closed circle leaves the chain of passes here and becomes a candidate, so it is not
        // offered to later arcs as a partner.
        if (fullTurn && circle.error <= kMaxCircleError) {
            addCircleCandidate(ws.candidates, circle, grown.poolOffset, grown.pixelCount);
            continue;
        }
        result.xc = circle.xc;
        result.yc = circle.yc;
        result.r = circle.r;
        result.circleFitError = circle.error;
        result.turn = grown.turn;
        result.segmentIndex = arc.segmentIndex;
        result.startX = grown.start.x;
        result.startY = grown.start.y;
        result.endX = grown.end.x;
        result.endY = grown.end.y;
        result.poolOffset = grown.poolOffset;
        result.pixelCount = grown.pixelCount;
        if (pass == JoinPass::circular) {
            addCircleArc(output, result, ws.pool);
        } else {
            result.equation = grown.equation;
            result.ellipseFitError = grown.ellipseError;
            // The summed overlap lowers the coverage, because pixels of arcs lying over the same
            // angles would otherwise count twice.
            addEllipseArc(output, result, grown.angles.overlapSum());
        }
    }
}

// Turns the arcs left after the last pass into candidates, adding to the circles the joining
// passes have already put in the list. An arc is tried in its own shape first and then in the
// other one; what fits neither is dropped.
void CircleDetector::candidatesFromArcs(CircleWorkLists &ws) const
{
    for (const CircleArc &arc : ws.ellipticalJoins) {
        const CircleFit circle{arc.xc, arc.yc, arc.r, arc.circleFitError};
        if (arc.isEllipse) {
            if (arc.coverRatio >= kMinEllipseCover && arc.ellipseFitError <= kMaxEllipseError) {
                addEllipseCandidate(ws.candidates, circle, arc.equation, arc.ellipseFitError, arc.poolOffset,
                                    arc.pixelCount);
                continue;
            }
            // The larger of the pixel share and the angle share counts, so an arc with gaps in its
            // pixels can still qualify as a circle through the angle it spans.
            const double cover = std::max(arc.coverRatio, angularSpan(arc.startAngle, arc.endAngle) / kFullTurn);
            if (circleTiers(cover, arc.circleFitError))
                addCircleCandidate(ws.candidates, circle, arc.poolOffset, arc.pixelCount);
            continue;
        }
        const double cover = arc.coverRatio;
        if (cover < kMinArcCover)
            continue;
        if (circleTiers(cover, arc.circleFitError)) {
            addCircleCandidate(ws.candidates, circle, arc.poolOffset, arc.pixelCount);
            continue;
        }
        // Reached by arcs whose circle error is too high for their coverage; short ones are
        // dropped, since an ellipse is fitted only from a third of a turn on.
        if (cover < kMinEllipseRefitCover)
            continue;
        EllipseEquation equation;
        const double ellipseError = fitEllipseRun(ws.pool, arc.poolOffset, arc.pixelCount, equation);
        // A failed fit leaves the equation at its default, so it must be ruled out before a
        // perimeter is computed from it.
        if (ellipseError == kNoEllipseFit)
            continue;
        const double ellipseCover = std::max(arc.pixelCount / ellipsePerimeter(equation), arc.coverRatio);
        if (ellipseCover >= kMinEllipseCover && ellipseError <= kMaxEllipseError)
            addEllipseCandidate(ws.candidates, circle, equation, ellipseError, arc.poolOffset, arc.pixelCount);
    }
}

void CircleDetector::validateCandidates(CircleWorkLists &ws) const
{
    // The last argument is log10((w + h) * (w * h)^2) built as a sum, about 14.02 for a 640 by 480
    // picture; the conversion to double comes before the product, so w * h cannot overflow an int.
    const NfaTable table((width + height) / 8, kAgreeProbability,
                         std::log10(double(width + height)) + 2 * std::log10(double(width) * height));
    std::vector<double> &xs = ws.sampleXs;
    std::vector<double> &ys = ws.sampleYs;
    // A circle has about 2 pi r samples and r is at most the longer picture side, so this capacity
    // holds the samples of any circle that gets that far.
    xs.reserve(8 * static_cast<size_t>(width + height));
    ys.reserve(8 * static_cast<size_t>(width + height));
    ws.validCandidates.reserve(ws.candidates.size());
    for (CircleCandidate &candidate : ws.candidates) {
        // Runs at most twice: a failed circle may return once as an ellipse, and a failed ellipse
        // always leaves the loop.
        for (;;) {
            if (passesValidation(candidate, table, xs, ys)) {
                ws.validCandidates.push_back(candidate);
                break;
            }
            // A well-covered circle that fails may still be an ellipse.
            if (candidate.isEllipse || !(candidate.coverRatio >= kMinRefitCoverage))
                break;
            EllipseEquation equation;
            const double error = fitEllipseRun(ws.pool, candidate.poolOffset, candidate.pixelCount, equation);
            if (!(error <= kMaxRefitError))
                break;
            // Only the shape changes; the circle's centre, radius and coverage stay, and
            // passesValidation goes on using the centre and radius in its first checks.
            candidate.isEllipse = true;
            candidate.equation = equation;
            candidate.ellipseFitError = error;
        }
    }
}

// Walks along the curve, counts the distinct pixels visited and those where the picture's gradient
// agrees with the curve's normal, and lets the table decide whether that many agreements can be
// chance.
bool CircleDetector::passesValidation(const CircleCandidate &candidate, const NfaTable &table,
                                      std::vector<double> &xs, std::vector<double> &ys) const
{
    // Non-finite values are rejected here, before anything becomes a pixel position.
    if (!std::isfinite(candidate.xc) || !std::isfinite(candidate.yc) || !std::isfinite(candidate.r)
        || candidate.r > std::max(width, height))
        return false;
    const double *k = candidate.equation.coeff;
    if (candidate.isEllipse) {
        // The test is phrased so that a NaN perimeter fails as well; the conversion to an int
        // sample count below relies on it.
        const double perimeter = ellipsePerimeter(candidate.equation);
        if (!(perimeter >= 0 && perimeter < kMaxEllipsePerimeter))
            return false;
        sampleEllipsePoints(candidate.equation, static_cast<int>(perimeter), xs, ys);
    } else {
        // About one sample per pixel of circumference: r = 10 gives 62.8, rounded to 63. The
        // minimum of 1 keeps the step finite for a tiny radius.
        const int n = std::max(static_cast<int>(kFullTurn * candidate.r + 0.5), 1);
        const double step = kFullTurn / n;
        xs.clear();
        ys.clear();
        for (double a = 0; a < kFullTurn; a += step) {
            xs.push_back(std::trunc(std::cos(a) * candidate.r + candidate.xc + 0.5));
            ys.push_back(std::trunc(std::sin(a) * candidate.r + candidate.yc + 0.5));
        }
    }

    const auto edgeAt = [this](int row, int column) { return edgePixels[row * width + column] == kEdge; };
    int n = 0, aligned = 0;
    int lastRow = -1, lastColumn = -1;
    for (size_t i = 0; i < xs.size(); ++i) {
        int row = samplePixel(ys[i] + 0.5);
        int column = samplePixel(xs[i] + 0.5);
        // Neighbouring samples that round to the same pixel count once, so dense sampling does not
        // inflate the evidence.
        if (row == lastRow && column == lastColumn)
            continue;
        // Counted before the border and edge tests: a sample outside the picture or without an
        // edge nearby raises n but not aligned, which speaks against the curve.
        ++n;
        // The outermost rows and columns are left out because the gradient below reads all eight
        // neighbours.
        if (row < 1 || row > height - 2 || column < 1 || column > width - 2)
            continue;
        // Remembers the sampled position, not the edge pixel it may be moved to below, as the next
        // sample is compared before any move.
        lastRow = row;
        lastColumn = column;

        if (!edgeAt(row, column)) {
            // Look for the edge across the curve: along the column where the curve runs sideways.
            const double dx = column - candidate.xc;
            const double dy = row - candidate.yc;
            const double a = std::trunc(dy - dx), b = std::trunc(dy + dx);
            // Offset dx = 2, dy = 9 gives a = 7 and b = 11, so the curve runs nearly level there
            // and the search goes up and down; dx = 9, dy = 2 gives a = -7 and b = 11, and the
            // search goes sideways.
            const bool acrossRows = (a >= 0 && b > 0) || (a < 0 && b <= 0);
            bool found = false;
            if (acrossRows) {
                const int rows[4] = {row - 1, row + 1, row - 2, row + 2};
                // One pixel away is tried before two. The limits keep the new row between 1 and
                // height - 2, so the neighbours read for the gradient still exist.
                const bool allowed[4] = {row - 1 > 0, row + 1 < height - 1, row - 2 > 1, row + 2 < height - 2};
                for (int t = 0; t < 4 && !found; ++t)
                    if (allowed[t] && edgeAt(rows[t], column)) {
                        row = rows[t];
                        found = true;
                    }
            } else {
                const int columns[4] = {column - 1, column + 1, column - 2, column + 2};
                const bool allowed[4] = {column - 1 > 0, column + 1 < width - 1, column - 2 > 1, column + 2 < width - 2};
                for (int t = 0; t < 4 && !found; ++t)
                    if (allowed[t] && edgeAt(row, columns[t])) {
                        column = columns[t];
                        found = true;
                    }
            }
            if (!found)
                continue;
        }

        const uchar *s = smoothPixels;
        const int c = row * width + column;
        // Right column minus left column, and below it upper row minus lower row. Rows grow
        // downwards, so gu is positive when the picture gets brighter upwards.
        const int gx = (s[c - width + 1] + s[c + 1] + s[c + width + 1]) - (s[c - width - 1] + s[c - 1] + s[c + width - 1]);
        const int gu = (s[c - width - 1] + s[c - width] + s[c - width + 1]) - (s[c + width - 1] + s[c + width] + s[c + width + 1]);
        const double pixelDirection = tableAtan2(gx, gu);
        double p, q;
        if (candidate.isEllipse) {
            // The normal of the conic k1 x^2 + k2 xy + k3 y^2 + k4 x + k5 y + constant, from its
            // partial derivatives; for a circle it is simply the direction from the centre.
            p = 2 * k[1] * column + k[2] * row + k[4];
            q = 2 * k[3] * row + k[2] * column + k[5];
        } else {
            p = column - candidate.xc;
            q = row - candidate.yc;
        }
        // q is negated to match the upward sense of gu. Both ends of the difference range count,
        // so bright inside on dark and dark inside on bright agree equally well.
        const double difference = std::fabs(pixelDirection - tableAtan2(p, -q));
        if (difference <= kAlignedAngle || difference >= kOpposedAngle)
            ++aligned;
    }
    return table.isMeaningful(n, aligned);
}

// Gathers near-duplicates around the candidate with the largest radius and replaces them by one
// common fit. Partners are judged against that first candidate and not against the running result,
// so a group cannot drift away step by step.
void CircleDetector::mergeCandidates(CircleWorkLists &ws) const
{
    std::vector<CircleCandidate> &list = ws.validCandidates;
    selectionSortDescending(list, [](const CircleCandidate &c) { return c.r; });
    for (CircleCandidate &candidate : list)
        if (candidate.isEllipse)
            ellipseCentreAndAxes(candidate.equation, candidate.xc, candidate.yc, candidate.axisA, candidate.axisB);

    const auto axes = [](const CircleCandidate &c) {
        // A circle takes part as an ellipse with two equal axes, so circles and ellipses can be
        // compared with each other.
        return c.isEllipse ? std::make_pair(c.axisA, c.axisB) : std::make_pair(c.r, c.r);
    };
    std::vector<char> taken(list.size(), 0);
    ws.mergedCandidates.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (taken[i])
            continue;
        const CircleCandidate &base = list[i];
        const auto [g, h] = axes(base);
        // The used part of the pool does not grow in this loop, so each group builds its trial run
        // at the same offset over the previous one.
        const int offset = ws.pool.used();
        ws.pool.copyRun(base.poolOffset, base.pixelCount, offset);
        int count = base.pixelCount;
        CircleFit running{base.xc, base.yc, base.r, base.circleFitError};
        EllipseEquation mergedEquation;
        double mergedEllipseError = 0;
        bool circleMerged = false, ellipseMerged = false;

        for (size_t j = i + 1; j < list.size(); ++j) {
            const CircleCandidate &partner = list[j];
            const auto [pg, ph] = axes(partner);
            // With a base radius of 50, a circle of radius 45 may merge and one of 43 may not,
            // even after the 45 has been merged.
            if (taken[j] || !(std::hypot(partner.xc - base.xc, partner.yc - base.yc) <= kMaxMergeCentreDistance)
                || !(std::fabs(pg - g) <= kMaxMergeAxisDifference) || !(std::fabs(ph - h) <= kMaxMergeAxisDifference))
                continue;
            ws.pool.copyRun(partner.poolOffset, partner.pixelCount, offset + count);
            const int total = count + partner.pixelCount;
            bool merged = false;
            // Once a group has become an ellipse, no circle fit is tried for it again.
            if (!ellipseMerged && !base.isEllipse && !partner.isEllipse) {
                const CircleFit circle = fitCircleRun(ws.pool, offset, total);
                if (circle.error <= kMaxMergeFitError) {
                    running = circle;
                    circleMerged = merged = true;
                }
            }
            // Also reached when the circle fit of two circles fails: the same pixels then get a
            // second chance as an ellipse.
            if (!merged) {
                EllipseEquation equation;
                const double error = fitEllipseRun(ws.pool, offset, total, equation);
                if (error <= kMaxMergeFitError) {
                    mergedEquation = equation;
                    mergedEllipseError = error;
                    ellipseMerged = merged = true;
                }
            }
            if (merged) {
                // A refused partner stays free to start or join a later group, and its pixels are
                // overwritten by the next trial.
                taken[j] = 1;
                count = total;
            }
        }

        if (!circleMerged && !ellipseMerged) {
            ws.mergedCandidates.push_back(base);
            continue;
        }
        // A merged candidate keeps only its geometry; its pixels are not committed.
        CircleCandidate merged;
        // These come from the last accepted circle fit, or from the base when only ellipse fits
        // succeeded.
        merged.xc = running.xc;
        merged.yc = running.yc;
        merged.r = running.r;
        merged.circleFitError = running.error;
        if (ellipseMerged) {
            merged.isEllipse = true;
            merged.equation = mergedEquation;
            merged.ellipseFitError = mergedEllipseError;
        }
        ws.mergedCandidates.push_back(merged);
    }
}
