#pragma once

// Working records of one CircleDetector run: candidates, arcs, line pairs and the helpers that
// append them. Internal to the detector.

#include "angleset.h"
#include "chainlines.h"
#include "circledetector.h"
#include "conicfitting.h"
#include "pixelpool.h"

#include <utility>
#include <vector>

// Result of a circle fit on a pool run; error 1e20 when the fit failed.
struct CircleFit
{
    double xc = 0, yc = 0, r = 0;
    double error = 1e20;
};

// A circle or ellipse that may be in the picture, before or after validation.
struct CircleCandidate
{
    double xc = 0, yc = 0, r = 0;
    double circleFitError = 0;
    double coverRatio = 0;
    int poolOffset = 0; // first pixel in the pixel pool
    int pixelCount = 0;
    EllipseEquation equation;
    double ellipseFitError = 0;
    bool isEllipse = false;
    double axisA = 0, axisB = 0; // semi-axes, filled by the merging step
};

// A circular or elliptical arc made of the pixels of one or more line segments. An arc whose
// startAngle is not below its endAngle runs through angle 0.
struct CircleArc
{
    double xc = 0, yc = 0, r = 0;
    double circleFitError = 0;
    double startAngle = 0, endAngle = 0; // radians in [0, 2 pi]
    double coverRatio = 0;
    int turn = 1; // +1 or -1
    int segmentIndex = 0;
    int startX = 0, startY = 0, endX = 0, endY = 0; // first and last pixel
    int poolOffset = 0;
    int pixelCount = 0;
    bool isEllipse = false;
    EllipseEquation equation;
    double ellipseFitError = 0;
};

// The turn from one line segment to the next one of its edge segment.
struct LinePairInfo
{
    int sign = 2;        // +1 or -1; 2 when the lines are too far apart
    double angle = 10.0; // radians; 10.0 when the lines are too far apart
    bool taken = false;  // the line is used by an arc
};

// Selection sort by a key, descending: at each position the first largest of the rest moves in.
// The order of equal keys is part of the detector's behaviour, which a library sort would not keep.
template <typename T, typename Key>
void selectionSortDescending(std::vector<T> &list, Key key)
{
    for (size_t i = 0; i < list.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < list.size(); ++j)
            if (key(list[j]) > key(list[best]))
                best = j;
        std::swap(list[i], list[best]);
    }
}

// Fit error that marks a failed or missing ellipse fit.
constexpr double kNoEllipseFit = 1e10;

CircleFit fitCircleRun(const PixelPool &pool, int offset, int count);
// Ellipse fit (mode 1) on a pool run: its ellipseFitError, or kNoEllipseFit when the fit fails
// (equation then untouched).
double fitEllipseRun(const PixelPool &pool, int offset, int count, EllipseEquation &equation);

// Angular length of [start, end], through 0 when start >= end.
double angularSpan(double start, double end);
// Adds an angle range to a set, split in two when it runs through 0.
void insertAngleRange(AngleSet &set, double start, double end);

// Append with coverRatio = pixels / (2 pi r), as a circle.
void addCircleCandidate(std::vector<CircleCandidate> &list, const CircleFit &fit, int poolOffset, int pixelCount);
// Append with coverRatio = pixels / ellipse perimeter, as an ellipse.
void addEllipseCandidate(std::vector<CircleCandidate> &list, const CircleFit &fit, const EllipseEquation &equation,
                         double ellipseFitError, int poolOffset, int pixelCount);
// Append a circular arc (coverRatio from its angular span), then join it with the previous arc
// of the list when both continue one circle.
void addCircleArc(std::vector<CircleArc> &arcs, CircleArc arc, const PixelPool &pool);
// Append an elliptical arc; overlap: summed overlap of the arcs joined into it (radians).
void addEllipseArc(std::vector<CircleArc> &arcs, CircleArc arc, double overlap);

// The lists one detection works on, kept in its CircleDetectorWorkspace; clear() empties them and
// keeps their memory.
struct CircleWorkLists
{
    void clear();

    PixelPool pool;
    std::vector<ChainLine> lines;
    // Entry i: first line of edge segment i; the last entry is the number of lines.
    std::vector<int> segmentLineIndex;
    std::vector<LinePairInfo> linePairs; // one per line
    std::vector<CircleCandidate> candidates;       // every candidate before validation
    std::vector<CircleCandidate> validCandidates;  // after validation
    std::vector<CircleCandidate> mergedCandidates; // after merging near-duplicates
    // Arcs after detection and after each joining pass.
    std::vector<CircleArc> detectedArcs, circularJoins, segmentJoins, ellipticalJoins;
    std::vector<double> sampleXs, sampleYs; // points on the candidate being validated
};
