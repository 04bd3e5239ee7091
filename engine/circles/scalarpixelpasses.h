#pragma once

#include "edgedrawing.h"

#include <vector>

// The per-pixel passes of the edge segment detector one pixel at a time, for every gradient kind
// and scan step. Pictures as CirclePixelPasses takes them.

// Magnitudes of the columns 1 .. width - 2 of the rows 1 .. height - 2 (gx + gy when useSum, else
// the integer part of their Euclidean norm) and the edge direction where a magnitude reaches
// threshold (EdgeDrawing::kVerticalEdge when gx >= gy, else kHorizontalEdge; 0 below it).
void scalarGradients(GradientKind kind, bool useSum, const uchar *smooth, int width, int height, int threshold,
                     short *grad, uchar *dir);

// Anchors of rows 2 .. height - 3: in rows that are multiples of scanStep the columns 2 .. width - 3,
// in the others every scanStep-th column below width - 2. An anchor reaches gradientThreshold and
// exceeds both neighbours across its edge by at least anchorThreshold; it is marked
// EdgeDrawing::kAnchor in edge and appended to anchors in raster order.
void scanAnchors(const short *grad, const uchar *dir, int width, int height, int gradientThreshold,
                 int anchorThreshold, int scanStep, uchar *edge, std::vector<cv::Point> &anchors);
