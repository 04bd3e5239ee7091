/*
 * Checks the circle and ellipse fits, the functions that read geometry from a conic equation, the
 * arc range finder and the dense matrix routines against shapes with known parameters. Points
 * sampled from a TrueEllipse go to the fits, while equationOf turns the same shape straight into
 * coefficients, so perimeter, error and sampling can be tested without a fit in between. Expected
 * values come from independent means: Simpson's rule, a brute-force distance search and OpenCV.
 * The random generators have fixed seeds, so a given build repeats the same data.
 */
#include "conicfitting.h"
#include "densematrix.h"

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Points
{
    // Parallel arrays: point i is (xs[i], ys[i]). add() keeps both the same length, and size()
    // relies on that by looking at xs alone.
    std::vector<double> xs, ys;
    int size() const { return static_cast<int>(xs.size()); }
    void add(double x, double y)
    {
        xs.push_back(x);
        ys.push_back(y);
    }
};

// A rotated ellipse: centre, semi-axes along its own x and y axis, orientation in radians.
struct TrueEllipse
{
    double cx, cy, a, b, theta;

    // t is the parameter of the ellipse, not the direction of the point seen from the centre. With
    // a = 20, b = 10, theta = 0 and t = 45 degrees the point is (14.14, 7.07), which lies at about
    // 26.6 degrees. Equal steps in t are therefore not equal steps along the curve.
    cv::Point2d at(double t) const
    {
        const double u = a * std::cos(t), v = b * std::sin(t);
        return {cx + u * std::cos(theta) - v * std::sin(theta), cy + u * std::sin(theta) + v * std::cos(theta)};
    }

    // Coefficients A..F of the conic, scaled to unit length.
    std::vector<double> conic() const
    {
        // Expands (u / a)^2 + (v / b)^2 = 1, where u = c dx + s dy and v = -s dx + c dy are the
        // offsets from the centre in the ellipse's own axes. D, E and F follow from moving the
        // centre to (cx, cy). Both semi-axes must be non-zero. The value is negative inside the
        // ellipse and positive outside.
        const double c = std::cos(theta), s = std::sin(theta);
        const double A = c * c / (a * a) + s * s / (b * b);
        const double B = 2 * c * s * (1 / (a * a) - 1 / (b * b));
        const double C = s * s / (a * a) + c * c / (b * b);
        const double D = -2 * A * cx - B * cy;
        const double E = -B * cx - 2 * C * cy;
        const double F = A * cx * cx + B * cx * cy + C * cy * cy - 1;
        std::vector<double> k = {A, B, C, D, E, F};
        double length = 0;
        for (double v : k)
            length += v * v;
        // A conic is fixed only up to a common factor. Dividing by a positive length keeps the
        // curve and the sign of inside and outside.
        for (double &v : k)
            v /= std::sqrt(length);
        return k;
    }

    // toT itself is left out, so a full turn doesn't repeat its first point: n = 5 over a whole
    // turn gives steps of 72 degrees. The product with i is taken in double before the division by
    // n, so no integer division occurs.
    Points sample(int n, double fromT, double toT) const
    {
        Points points;
        for (int i = 0; i < n; ++i) {
            const cv::Point2d p = at(fromT + (toT - fromT) * i / n);
            points.add(p.x, p.y);
        }
        return points;
    }

    // The nearest whole pixels, as an edge detector reports them. (Points exactly on a conic
    // would make the fit's scatter matrix singular.)
    Points samplePixels(int n, double fromT, double toT) const
    {
        Points points = sample(n, fromT, toT);
        // Neighbouring samples may round to the same pixel and both stay in the list. 300 samples
        // on a 30 x 12 ellipse, whose perimeter is about 138, must contain such duplicates.
        for (double &x : points.xs)
            x = std::round(x);
        for (double &y : points.ys)
            y = std::round(y);
        return points;
    }
};

