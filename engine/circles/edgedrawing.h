#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

class CircleDetectorWorkspace;

// Gradient operators of the edge segment detector.
enum class GradientKind : int { prewitt = 101, sobel = 102, scharr = 103, twoByTwo = 104 };

// Turns a grey picture into edge segments: one-pixel-wide chains of 8-connected pixels, each
// following one edge (gradient map, anchors on the gradient ridge, linking of anchors).
// The whole detection runs in the constructor; derived classes read the results.
class EdgeDrawing
{
public:
    // picture: 8-bit, one channel; shared, not copied, unless its rows have gaps. Another type or
    // an empty picture gives no segments (logged). gradientThreshold is raised to at least 1,
    // anchorThreshold to at least 0, sigma to at least 1.0; anchorScanStep must be >= 1;
    // minChainLength is the least pixel count a walk must keep. A picture with fewer than five
    // rows or columns gives no segments. The detection gets a workspace of its own.
    EdgeDrawing(cv::Mat picture, GradientKind gradientKind, int gradientThreshold, int anchorThreshold,
                int anchorScanStep, int minChainLength, double sigma, bool useGradientSum);
    ~EdgeDrawing();
    EdgeDrawing(const EdgeDrawing &) = delete;
    EdgeDrawing &operator=(const EdgeDrawing &) = delete;

    // Edge map values.
    static constexpr uchar kNoEdge = 0;
    static constexpr uchar kAnchor = 254; // anchor not yet walked
    static constexpr uchar kEdge = 255;
    // Edge directions.
    static constexpr uchar kVerticalEdge = 1;
    static constexpr uchar kHorizontalEdge = 2;

protected:
    // Magnitudes are counted in this many bins.
    static constexpr int kMagnitudeBins = 32768;

    int width = 0;
    int height = 0;
    const uchar *srcPixels = nullptr;
    std::vector<std::vector<cv::Point>> segments; // x = column, y = row
    double sigma = 1.0;
    cv::Mat smoothImage; // 8-bit, height x width
    uchar *edgePixels = nullptr;
    uchar *smoothPixels = nullptr;
    int segmentCount = 0;
    int minChainLength = 0;
    cv::Mat srcImage;
    int anchorCount = 0;
    cv::Mat edgeImage; // 8-bit: kNoEdge, kAnchor or kEdge
    cv::Mat gradImage; // 16-bit signed gradient magnitude
    uchar *dirPixels = nullptr; // 1 vertical edge, 2 horizontal edge; only during construction
    short *gradPixels = nullptr;
    GradientKind gradientKind = GradientKind::prewitt;
    int gradientThreshold = 1;
    int anchorThreshold = 0;
    int anchorScanStep = 1;
    bool useGradientSum = true;

    // Blurs srcImage into smoothImage with a Gaussian of the given sigma (kernel size from sigma
    // unless fixedKernel), reflect-101 border.
    void smoothSource(double gaussianSigma, bool fixedKernel);

    CircleDetectorWorkspace &workspace() const { return *m_workspace; }

    // workspace: the caller's, or null for one of this object's own.
    EdgeDrawing(cv::Mat picture, GradientKind gradientKind, int gradientThreshold, int anchorThreshold,
                int anchorScanStep, int minChainLength, double sigma, bool useGradientSum,
                CircleDetectorWorkspace *workspace);

private:
    void computeGradientMaps();
    void extractAnchors();
    const std::vector<int> &sortAnchorsByGradient() const;
    void linkAnchors();

    std::unique_ptr<CircleDetectorWorkspace> m_ownWorkspace;
    CircleDetectorWorkspace *m_workspace = nullptr;
};
