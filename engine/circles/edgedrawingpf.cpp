#include "edgedrawingpf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Detection parameters of the parameter-free variant.
constexpr int kGradientThreshold = 11;
constexpr int kAnchorThreshold = 3;
constexpr int kAnchorScanStep = 1;
constexpr int kMinChainLength = 10; // pixels
constexpr double kDetectionSigma = 1.0;
// After detection the smoothing sigma is divided by this for the later stages.
constexpr double kSigmaDivisor = 2.5;
// Validated runs shorter than this (pixels) are dropped.
constexpr int kMinValidRun = 10;

} // namespace

EdgeDrawingPF::EdgeDrawingPF(cv::Mat picture)
    : EdgeDrawing(std::move(picture), GradientKind::prewitt, kGradientThreshold, kAnchorThreshold, kAnchorScanStep,
                  kMinChainLength, kDetectionSigma, true)
{
    if (srcImage.empty())
        return;
    sigma /= kSigmaDivisor;
    smoothSource(sigma, false);
    validateSegments();
}

void EdgeDrawingPF::validateSegments()
{
    testDivisor = 2.25;
    edgeImage.setTo(kNoEdge);
    if (segments.empty())
        return;
    gradientTail.assign(kMagnitudeBins, 0.0);
    prewittMagnitude();

    pieceCount = 0;
    for (const std::vector<cv::Point> &segment : segments) {
        const std::int64_t n = static_cast<std::int64_t>(segment.size());
        pieceCount += n * (n - 1) / 2;
    }
    for (const std::vector<cv::Point> &segment : segments)
        testPiece(segment, 0, static_cast<int>(segment.size()) - 1);
    extractValidRuns();

    std::vector<double>().swap(gradientTail);
    std::vector<short>().swap(prewittPixels);
}

void EdgeDrawingPF::prewittMagnitude()
{
    prewittPixels.assign(static_cast<size_t>(width) * height, 0);
    std::vector<int> counts(kMagnitudeBins, 0);
    for (int r = 1; r < height - 1; ++r) {
        const uchar *up = srcPixels + (r - 1) * width;
        const uchar *mid = up + width;
        const uchar *down = mid + width;
        short *out = prewittPixels.data() + r * width;
        for (int c = 1; c < width - 1; ++c) {
            const int com1 = down[c + 1] - up[c - 1];
            const int com2 = up[c + 1] - down[c - 1];
            const int gx = std::abs(com1 + com2 + (mid[c + 1] - mid[c - 1]));
            const int gy = std::abs(com1 - com2 + (down[c] - up[c]));
            out[c] = static_cast<short>(gx + gy);
        }
        for (int c = 1; c < width - 1; ++c)
            ++counts[out[c]];
    }
    // Segments exist only when the picture has inner pixels, so the area is positive here.
    const double innerArea = static_cast<double>(width - 2) * (height - 2);
    double atLeast = 0; // inner pixels with a magnitude of at least g
    for (int g = kMagnitudeBins - 1; g >= 0; --g) {
        atLeast += counts[g];
        gradientTail[g] = atLeast / innerArea;
    }
}

void EdgeDrawingPF::testPiece(const std::vector<cv::Point> &segment, int first, int last)
{
    // Pieces are split around their weakest pixel until they pass; a stack keeps long
    // segments from recursing deeply.
    std::vector<std::pair<int, int>> pending{{first, last}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        const int length = to - from + 1;
        if (length < minChainLength)
            continue;
        const auto magnitude = [&](int i) { return prewittPixels[segment[i].y * width + segment[i].x]; };
        int weakest = from;
        for (int i = from + 1; i <= to; ++i)
            if (magnitude(i) < magnitude(weakest))
                weakest = i;
        const int m = magnitude(weakest);

        double nfa = static_cast<double>(pieceCount);
        const int factors = static_cast<int>(length / testDivisor);
        for (int i = 0; i < factors && nfa > 1; ++i)
            nfa *= gradientTail[m];
        if (nfa <= 1) {
            for (int i = from; i <= to; ++i)
                edgePixels[segment[i].y * width + segment[i].x] = kEdge;
            continue;
        }
        int e = weakest - 1;
        while (e > from && magnitude(e) <= m)
            --e;
        int s = weakest + 1;
        while (s < to && magnitude(s) <= m)
            ++s;
        pending.emplace_back(s, to);
        pending.emplace_back(from, e);
    }
}

void EdgeDrawingPF::extractValidRuns()
{
    std::vector<std::vector<cv::Point>> runs;
    for (const std::vector<cv::Point> &segment : segments) {
        const int n = static_cast<int>(segment.size());
        const auto marked = [&](int i) { return edgePixels[segment[i].y * width + segment[i].x] != kNoEdge; };
        int start = 0;
        while (start < n) {
            while (start < n && !marked(start))
                ++start;
            int end = start + 1;
            while (end < n && marked(end))
                ++end;
            // The run's last pixel is left out on purpose.
            if (end - start >= kMinValidRun)
                runs.emplace_back(segment.begin() + start, segment.begin() + end - 1);
            start = end + 1;
        }
    }
    segments = std::move(runs);
    segmentCount = static_cast<int>(segments.size());
}
