#pragma once

// Buffers of the edge segment detector, kept in a CircleDetectorWorkspace from one detection to
// the next. Internal to the detector.

#include <opencv2/core.hpp>

#include <utility>
#include <vector>

struct WalkTask
{
    int row;
    int column;
    int parent;    // branch that pushed the task
    int direction; // WalkDirection of edgedrawing.cpp
};

struct WalkBranch
{
    int direction;
    int length;      // pixels
    int parent;      // -1 for the root
    int children[2]; // 0: begun by a left or up walk, 1: by a right or down walk; -1 when absent
    int firstPixel;  // position in the walk's pixel buffer
};

// What the walk from one anchor works on; cleared for every anchor.
struct AnchorWalkBuffers
{
    std::vector<WalkTask> tasks;
    std::vector<WalkBranch> branches;
    std::vector<cv::Point> pixels;
    std::vector<int> pathLength; // per branch, while the longest path is searched
    std::vector<std::pair<int, bool>> stack;
    std::vector<int> path;
    std::vector<int> copied;
};

struct EdgeDrawingBuffers
{
    cv::Mat smooth; // 8-bit
    cv::Mat edge;   // 8-bit
    cv::Mat grad;   // 16-bit signed
    std::vector<uchar> dir;
    std::vector<cv::Point> anchors;
    std::vector<int> magnitudeCounts; // one per magnitude bin
    std::vector<int> anchorOrder;
    AnchorWalkBuffers walk;
    std::vector<short> prewitt;
    std::vector<double> gradientTail;
    std::vector<std::pair<int, int>> pendingPieces;
};
