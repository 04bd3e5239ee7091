#pragma once

#include <cstddef>
#include <vector>

// A small dense matrix of doubles (row-major) for the ellipse fit's linear algebra (at most n x 6).
struct DenseMatrix
{
    int rows = 0;
    int cols = 0;
    std::vector<double> values;

    double &at(int r, int c) { return values[static_cast<std::size_t>(r) * cols + c]; }
    double at(int r, int c) const { return values[static_cast<std::size_t>(r) * cols + c]; }
};

// rows x cols of zeros.
DenseMatrix newMatrix(int rows, int cols);
// a b; a.cols must equal b.rows.
DenseMatrix matMul(const DenseMatrix &a, const DenseMatrix &b);
// a^T.
DenseMatrix transposed(const DenseMatrix &a);
// a^T b; a.rows must equal b.rows.
DenseMatrix matTransposeMul(const DenseMatrix &a, const DenseMatrix &b);
// Lower triangular L with s = L L^T for a symmetric s. A diagonal term whose remaining sum is not
// positive stays 0 (and the column below it too), which makes L singular instead of non-finite.
DenseMatrix choleskyLower(const DenseMatrix &s);
// Gauss-Jordan inverse of a square matrix with partial pivoting. Returns 0 on success, -1 when a
// pivot is below 1e-19 (inverse left untouched).
int invertMatrix(const DenseMatrix &a, DenseMatrix &inverse);
// Eigenvalues (diagonal order, unsorted) and eigenvectors (columns) of a symmetric matrix by
// cyclic Jacobi rotations, at most 50 sweeps.
void jacobiEigen(const DenseMatrix &a, std::vector<double> &eigenvalues, DenseMatrix &eigenvectors);