// The equation's coefficients are numbered from 1, so A goes to coeff[1] and F to coeff[6].
EllipseEquation equationOf(const TrueEllipse &e)
{
    EllipseEquation eq;
    const std::vector<double> k = e.conic();
    for (int i = 0; i < 6; ++i)
        eq.coeff[i + 1] = k[i];
    return eq;
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// TrueEllipse. Without it a failing pose would be printed as raw bytes.
void PrintTo(const TrueEllipse &e, std::ostream *os)
{
    *os << "centre (" << e.cx << ", " << e.cy << ") axes " << e.a << " x " << e.b << " theta " << e.theta;
}

// Zero on the curve, but not a distance elsewhere: the value grows with the scale of the
// coefficients, so callers must normalise before comparing it with a tolerance.
double conicValue(const EllipseEquation &eq, double x, double y)
{
    const double *k = eq.coeff;
    return k[1] * x * x + k[2] * x * y + k[3] * y * y + k[4] * x + k[5] * y + k[6];
}

TEST(FitCircle, CollinearPointsFailAndLeaveOutputsAlone)
{
    // Three points on the line y = x, through which no finite circle passes.
    const double xs[] = {0, 1, 2}, ys[] = {0, 1, 2};
    // The negative start values serve as markers; a fit that wrote its outputs before failing
    // would overwrite them.
    double xc = -5, yc = -6, r = -7, error = 0;
    EXPECT_FALSE(fitCircle(xs, ys, 3, xc, yc, r, error));
    // error is the one output that does change on this failure: it becomes a huge value, so a
    // caller comparing errors would rank the failed fit last.
    EXPECT_EQ(error, 1e20);
    EXPECT_EQ(xc, -5);
    EXPECT_EQ(yc, -6);
    EXPECT_EQ(r, -7);
    EXPECT_FALSE(fitCircle(xs, ys, 2, xc, yc, r, error));
}

TEST(FitCircle, RecoversCirclesFromExactAndNoisyArcs)
{
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 1.0);
    struct Case
    {
        double cx, cy, r, fromT, toT, noise;
    };
    // One exact circle, then noisy data on a full turn and on two arcs of 2 radians, about a third
    // of a turn, where the centre is less well determined.
    const Case cases[] = {
        {50, 40, 10, 0, 2 * M_PI, 0},       {120.5, 80.25, 35, 0, 2 * M_PI, 0.3},
        {60, 60, 25, 0.5, 2.5, 0.3},        {200, 150, 90, 4.0, 6.0, 0.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "r=" << c.r << " arc " << c.fromT << ".." << c.toT);
        Points points;
        for (int i = 0; i < 200; ++i) {
            const double t = c.fromT + (c.toT - c.fromT) * i / 200;
            points.add(c.cx + c.r * std::cos(t) + c.noise * noise(rng), c.cy + c.r * std::sin(t) + c.noise * noise(rng));
        }
        double xc, yc, r, error;
        ASSERT_TRUE(fitCircle(points.xs.data(), points.ys.data(), points.size(), xc, yc, r, error));
        // Exact points must give the circle back to rounding error; noisy ones only to half a
        // pixel.
        const double tolerance = c.noise == 0 ? 1e-9 : 0.5;
        EXPECT_NEAR(xc, c.cx, tolerance);
        EXPECT_NEAR(yc, c.cy, tolerance);
        EXPECT_NEAR(r, c.r, tolerance);
        // Noise of sigma s in x and y moves points radially by sigma s.
        EXPECT_NEAR(error, c.noise, c.noise == 0 ? 1e-9 : 0.1);
    }
}

class FitEllipsePose : public testing::TestWithParam<TrueEllipse>
{
};

