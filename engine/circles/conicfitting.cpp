#include "conicfitting.h"

#include "densematrix.h"
#include "pointmean.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFailedCircleError = 1e20;
constexpr int kConicTerms = 6;
// Eigenvalues this close to 0 are numerical zeros of the constraint's null space.
constexpr double kZeroEigenvalue = 1e-19;
// Mode 0 takes the largest eigenvalue below this bound.
constexpr double kHugeEigenvalue = 1e21;
// Accepted ellipse perimeters, pixels (whole pixels 1 to 50000).
constexpr double kMinPerimeter = 1.0;
constexpr double kPerimeterBound = 50001.0;
// Pi as the perimeter formula has always used it.
constexpr double kPerimeterPi = 3.14159265;
// Half-turn of the sampling directions; kept slightly above pi on purpose.
constexpr double kSamplingHalfTurn = 3.14781;
constexpr double kRefineStep = 0.5; // pixels
// Arc angle corrections (radians).
constexpr double kNearlyClosedArc = 0.05235987755982988; // 3 degrees
constexpr double kClosedArcEnd = 6.26;
constexpr double kFullTurnEnd = 6.28;
constexpr double kSmallEndAngle = 0.15915494309189535; // 1 / (2 pi)

double squaredDistance(double x1, double y1, double x2, double y2)
{
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

// Both roots of a t^2 + b t + c = 0 with the discriminant clamped at 0.
void quadraticRoots(double a, double b, double c, double &t1, double &t2)
{
    const double root = std::sqrt(std::max(b * b - 4 * a * c, 0.0));
    t1 = (-b + root) / (2 * a);
    t2 = (-b - root) / (2 * a);
}

// Where the ray from the conic's centre through (x, y) meets the conic nearest to the point:
// returns the squared distance and the crossing's abscissa.
double nearestCrossingOnRay(const double *k, double cx, double cy, double x, double y, double &abscissa)
{
    const double A = k[1], B = k[2], C = k[3], D = k[4], E = k[5], F = k[6];
    double x1, y1, x2, y2;
    if (std::fabs(x - cx) > std::fabs(y - cy)) {
        const double u = (y - cy) / (x - cx); // y = u x + w
        const double w = cy - u * cx;
        quadraticRoots(A + B * u + C * u * u, B * w + 2 * C * u * w + D + E * u, C * w * w + E * w + F, x1, x2);
        y1 = u * x1 + w;
        y2 = u * x2 + w;
    } else {
        const double u = (x - cx) / (y - cy); // x = u y + w
        const double w = cx - u * cy;
        quadraticRoots(A * u * u + B * u + C, 2 * A * u * w + B * w + D * u + E, A * w * w + D * w + F, y1, y2);
        x1 = u * y1 + w;
        x2 = u * y2 + w;
    }
    const double d1 = squaredDistance(x, y, x1, y1);
    const double d2 = squaredDistance(x, y, x2, y2);
    if (d1 < d2) {
        abscissa = x1;
        return d1;
    }
    abscissa = x2;
    return d2;
}

// Steps the abscissa from t0 while a point of the conic in that column comes no farther from
// (x, y) than the best so far; stops on non-finite distances too.
void refineAlongX(const double *k, double x, double y, double t0, double step, double &best)
{
    const double A = k[1], B = k[2], C = k[3], D = k[4], E = k[5], F = k[6];
    for (double t = t0 + step;; t += step) {
        double y1, y2;
        quadraticRoots(C, B * t + E, A * t * t + D * t + F, y1, y2);
        const double d1 = squaredDistance(x, y, t, y1);
        const double d2 = squaredDistance(x, y, t, y2);
        if (std::isfinite(d1) && d1 <= best)
            best = d1;
        else if (std::isfinite(d2) && d2 <= best)
            best = d2;
        else
            return;
    }
}

double angleOnCircle(double xc, double yc, double r, double x, double y)
{
    const double angle = std::acos(std::clamp((x - xc) / r, -1.0, 1.0));
    return y < yc ? 2 * M_PI - angle : angle;
}

} // namespace

