/*
 * Linear algebra on small row-major matrices: products, Cholesky factor, inverse and eigen
 * decomposition of a symmetric matrix. The functions share no state and don't check dimensions, so
 * callers must pass shapes that fit. Failure shows differently in each: choleskyLower leaves a
 * zero column, which invertMatrix then reports as singular with -1, while jacobiEigen gives no
 * sign when its sweeps run out.
 */
#include "densematrix.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kSingularPivot = 1e-19;
constexpr int kMaxJacobiSweeps = 50;
// Sweeps up to this one rotate only elements above a share of the mean off-diagonal magnitude.
constexpr int kThresholdSweeps = 3;
constexpr double kThresholdShare = 0.2;

} // namespace

DenseMatrix newMatrix(int rows, int cols)
{
    DenseMatrix m;
    m.rows = rows;
    m.cols = cols;
    m.values.assign(static_cast<size_t>(rows) * cols, 0.0);
    return m;
}

DenseMatrix matMul(const DenseMatrix &a, const DenseMatrix &b)
{
    DenseMatrix c = newMatrix(a.rows, b.cols);
    for (int i = 0; i < a.rows; ++i)
        for (int k = 0; k < a.cols; ++k) {
            const double aik = a.at(i, k);
            for (int j = 0; j < b.cols; ++j)
                c.at(i, j) += aik * b.at(k, j);
        }
    return c;
}

DenseMatrix transposed(const DenseMatrix &a)
{
    DenseMatrix t = newMatrix(a.cols, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.cols; ++j)
            t.at(j, i) = a.at(i, j);
    return t;
}

DenseMatrix matTransposeMul(const DenseMatrix &a, const DenseMatrix &b)
{
    return matMul(transposed(a), b);
}

DenseMatrix choleskyLower(const DenseMatrix &s)
{
    const int n = s.rows;
    DenseMatrix l = newMatrix(n, n);
    // Column j needs the finished columns to its left, and only the lower triangle of s is read.
    // For s = [4 2; 2 5] the first column becomes 2, 1 and the second diagonal term sqrt(5 - 1) =
    // 2.
    for (int j = 0; j < n; ++j) {
        double diagonal = s.at(j, j);
        for (int k = 0; k < j; ++k)
            diagonal -= l.at(j, k) * l.at(j, k);
        if (diagonal <= 0)
            continue;
        const double root = std::sqrt(diagonal);
        l.at(j, j) = root;
        for (int i = j + 1; i < n; ++i) {
            double sum = s.at(i, j);
            for (int k = 0; k < j; ++k)
                sum -= l.at(i, k) * l.at(j, k);
            l.at(i, j) = sum / root;
        }
    }
    return l;
}

int invertMatrix(const DenseMatrix &a, DenseMatrix &inverse)
{
    const int n = a.rows;
    // Row operations that turn the left half into the identity turn the right half into the
    // inverse.
    DenseMatrix work = newMatrix(n, 2 * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            work.at(i, j) = a.at(i, j);
        work.at(i, n + i) = 1.0;
    }
    for (int col = 0; col < n; ++col) {
        int pivotRow = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(work.at(r, col)) > std::fabs(work.at(pivotRow, col)))
                pivotRow = r;
        // Written so that a NaN pivot also counts as singular.
        if (!(std::fabs(work.at(pivotRow, col)) >= kSingularPivot))
            return -1;
        if (pivotRow != col)
            for (int j = 0; j < 2 * n; ++j)
                std::swap(work.at(col, j), work.at(pivotRow, j));
        // Copied because the loop overwrites this element with 1 on its way through the row.
        const double pivot = work.at(col, col);
        for (int j = 0; j < 2 * n; ++j)
            work.at(col, j) /= pivot;
        // Rows above the pivot are cleared as well, so no back substitution is needed.
        for (int r = 0; r < n; ++r) {
            if (r == col)
                continue;
            const double factor = work.at(r, col);
            if (factor == 0.0)
                continue;
            for (int j = 0; j < 2 * n; ++j)
                work.at(r, j) -= factor * work.at(col, j);
        }
    }
    // Written only once every pivot has passed; a is no longer read here, so both arguments may be
    // the same matrix.
    inverse = newMatrix(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            inverse.at(i, j) = work.at(i, n + j);
    return 0;
}