TEST_P(FitEllipsePose, RecoversCentreAndAxesFromPixels)
{
    const TrueEllipse truth = GetParam();
    // The second range covers 60 % of a turn, so the missing part of the ellipse has to be
    // extrapolated by the fit.
    for (const auto &[fromT, toT] : {std::pair{0.0, 2 * M_PI}, std::pair{0.3, 0.3 + 0.6 * 2 * M_PI}}) {
        SCOPED_TRACE(testing::Message() << "arc " << fromT << ".." << toT);
        const Points points = truth.samplePixels(300, fromT, toT);
        EllipseEquation eq;
        ASSERT_TRUE(fitEllipse(points.xs.data(), points.ys.data(), points.size(), eq, 1));

        double xc, yc, axisA, axisB;
        const double theta = ellipseCentreAndAxes(eq, xc, yc, axisA, axisB);
        EXPECT_NEAR(xc, truth.cx, 0.3);
        EXPECT_NEAR(yc, truth.cy, 0.3);
        // The axes are compared by size because axisA may be the shorter one. Swapping the axes
        // and turning by 90 degrees describes the same ellipse, which is also why theta isn't
        // compared with truth.theta; the end point checks below tie theta to the axes instead.
        EXPECT_NEAR(std::max(axisA, axisB), std::max(truth.a, truth.b), 0.4);
        EXPECT_NEAR(std::min(axisA, axisB), std::min(truth.a, truth.b), 0.4);
        // axisA lies along the orientation, axisB across it: both end points are on the conic.
        double length = 0;
        for (int i = 1; i <= 6; ++i)
            length += eq.coeff[i] * eq.coeff[i];
        // Dividing by the length of the coefficient vector makes the 1e-9 limit independent of the
        // scale the fit chose.
        const double scale = std::sqrt(length);
        EXPECT_NEAR(conicValue(eq, xc + axisA * std::cos(theta), yc + axisA * std::sin(theta)) / scale, 0.0, 1e-9);
        EXPECT_NEAR(conicValue(eq, xc - axisB * std::sin(theta), yc + axisB * std::cos(theta)) / scale, 0.0, 1e-9);

        // Rounding to pixels moves points by at most half a pixel.
        EXPECT_LT(ellipseFitError(eq, points.xs.data(), points.ys.data(), points.size()), 0.5);
    }
}

// The poses include no rotation, almost a quarter turn (1.5708), a negative angle and the nearly
// circular 20 x 19, whose orientation is only weakly determined.
INSTANTIATE_TEST_SUITE_P(Poses, FitEllipsePose,
                         testing::Values(TrueEllipse{110, 110, 52, 40, 0}, TrueEllipse{110, 100, 52, 40, 0.5236},
                                         TrueEllipse{60, 150, 30, 12, 1.2}, TrueEllipse{200, 90, 80, 70, 2.4},
                                         TrueEllipse{40, 40, 20, 19, 1.5708}, TrueEllipse{300, 240, 150, 60, -0.7}));

TEST(FitEllipse, TooFewOrCollinearPointsFailWithoutTouchingTheEquation)
{
    EllipseEquation eq;
    eq.coeff[1] = 42;
    // Five points taken exactly from an ellipse, which in general are enough to determine a conic,
    // yet the fit is expected to refuse them.
    const Points five = TrueEllipse{50, 50, 20, 10, 0}.sample(5, 0, 2 * M_PI);
    EXPECT_FALSE(fitEllipse(five.xs.data(), five.ys.data(), five.size(), eq, 1));
    Points line;
    for (int i = 0; i < 20; ++i)
        line.add(i, 2 * i + 1);
    EXPECT_FALSE(fitEllipse(line.xs.data(), line.ys.data(), line.size(), eq, 1));
    // Checked once after both failed calls, so neither may have written to the first coefficient.
    EXPECT_EQ(eq.coeff[1], 42);
}