bool fitCircle(const double *xs, const double *ys, int n, double &xc, double &yc, double &r, double &error)
{
    error = kFailedCircleError;
    if (n < 3)
        return false;
    double mx, my;
    pointMean(xs, ys, n, mx, my);
    double suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, suuv = 0;
    for (int i = 0; i < n; ++i) {
        const double u = xs[i] - mx;
        const double v = ys[i] - my;
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        suuv += u * u * v;
    }
    const double det = suu * svv - suv * suv;
    if (det == 0)
        return false;
    const double uc = (svv * (suuu + suvv) / 2 - suv * (svvv + suuv) / 2) / det;
    const double vc = (suu * (svvv + suuv) / 2 - suv * (suuu + suvv) / 2) / det;
    xc = uc + mx;
    yc = vc + my;
    r = std::sqrt(uc * uc + vc * vc + (suu + svv) / n);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double d = std::hypot(xs[i] - xc, ys[i] - yc) - r;
        sum += d * d;
    }
    error = std::sqrt(sum / n);
    return true;
}

bool fitEllipse(const double *xs, const double *ys, int n, EllipseEquation &equation, int mode)
{
    if (n < kConicTerms)
        return false;
    DenseMatrix design = newMatrix(n, kConicTerms);
    for (int i = 0; i < n; ++i) {
        const double x = xs[i], y = ys[i];
        design.at(i, 0) = x * x;
        design.at(i, 1) = x * y;
        design.at(i, 2) = y * y;
        design.at(i, 3) = x;
        design.at(i, 4) = y;
        design.at(i, 5) = 1.0;
    }
    const DenseMatrix scatter = matTransposeMul(design, design);

    DenseMatrix constraint = newMatrix(kConicTerms, kConicTerms);
    if (mode == 1) {
        // a^T K a = B^2 - 4AC, negative for every ellipse.
        constraint.at(0, 2) = constraint.at(2, 0) = -2;
        constraint.at(1, 1) = 1;
    } else {
        constraint.at(0, 0) = 2;
        constraint.at(1, 1) = 1;
        constraint.at(2, 2) = 2;
    }

    // S a = lambda K a becomes the symmetric problem (Li K Li^T) y = (1 / lambda) y with S = L L^T.
    const DenseMatrix lower = choleskyLower(scatter);
    DenseMatrix lowerInverse = newMatrix(kConicTerms, kConicTerms);
    invertMatrix(lower, lowerInverse); // a singular L leaves the inverse 0: no eigenvalue qualifies
    const DenseMatrix lowerInverseT = transposed(lowerInverse);
    const DenseMatrix reduced = matMul(matMul(lowerInverse, constraint), lowerInverseT);

    std::vector<double> eigenvalues;
    DenseMatrix eigenvectors;
    jacobiEigen(reduced, eigenvalues, eigenvectors);
    const DenseMatrix solutions = matMul(lowerInverseT, eigenvectors);

    int chosen = -1;
    for (int i = 0; i < kConicTerms; ++i) {
        const double mu = eigenvalues[i];
        const bool suitable = mode == 1 ? mu < 0 : mu < kHugeEigenvalue;
        if (suitable && std::fabs(mu) > kZeroEigenvalue)
            chosen = i;
    }
    if (chosen < 0)
        return false;

    double length = 0;
    for (int r = 0; r < kConicTerms; ++r)
        length += solutions.at(r, chosen) * solutions.at(r, chosen);
    length = std::sqrt(length);
    EllipseEquation fitted;
    for (int r = 0; r < kConicTerms; ++r)
        fitted.coeff[r + 1] = solutions.at(r, chosen) / length;

    const double perimeter = ellipsePerimeter(fitted);
    if (!(perimeter >= kMinPerimeter && perimeter < kPerimeterBound))
        return false;
    equation = fitted;
    return true;
}

double ellipseFitError(const EllipseEquation &equation, const double *xs, const double *ys, int n)
{
    double cx, cy, axisA, axisB;
    ellipseCentreAndAxes(equation, cx, cy, axisA, axisB);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        double t0;
        double best = nearestCrossingOnRay(equation.coeff, cx, cy, xs[i], ys[i], t0);
        refineAlongX(equation.coeff, xs[i], ys[i], t0, kRefineStep, best);
        refineAlongX(equation.coeff, xs[i], ys[i], t0, -kRefineStep, best);
        sum += best;
    }
    return std::sqrt(sum / n);
}

