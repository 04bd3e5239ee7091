/*
 * Fits straight lines to pixel chains and cuts a chain into such lines. A line is v = a + b u,
 * where u is the axis with the larger spread, so steep lines keep a finite slope; the inverted
 * flag says which axis that is and has to travel with a and b. Cutting seeds a line with a short
 * straight window, grows it by alternating distance tests and refits, trims its ends and goes on
 * behind it.
 */
#include "chainlines.h"
#include "pointmean.h"

#include <cmath>

namespace {

// A chain's first pixels are skipped until a fit of the minimum length is this straight (pixels).
constexpr double kStartFitError = 0.5;
// This many pixels in a row outside the line error end a line.
constexpr int kMaxBadRun = 5;

// Least squares v = a + b u.
void fitOriented(const double *us, const double *vs, int n, double &a, double &b)
{
    double su = 0, sv = 0, suu = 0, suv = 0;
    for (int i = 0; i < n; ++i) {
        su += us[i];
        sv += vs[i];
        suu += us[i] * us[i];
        suv += us[i] * vs[i];
    }
    const double d = n * suu - su * su;
    if (d == 0) {
        // All independent values equal (only for repeated points): a level line through the mean.
        a = sv / n;
        b = 0;
        return;
    }
    a = (suu * sv - su * suv) / d;
    b = (n * suv - su * sv) / d;
}

void fitWithOrientation(const double *xs, const double *ys, int n, int inverted, double &a, double &b)
{
    if (inverted)
        fitOriented(ys, xs, n, a, b);
    else
        fitOriented(xs, ys, n, a, b);
}

// Foot of the perpendicular from (x, y) on the line.
void projectOntoLine(double x, double y, double a, double b, int inverted, double &px, double &py)
{
    const double u = inverted ? y : x;
    const double v = inverted ? x : y;
    double pu = u, pv = a;
    // Meets the line with its perpendicular v = c + d u. For a = 0, b = 1 and the point (2, 0), d
    // is -1 and c is 2, so the foot is (1, 1). A level line has no finite d; its foot keeps u and
    // takes a.
    if (b != 0) {
        const double d = -1 / b;
        const double c = v - d * u;
        pu = (a - c) / (d - b);
        pv = a + b * pu;
    }
    px = inverted ? pv : pu;
    py = inverted ? pu : pv;
}

} // namespace

void fitLineWithError(const double *xs, const double *ys, int n, double &intercept, double &slope,
                      double &error, int &inverted)
{
    if (n < 2)
        return;
    double mx, my;
    pointMean(xs, ys, n, mx, my);
    double sx2 = 0, sy2 = 0;
    for (int i = 0; i < n; ++i) {
        sx2 += (xs[i] - mx) * (xs[i] - mx);
        sy2 += (ys[i] - my) * (ys[i] - my);
    }
    // Points spread more along y are fitted as x over y; equal spreads stay with y over x.
    inverted = sx2 < sy2 ? 1 : 0;
    fitWithOrientation(xs, ys, n, inverted, intercept, slope);

    const double *us = inverted ? ys : xs;
    const double *vs = inverted ? xs : ys;
    double sum = 0;
    if (slope == 0) {
        for (int i = 0; i < n; ++i)
            sum += std::fabs(intercept - vs[i]);
        error = sum / n;
        return;
    }
    for (int i = 0; i < n; ++i) {
        double pu, pv;
        // us and vs are already swapped for a steep line, so the orientation passed on is 0;
        // passing inverted would swap them back.
        projectOntoLine(us[i], vs[i], intercept, slope, 0, pu, pv);
        sum += (us[i] - pu) * (us[i] - pu) + (vs[i] - pv) * (vs[i] - pv);
    }
    error = std::sqrt(sum / n);
}

void fitLine(const double *xs, const double *ys, int n, int inverted, double &intercept, double &slope)
{
    if (n < 2)
        return;
    fitWithOrientation(xs, ys, n, inverted, intercept, slope);
}

double pointLineDistance(double x, double y, double intercept, double slope, int inverted)
{
    double px, py;
    projectOntoLine(x, y, intercept, slope, inverted, px, py);
    return std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
}

void splitChainIntoLines(const double *xs, const double *ys, int count, int segmentIndex,
                         std::vector<ChainLine> &lines, int minLineLength, double lineError)
{
    int first = 0; // chain position of the current start
    while (count - first >= minLineLength) {
        const double *x = xs + first;
        const double *y = ys + first;
        int remaining = count - first;
        double a = 0, b = 0, error = 0;
        int inverted = 0;
        fitLineWithError(x, y, minLineLength, a, b, error, inverted);
        bool exhausted = false;
        // The window slides by one pixel until it is straight enough. x, y, first and remaining
        // have to move together, since the indices below count from the new start.
        while (error > kStartFitError) {
            ++first;
            ++x;
            ++y;
            --remaining;
            if (remaining < minLineLength) {
                exhausted = true;
                break;
            }
            fitLineWithError(x, y, minLineLength, a, b, error, inverted);
        }
        if (exhausted)
            return;

        int index = minLineLength;
        if (index == remaining) {
            // The fit took the chain's last pixels: nothing is left to extend it.
            first += minLineLength;
            continue;
        }

        int lastGood = index - 1;
        // Grow, refit, test again. With 6 seed pixels, good pixels 6 to 10 and bad ones 11 to 15,
        // the scan stops at 15 and the line is refitted over pixels 0 to 10; the next scan starts
        // at 11 with the new fit. Shorter bad runs are bridged and enter the refit. Each refit
        // needs at least two more good pixels, so lastGood rises and the loop ends.
        for (;;) {
            lastGood = index - 1;
            int good = 0, bad = 0;
            for (; index < remaining; ++index) {
                if (pointLineDistance(x[index], y[index], a, b, inverted) <= lineError) {
                    ++good;
                    bad = 0;
                    lastGood = index;
                } else if (++bad >= kMaxBadRun) {
                    break;
                }
            }
            if (good < 2)
                break;
            // The orientation found for the seed is kept, so a and b keep their meaning while the
            // line grows.
            fitLine(x, y, lastGood + 1, inverted, a, b);
            index = lastGood + 1;
            if (index >= remaining)
                break;
        }

        // The last refit may have moved the line off its end pixels, so both ends are trimmed;
        // pixels between them are not tested again.
        int k = 0;
        while (k <= lastGood && pointLineDistance(x[k], y[k], a, b, inverted) > lineError)
            ++k;
        int e = lastGood;
        while (e > k && pointLineDistance(x[e], y[e], a, b, inverted) > lineError)
            --e;
        if (k <= lastGood) {
            ChainLine line;
            line.intercept = a;
            line.slope = b;
            line.inverted = inverted;
            projectOntoLine(x[k], y[k], a, b, inverted, line.startX, line.startY);
            projectOntoLine(x[e], y[e], a, b, inverted, line.endX, line.endY);
            line.segmentIndex = segmentIndex;
            // k and e count from the current start, the stored index from the start of the chain:
            // with first = 20, k = 1 and e = 10 the line has firstPixel 21 and 10 pixels, and the
            // next search starts at 31.
            line.firstPixel = first + k;
            line.pixelCount = e - k + 1;
            lines.push_back(line);
        }
        // A line whose pixels all lie outside the error gives nothing; its pixels are passed over.
        first += e + 1;
    }
}