TEST(EllipseCentreAndAxes, AxisAlignedConicsNeedNoRotation)
{
    // (x - 30)^2 / 100 + (y - 20)^2 / 25 = 1, times 100.
    EllipseEquation aligned;
    // The expansion is x^2 + 4 y^2 - 60 x - 160 y + 2400 = 0. coeff[2] isn't assigned, so the test
    // depends on a new EllipseEquation starting with a zero xy term.
    aligned.coeff[1] = 1, aligned.coeff[3] = 4, aligned.coeff[4] = -60, aligned.coeff[5] = -160,
    aligned.coeff[6] = 900 + 1600 - 100;
    double xc, yc, a, b;
    EXPECT_EQ(ellipseCentreAndAxes(aligned, xc, yc, a, b), 0.0);
    EXPECT_DOUBLE_EQ(xc, 30);
    EXPECT_DOUBLE_EQ(yc, 20);
    EXPECT_DOUBLE_EQ(a, 10);
    EXPECT_DOUBLE_EQ(b, 5);

    // A = C, B = 0: a circle of radius 7 about (5, -3).
    EllipseEquation circle;
    // 2 (x - 5)^2 + 2 (y + 3)^2 = 98, so the constant is -30. The common factor 2 must not affect
    // the axes. The returned angle is ignored, since a circle has no orientation.
    circle.coeff[1] = 2, circle.coeff[3] = 2, circle.coeff[4] = -20, circle.coeff[5] = 12,
    circle.coeff[6] = 2 * (25 + 9 - 49);
    ellipseCentreAndAxes(circle, xc, yc, a, b);
    EXPECT_DOUBLE_EQ(a, 7);
    EXPECT_DOUBLE_EQ(b, 7);
    // The eight-decimal literal matters: with full precision pi the product would differ by about
    // 5e-8, more than the tolerance of 1e-9.
    EXPECT_NEAR(ellipsePerimeter(circle), 2 * 3.14159265 * 7, 1e-9);
}

// Arc length by Simpson's rule over the parameter.
double integratedPerimeter(double a, double b)
{
    // Must be even, because Simpson's rule works on pairs of intervals.
    const int steps = 20000;
    // Length of the derivative of (a cos t, b sin t). Centre and rotation don't appear because
    // they leave lengths unchanged.
    const auto speed = [&](double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); };
    double sum = speed(0) + speed(2 * M_PI);
    // Inner nodes get the weights 4, 2, 4, ..., 4 and the two ends 1; the sum is then multiplied
    // by a third of the step 2 pi / steps.
    for (int i = 1; i < steps; ++i)
        sum += (i % 2 ? 4 : 2) * speed(2 * M_PI * i / steps);
    return sum * 2 * M_PI / steps / 3;
}

TEST(EllipsePerimeter, MatchesTheIntegratedArcLength)
{
    // The shapes run from a circle to an 8 : 1 ellipse, because closed approximations of the
    // perimeter get worse as the ellipse gets longer.
    for (const TrueEllipse &e : {TrueEllipse{0, 0, 40, 40, 0}, TrueEllipse{10, 20, 52, 40, 0.3},
                                 TrueEllipse{5, 5, 90, 30, 1.0}, TrueEllipse{0, 0, 80, 10, 2.0}}) {
        const EllipseEquation eq = equationOf(e);
        const double expected = integratedPerimeter(e.a, e.b);
        EXPECT_NEAR(ellipsePerimeter(eq), expected, 1e-5 * expected) << e.a << " x " << e.b;
    }
}

// Nearest distance from a point to a densely sampled ellipse.
double bruteForceDistance(const TrueEllipse &e, double x, double y)
{
    // Larger than any distance met here, so the first sample replaces it. The result can only be
    // too long, never too short, since just 20000 points of the curve are tried.
    double best = 1e300;
    for (int i = 0; i < 20000; ++i) {
        const cv::Point2d p = e.at(2 * M_PI * i / 20000);
        best = std::min(best, std::hypot(p.x - x, p.y - y));
    }
    return best;
}

TEST(EllipseFitError, LiesBetweenTheTrueDistanceAndHalfAStepMore)
{
    const TrueEllipse truth{100, 90, 50, 35, 0.4};
    const EllipseEquation eq = equationOf(truth);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> offset(-2.0, 2.0);
    Points points;
    double trueSquares = 0;
    for (int i = 0; i < 60; ++i) {
        const cv::Point2d p = truth.at(i * 0.1);
        points.add(p.x + offset(rng), p.y + offset(rng));
        const double d = bruteForceDistance(truth, points.xs.back(), points.ys.back());
        trueSquares += d * d;
    }
    const double trueRms = std::sqrt(trueSquares / points.size());
    const double error = ellipseFitError(eq, points.xs.data(), points.ys.data(), points.size());
    EXPECT_GE(error, trueRms - 1e-3);
    // If the error is measured to sample points at most 0.25 along the curve from the true foot
    // point, each squared distance grows by at most about 0.0625, and so does the mean square. A
    // true RMS of 1.2 may thus be reported as up to about 1.226.
    EXPECT_LE(error, std::sqrt(trueRms * trueRms + 0.25 * 0.25) + 1e-3);
}