double ellipseCentreAndAxes(const EllipseEquation &equation, double &xc, double &yc, double &axisA, double &axisB)
{
    const double *k = equation.coeff;
    const double b = k[2] / k[1], c = k[3] / k[1], d = k[4] / k[1], e = k[5] / k[1], f = k[6] / k[1];
    double theta = 0, a1 = 1, c1 = c, d1 = d, e1 = e;
    if (b != 0) {
        theta = std::atan(b / (1 - c)) / 2;
        const double s2 = std::sin(2 * theta), c2 = std::cos(2 * theta);
        const double cosT = std::cos(theta), sinT = std::sin(theta);
        a1 = ((1 - c2) * c + 1 + c2 + s2 * b) / 2;
        c1 = ((1 + c2) * c + 1 - c2 - s2 * b) / 2;
        d1 = cosT * d + sinT * e;
        e1 = cosT * e - sinT * d;
    }
    const double x0 = -d1 / (2 * a1);
    const double y0 = -e1 / (2 * c1);
    const double h = a1 * x0 * x0 + c1 * y0 * y0 - f;
    axisA = std::sqrt(h / a1);
    axisB = std::sqrt(h / c1);
    xc = std::cos(theta) * x0 - std::sin(theta) * y0;
    yc = std::sin(theta) * x0 + std::cos(theta) * y0;
    return theta;
}

double ellipsePerimeter(const EllipseEquation &equation)
{
    double xc, yc, a, b;
    ellipseCentreAndAxes(equation, xc, yc, a, b);
    const double s = (a - b) * (a - b) / ((a + b) * (a + b));
    return kPerimeterPi * (a + b) * (1 + 3 * s / (10 + std::sqrt(4 - 3 * s)));
}

void sampleEllipsePoints(const EllipseEquation &equation, int n, std::vector<double> &xs, std::vector<double> &ys)
{
    const int half = std::max(n, 0) / 2;
    xs.assign(static_cast<size_t>(2 * half), -1.0);
    ys.assign(static_cast<size_t>(2 * half), -1.0);
    const double *k = equation.coeff;
    // Q = [[A, B/2], [B/2, C]], g = (D, E); the conic is x^T Q x + g^T x + F = 0.
    const double det = k[1] * k[3] - k[2] * k[2] / 4;
    const double q11 = k[3] / det, q12 = -k[2] / 2 / det, q22 = k[1] / det; // Q^-1
    const double gx = k[4], gy = k[5];
    const double scale = gx * (q11 * gx + q12 * gy) + gy * (q12 * gx + q22 * gy) - 4 * k[6];
    for (int i = 0; i < half; ++i) {
        const double angle = i * kSamplingHalfTurn / half;
        const double wx = std::cos(angle), wy = std::sin(angle);
        const double ratio = scale / (wx * (q11 * wx + q12 * wy) + wy * (q12 * wx + q22 * wy));
        if (ratio < 0)
            continue; // no crossing in this direction: both points stay (-1, -1)
        const double rho = std::sqrt(ratio);
        const double px = rho * wx - gx, py = rho * wy - gy;
        const double ox = -rho * wx - gx, oy = -rho * wy - gy;
        xs[i] = (q11 * px + q12 * py) / 2;
        ys[i] = (q12 * px + q22 * py) / 2;
        xs[half + i] = (q11 * ox + q12 * oy) / 2;
        ys[half + i] = (q12 * ox + q22 * oy) / 2;
    }
}

void arcAngles(double xc, double yc, double r, const double *xs, const double *ys, int n,
               double &startAngle, double &endAngle)
{
    const double a1 = angleOnCircle(xc, yc, r, xs[0], ys[0]);
    const double a2 = angleOnCircle(xc, yc, r, xs[n - 1], ys[n - 1]);
    const double coverage = n / (2 * M_PI * r);
    if (coverage <= 0.25 || coverage >= 0.75) {
        // Short and long arcs: pick the reading whose span matches the pixel coverage.
        const double lo = std::min(a1, a2), hi = std::max(a1, a2);
        const double direct = (hi - lo) / (2 * M_PI);
        const double throughZero = 1 - direct;
        if (std::fabs(direct - coverage) < std::fabs(throughZero - coverage)) {
            startAngle = lo;
            endAngle = hi;
        } else {
            startAngle = hi;
            endAngle = lo;
        }
    } else {
        // Middle-sized arcs: the turn of first, middle and last pixel gives the direction.
        const int mid = n / 2;
        const double cross = (ys[n - 1] - ys[mid]) * (xs[mid] - xs[0]) - (xs[n - 1] - xs[mid]) * (ys[mid] - ys[0]);
        startAngle = cross < 0 ? a2 : a1;
        endAngle = cross < 0 ? a1 : a2;
    }
    if (std::fabs(startAngle - endAngle) < kNearlyClosedArc) {
        startAngle = 0;
        endAngle = kClosedArcEnd;
        return;
    }
    if (startAngle >= kClosedArcEnd)
        startAngle = 0;
    if (endAngle < kSmallEndAngle)
        endAngle = kFullTurnEnd;
}
