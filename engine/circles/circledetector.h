#pragma once

#include "edgedrawingpf.h"

#include <vector>

class NfaTable;
struct CircleCandidate;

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
    // empty lists; nothing is reported as an error.
    explicit CircleDetector(cv::Mat image);
    ~CircleDetector();

    // The circles found, largest first (merged circles may be slightly out of order).
    std::vector<DetectedCircle> getCircles() const { return circles; }

protected:
    int ellipseCount = 0;
    int circleCount = 0;
    std::vector<DetectedCircle> circles;
    std::vector<DetectedEllipse> ellipses;

private:
    struct Workspace;
    enum class JoinPass { circular, segment, elliptical };

    void findClosedSegmentsAndLines(Workspace &ws) const;
    void buildLinePairs(Workspace &ws) const;
    void detectArcs(Workspace &ws) const;
    void detectArcsInSegment(Workspace &ws, int segment, int pass, int longestLine) const;
    void splitRunIntoArcs(Workspace &ws, int segment, int first, int last, int poolOffset) const;
    void joinCircularArcs(Workspace &ws) const;
    void joinSegmentArcs(Workspace &ws) const;
    void joinEllipticalArcs(Workspace &ws) const;
    void joinArcs(Workspace &ws, JoinPass pass) const;
    void candidatesFromArcs(Workspace &ws) const;
    void validateCandidates(Workspace &ws) const;
    bool passesValidation(const CircleCandidate &candidate, const NfaTable &table, std::vector<double> &xs,
                          std::vector<double> &ys) const;
    void mergeCandidates(Workspace &ws) const;
    void writeResults(const Workspace &ws);
};