TEST(SampleEllipsePoints, PointsLieOnTheConicInOppositePairs)
{
    const TrueEllipse truth{70, 60, 40, 25, 0.9};
    const EllipseEquation eq = equationOf(truth);
    std::vector<double> xs, ys;
    // An odd request is rounded down, because points come in pairs: 7 gives 6.
    sampleEllipsePoints(eq, 7, xs, ys);
    EXPECT_EQ(xs.size(), 6u);
    // Reusing the filled vectors also shows that old content is replaced; appending would give 206
    // points.
    sampleEllipsePoints(eq, 200, xs, ys);
    ASSERT_EQ(xs.size(), 200u);
    for (size_t i = 0; i < xs.size(); ++i) {
        // Consecutive brute-force samples are at most 40 * 2 pi / 20000, about 0.013, apart, so a
        // point on the curve stays well under this limit.
        ASSERT_LT(bruteForceDistance(truth, xs[i], ys[i]), 0.02) << "point " << i;
        if (i < 100) {
            // Point i and point 100 + i are symmetric about the centre.
            EXPECT_NEAR(xs[i] + xs[100 + i], 2 * truth.cx, 1e-6);
            EXPECT_NEAR(ys[i] + ys[100 + i], 2 * truth.cy, 1e-6);
        }
    }
}

TEST(ArcAngles, RangeFollowsThePixelsWhateverTheirOrder)
{
    struct Case
    {
        const char *name;
        // fromT and toT may run past 2 pi so that the sampling is continuous, while the expected
        // angles are wrapped. An arc through 0 therefore has start > end, such as 5.5 to 0.6.
        double fromT, toT;
        double start, end; // expected
    };
    const Case cases[] = {
        {"short arc", 0.5, 2.0, 0.5, 2.0},
        {"short arc through 0", 5.5, 2 * M_PI + 0.6, 5.5, 0.6},
        {"half arc", 1.0, 4.0, 1.0, 4.0},
        {"half arc through 0", 4.0, 2 * M_PI + 1.0, 4.0, 1.0},
        {"long arc", 1.0, 6.0, 1.0, 6.0},
    };
    const double r = 30;
    for (const Case &c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (reversed ? ", reversed" : ""));
            Points points;
            // About one point per pixel of arc: 1.5 radians at radius 30 gives n = 45. The loop
            // runs to i = n inclusive, so both ends are hit and the tolerance can be 1e-6.
            const int n = static_cast<int>((c.toT - c.fromT) * r);
            for (int i = 0; i <= n; ++i) {
                const double t = reversed ? c.toT - (c.toT - c.fromT) * i / n : c.fromT + (c.toT - c.fromT) * i / n;
                points.add(100 + r * std::cos(t), 80 + r * std::sin(t));
            }
            double start, end;
            arcAngles(100, 80, r, points.xs.data(), points.ys.data(), points.size(), start, end);
            EXPECT_NEAR(start, c.start, 1e-6);
            EXPECT_NEAR(end, c.end, 1e-6);
        }
    }
}

TEST(ArcAngles, NearlyClosedArcCoversTheWholeTurn)
{
    Points points;
    for (int i = 0; i < 186; ++i) {
        // The last point stops 0.03 short of a full turn, while neighbouring points are about
        // 0.034 apart. The gap is thus no wider than the ordinary spacing.
        const double t = 1.0 + i * (2 * M_PI - 0.03) / 185;
        points.add(30 * std::cos(t), 30 * std::sin(t));
    }
    double start, end;
    arcAngles(0, 0, 30, points.xs.data(), points.ys.data(), points.size(), start, end);
    EXPECT_EQ(start, 0.0);
    // The full turn is reported as exactly 0.0 to 6.26, not as 2 pi.
    EXPECT_EQ(end, 6.26);
}

