#pragma once

#include "edgedrawingpf.h"

#include <vector>

class NfaTable;
struct CircleCandidate;
struct CircleWorkLists;

// One detected circle, pixels.
struct DetectedCircle
{
    double x = 0; // column of the centre
    double y = 0; // row of the centre
    double r = 0; // radius
};

// One detected ellipse: semi-axes truncated to whole pixels; a lies along the rotated x axis,
// b along the rotated y axis (either may be the larger).
struct DetectedEllipse
{
    double cx = 0, cy = 0;
    int a = 0, b = 0;
    double theta = 0; // orientation of the rotated x axis, radians
};

// Finds circles and ellipses in a grey picture without parameters: edge segments become line
// segments, turning runs of lines become arcs, arcs are joined into candidates, and candidates
// that the picture's gradient directions confirm (a-contrario test) are merged and kept.
// The detection runs in the constructor; the object then only holds its results.
class CircleDetector : public EdgeDrawingPF
{
public:
    // image: 8-bit, one channel (other pictures give no results). A picture without circles gives
    // empty lists; nothing is reported as an error. The detection gets a workspace of its own.
    explicit CircleDetector(cv::Mat image);
    // The same on the caller's workspace, which this object uses until it is destroyed; the
    // results are the same.
    CircleDetector(cv::Mat image, CircleDetectorWorkspace &workspace);
    ~CircleDetector();

    // The circles found, largest first (merged circles may be slightly out of order).
    std::vector<DetectedCircle> getCircles() const { return circles; }

protected:
    int ellipseCount = 0;
    int circleCount = 0;
    std::vector<DetectedCircle> circles;
    std::vector<DetectedEllipse> ellipses;

private:
    enum class JoinPass { circular, segment, elliptical };

    CircleDetector(cv::Mat image, CircleDetectorWorkspace *workspace);

    void findClosedSegmentsAndLines(CircleWorkLists &ws) const;
    void buildLinePairs(CircleWorkLists &ws) const;
    void detectArcs(CircleWorkLists &ws) const;
    void detectArcsInSegment(CircleWorkLists &ws, int segment, int pass, int longestLine) const;
    void splitRunIntoArcs(CircleWorkLists &ws, int segment, int first, int last, int poolOffset) const;
    void joinCircularArcs(CircleWorkLists &ws) const;
    void joinSegmentArcs(CircleWorkLists &ws) const;
    void joinEllipticalArcs(CircleWorkLists &ws) const;
    void joinArcs(CircleWorkLists &ws, JoinPass pass) const;
    void candidatesFromArcs(CircleWorkLists &ws) const;
    void validateCandidates(CircleWorkLists &ws) const;
    bool passesValidation(const CircleCandidate &candidate, const NfaTable &table, std::vector<double> &xs,
                          std::vector<double> &ys) const;
    void mergeCandidates(CircleWorkLists &ws) const;
    void writeResults(const CircleWorkLists &ws);
};
