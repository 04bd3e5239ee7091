#pragma once

#include <vector>

// One least-squares line segment cut from an edge chain.
struct ChainLine
{
    double intercept = 0; // a of the line equation
    double slope = 0;     // b of the line equation
    int inverted = 0;     // 0: y = a + b x; 1: x = a + b y (steep lines)
    double startX = 0, startY = 0; // projection of the first pixel within the line error
    double endX = 0, endY = 0;     // projection of the last pixel within the line error
    int segmentIndex = 0; // edge segment the line was cut from
    int firstPixel = 0;   // index of the line's first pixel in that segment
    int pixelCount = 0;   // pixels from the first to the last pixel of the line
};

// Least-squares line through n >= 2 points, oriented along their larger spread; error is the RMS
// perpendicular distance (mean |a - v| for a slope of 0). With n < 2 the results are untouched.
void fitLineWithError(const double *xs, const double *ys, int n, double &intercept, double &slope,
                      double &error, int &inverted);

// Least-squares line through n >= 2 points for the given orientation (see ChainLine::inverted).
// With n < 2 the results are untouched.
void fitLine(const double *xs, const double *ys, int n, int inverted, double &intercept, double &slope);

// Euclidean distance of (x, y) from the line.
double pointLineDistance(double x, double y, double intercept, double slope, int inverted);

// Cuts a chain of count pixels (x = column, y = row) into straight lines of at least
// minLineLength pixels whose pixels lie within lineError pixels of the fit, appending them to
// lines in chain order.
void splitChainIntoLines(const double *xs, const double *ys, int count, int segmentIndex,
                         std::vector<ChainLine> &lines, int minLineLength, double lineError);
