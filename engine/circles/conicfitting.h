#pragma once

#include <vector>

// Conic A x^2 + B xy + C y^2 + D x + E y + F = 0 (x = column, y = row): coeff[1..6] = A..F,
// coeff[0] carries nothing.
struct EllipseEquation
{
    double coeff[7] = {0, 0, 0, 0, 0, 0, 0};
};

// Geometry of the circle and ellipse detector. Point lists are two arrays of n doubles
// (x = column, y = row); angles are radians.

// Algebraic least-squares circle. Fails (false, error = 1e20, other outputs untouched) with fewer
// than 3 points or when all points lie on one straight line. error: RMS of the radial residuals.
bool fitCircle(const double *xs, const double *ys, int n, double &xc, double &yc, double &r, double &error);

// Direct least-squares conic under a quadratic constraint: mode 1 (the detector's) asks for an
// ellipse (B^2 - 4AC < 0), mode 0 for any conic (constraint 2A^2 + B^2 + 2C^2). Fails (false, equation untouched)
// with fewer than 6 points, without a suitable eigenvalue, or when the perimeter is not in
// [1, 50001) pixels.
bool fitEllipse(const double *xs, const double *ys, int n, EllipseEquation &equation, int mode);

// RMS distance of the points from the conic, measured from the nearest point on it found by
// stepping along x in half-pixel steps. Meant for equations of a successful fitEllipse.
double ellipseFitError(const EllipseEquation &equation, const double *xs, const double *ys, int n);

// Centre (xc, yc) and semi-axes of the conic; axisA lies along the rotated x axis, axisB along
// the rotated y axis. Returns the orientation theta (radians, 0 when B = 0). Degenerate conics
// give non-finite values, which callers must reject.
double ellipseCentreAndAxes(const EllipseEquation &equation, double &xc, double &yc, double &axisA, double &axisB);

// Perimeter in pixels (Ramanujan's second approximation); non-finite for degenerate conics.
double ellipsePerimeter(const EllipseEquation &equation);

// Points on the conic in n / 2 directions through its centre and the opposite ones: n is rounded
// down to even; xs and ys are resized to that count. A direction without a crossing gives (-1, -1).
void sampleEllipsePoints(const EllipseEquation &equation, int n, std::vector<double> &xs, std::vector<double> &ys);

// Start and end angle, in [0, 2 pi], of an arc of n pixels on the circle (xc, yc, r). Going from
// start to end in increasing angle (through 0 when start > end) follows the arc.
void arcAngles(double xc, double yc, double r, const double *xs, const double *ys, int n,
               double &startAngle, double &endAngle);