void jacobiEigen(const DenseMatrix &input, std::vector<double> &eigenvalues, DenseMatrix &eigenvectors)
{
    const int n = input.rows;
    // Once the diagonal is copied out below, only the elements above it are used and kept current;
    // the changing diagonal lives in eigenvalues.
    DenseMatrix a = input;
    eigenvectors = newMatrix(n, n);
    for (int i = 0; i < n; ++i)
        eigenvectors.at(i, i) = 1.0;
    eigenvalues.assign(static_cast<size_t>(n), 0.0);
    std::vector<double> base(static_cast<size_t>(n));
    std::vector<double> corrections(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        base[i] = eigenvalues[i] = a.at(i, i);

    // A plane rotation in another form: as s * tau = 1 - c, the results equal c * g - s * h and s
    // * g + c * h.
    const auto rotate = [](DenseMatrix &m, int i, int j, int k, int l, double s, double tau) {
        const double g = m.at(i, j);
        const double h = m.at(k, l);
        m.at(i, j) = g - s * (h + g * tau);
        m.at(k, l) = h + s * (g - h * tau);
    };

    for (int sweep = 1; sweep <= kMaxJacobiSweeps; ++sweep) {
        double offDiagonal = 0.0;
        for (int p = 0; p < n - 1; ++p)
            for (int q = p + 1; q < n; ++q)
                offDiagonal += std::fabs(a.at(p, q));
        if (offDiagonal == 0.0)
            return;
        // For n = 6 and a sum of 90, elements up to 0.2 * 90 / 36 = 0.5 are left for later.
        const double threshold = sweep <= kThresholdSweeps ? kThresholdShare * offDiagonal / (n * n) : 0.0;
        for (int p = 0; p < n - 1; ++p) {
            for (int q = p + 1; q < n; ++q) {
                const double apq = a.at(p, q);
                // Later sweeps rotate every element that is not exactly 0.
                if (!(std::fabs(apq) > threshold))
                    continue;
                // t, the tangent of the rotation angle, is the smaller root of t^2 + 2 theta t - 1
                // = 0, which keeps the angle within 45 degrees. With both diagonal terms 2 and apq
                // = 1, theta is 0, t and h are 1, and the eigenvalues become 1 and 3.
                const double theta = 0.5 * (eigenvalues[q] - eigenvalues[p]) / apq;
                double t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                if (theta < 0)
                    t = -t;
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                const double tau = s / (1.0 + c);
                const double h = t * apq;
                corrections[p] -= h;
                corrections[q] += h;
                eigenvalues[p] -= h;
                eigenvalues[q] += h;
                a.at(p, q) = 0.0;
                // The three loops split j around p and q so that each element touched lies above
                // the diagonal.
                for (int j = 0; j < p; ++j)
                    rotate(a, j, p, j, q, s, tau);
                for (int j = p + 1; j < q; ++j)
                    rotate(a, p, j, j, q, s, tau);
                for (int j = q + 1; j < n; ++j)
                    rotate(a, p, j, q, j, s, tau);
                // Turning whole columns by the same angle keeps column i paired with
                // eigenvalues[i].
                for (int j = 0; j < n; ++j)
                    rotate(eigenvectors, j, p, j, q, s, tau);
            }
        }
        // Accumulated corrections keep the eigenvalues free of the rounding of many small updates.
        for (int i = 0; i < n; ++i) {
            base[i] += corrections[i];
            eigenvalues[i] = base[i];
            corrections[i] = 0.0;
        }
    }
}