// The matrix must be of type CV_64F, since the elements are read as double without conversion.
DenseMatrix fromCv(const cv::Mat &m)
{
    DenseMatrix d = newMatrix(m.rows, m.cols);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c)
            d.at(r, c) = m.at<double>(r, c);
    return d;
}

cv::Mat randomSymmetric(cv::RNG &rng, int n)
{
    cv::Mat m(n, n, CV_64F);
    rng.fill(m, cv::RNG::UNIFORM, -10, 10);
    // Adding the transpose makes the matrix symmetric, which both eigenvalue routines need.
    return m + m.t();
}

TEST(DenseMatrix, InverseCholeskyAndEigenAgreeWithOpenCv)
{
    cv::RNG rng(5);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const cv::Mat a = randomSymmetric(rng, 6);

        DenseMatrix inverse;
        ASSERT_EQ(invertMatrix(fromCv(a), inverse), 0);
        const DenseMatrix product = matMul(fromCv(a), inverse);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                ASSERT_NEAR(product.at(r, c), r == c ? 1.0 : 0.0, 1e-9);

        // a * a.t() has no negative eigenvalue, and adding the identity lifts them all to at least
        // 1, so the Cholesky factor exists.
        const cv::Mat spd = a * a.t() + cv::Mat::eye(6, 6, CV_64F);
        const DenseMatrix lower = choleskyLower(fromCv(spd));
        const DenseMatrix rebuilt = matMul(lower, transposed(lower));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                ASSERT_NEAR(rebuilt.at(r, c), spd.at<double>(r, c), 1e-9 * cv::norm(spd));
                if (c > r) {
                    ASSERT_EQ(lower.at(r, c), 0.0);
                }
            }

        std::vector<double> values;
        DenseMatrix vectors;
        jacobiEigen(fromCv(a), values, vectors);
        cv::Mat expected;
        cv::eigen(a, expected);
        // cv::eigen returns eigenvalues in descending order. Only a copy is sorted, because column
        // i of vectors belongs to values[i] in its original position.
        std::vector<double> sorted = values;
        std::sort(sorted.rbegin(), sorted.rend());
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(sorted[i], expected.at<double>(i), 1e-9 * cv::norm(a));
            // Column i is an eigenvector of eigenvalue i.
            for (int r = 0; r < 6; ++r) {
                double av = 0;
                for (int c = 0; c < 6; ++c)
                    av += a.at<double>(r, c) * vectors.at(c, i);
                EXPECT_NEAR(av, values[i] * vectors.at(r, i), 1e-8 * cv::norm(a));
            }
        }
        // The columns must also be orthonormal. Without this check a zero column would pass the
        // eigenvector test above.
        const DenseMatrix gram = matTransposeMul(vectors, vectors);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                EXPECT_NEAR(gram.at(r, c), r == c ? 1.0 : 0.0, 1e-9);
    }
}

TEST(DenseMatrix, SingularMatrixIsReportedAndNotInverted)
{
    DenseMatrix singular = newMatrix(3, 3);
    // Row 1 is twice row 0, so the determinant is zero: (1, 2, 3), (2, 4, 6), (0, 1, 4).
    for (int c = 0; c < 3; ++c) {
        singular.at(0, c) = c + 1;
        singular.at(1, c) = 2 * (c + 1);
        singular.at(2, c) = c * c;
    }
    DenseMatrix inverse = newMatrix(3, 3);
    // Marker value that a failed inversion must leave in place.
    inverse.at(1, 1) = 9;
    EXPECT_EQ(invertMatrix(singular, inverse), -1);
    EXPECT_EQ(inverse.at(1, 1), 9);

    // A matrix that is not positive definite leaves a zero on the diagonal instead of a NaN.
    DenseMatrix indefinite = newMatrix(2, 2);
    indefinite.at(0, 0) = -1;
    indefinite.at(1, 1) = 4;
    const DenseMatrix lower = choleskyLower(indefinite);
    EXPECT_EQ(lower.at(0, 0), 0.0);
    // The failed first pivot must not spoil the next column, which still gives sqrt(4) = 2.
    EXPECT_EQ(lower.at(1, 1), 2.0);
}

} // namespace
