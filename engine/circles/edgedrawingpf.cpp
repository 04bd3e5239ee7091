/*
 * Runs the base class's edge detection, then keeps the parts of its segments whose gradients are
 * unlikely to be chance. The constructor hands over to validateSegments, which measures magnitudes
 * on the unsmoothed source, turns their histogram into a table of tail shares and tests each
 * segment against it. Passing pieces are marked in edgeImage, and extractValidRuns rebuilds
 * segments from those marks. The order is fixed: the marks are cleared first, and the table and
 * piece count must be complete before the first test.
 */
#include "edgedrawingpf.h"

#include "circledetectorworkspace.h"
#include "edgedrawingbuffers.h"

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
    : EdgeDrawingPF(std::move(picture), nullptr, true)
{
}

EdgeDrawingPF::EdgeDrawingPF(cv::Mat picture, CircleDetectorWorkspace *workspace, bool lightBlur)
    : EdgeDrawing(std::move(picture), GradientKind::prewitt, kGradientThreshold, kAnchorThreshold, kAnchorScanStep,
                  kMinChainLength, kDetectionSigma, true, workspace)
{
    if (srcImage.empty())
        return;
    sigma /= kSigmaDivisor;
    if (lightBlur)
        smoothSource(sigma, false);
    validateSegments();
}

void EdgeDrawingPF::validateSegments()
{
    testDivisor = 2.25;
    // Wipes the detection's own marks, because extractValidRuns takes each remaining mark as a
    // passed test.
    edgeImage.setTo(kNoEdge);
    if (segments.empty())
        return;
    prewittMagnitude();

    pieceCount = 0;
    for (const std::vector<cv::Point> &segment : segments) {
        // Counted in 64 bits: a segment of 100 pixels adds 4950 pieces, but one of 100000 adds
        // about 5 billion, more than an int holds.
        const std::int64_t n = static_cast<std::int64_t>(segment.size());
        pieceCount += n * (n - 1) / 2;
    }
    for (const std::vector<cv::Point> &segment : segments)
        testPiece(segment, 0, static_cast<int>(segment.size()) - 1);
    extractValidRuns();

    // Both pointers lead into workspace buffers that later work may resize or refill, so they must
    // not outlive the validation.
    gradientTail = nullptr;
    prewittPixels = nullptr;
}

void EdgeDrawingPF::prewittMagnitude()
{
    EdgeDrawingBuffers &buffers = workspace().edgeBuffers();
    std::vector<short> &magnitudes = buffers.prewitt;
    magnitudes.resize(static_cast<size_t>(width) * height);
    // The passes write the inner pixels; the border holds 0.
    std::fill_n(magnitudes.begin(), width, 0);
    std::fill_n(magnitudes.end() - width, width, 0);
    for (int r = 1; r < height - 1; ++r) {
        magnitudes[static_cast<size_t>(r) * width] = 0;
        magnitudes[static_cast<size_t>(r) * width + width - 1] = 0;
    }
    std::vector<int> &counts = buffers.magnitudeCounts;
    // The pass adds to the counts, so the bins must start at zero.
    counts.assign(kMagnitudeBins, 0);
    workspace().passes().prewittMagnitudes(srcPixels, width, height, magnitudes.data(), counts.data());
    prewittPixels = magnitudes.data();

    // Segments exist only when the picture has inner pixels, so the area is positive here.
    std::vector<double> &tail = buffers.gradientTail;
    tail.resize(kMagnitudeBins);
    const double innerArea = static_cast<double>(width - 2) * (height - 2);
    double atLeast = 0; // inner pixels with a magnitude of at least g
    // Summing from the strongest bin down makes each entry cumulative. With 100 inner pixels, one
    // of magnitude 30 and three of 20, entry 30 is 0.01 and entry 20 is 0.04.
    for (int g = kMagnitudeBins - 1; g >= 0; --g) {
        atLeast += counts[g];
        tail[g] = atLeast / innerArea;
    }
    gradientTail = tail.data();
}

void EdgeDrawingPF::testPiece(const std::vector<cv::Point> &segment, int first, int last)
{
    // Pieces are split around their weakest pixel until they pass; a stack keeps long
    // segments from recursing deeply.
    std::vector<std::pair<int, int>> &pending = workspace().edgeBuffers().pendingPieces;
    pending.assign(1, {first, last});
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

        // The piece count times the tail share of the weakest pixel, once per 2.25 pixels of
        // length. With 4950 pieces, 10 pixels give 4 factors: a share of 0.1 ends at 0.495 and
        // passes, a share of 0.2 ends at 7.92 and fails.
        double nfa = static_cast<double>(pieceCount);
        const int factors = static_cast<int>(length / testDivisor);
        for (int i = 0; i < factors && nfa > 1; ++i)
            nfa *= gradientTail[m];
        if (nfa <= 1) {
            for (int i = from; i <= to; ++i)
                edgePixels[segment[i].y * width + segment[i].x] = kEdge;
            continue;
        }
        // Both walks also skip neighbours no stronger than the failed minimum. The weakest pixel
        // itself is always left out, so pieces shrink and the loop ends; an empty or short piece
        // is dropped by the length check.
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
            // With marks at 5 to 14, end becomes 15 and the points 5 to 13 are stored. If no mark
            // is left, start is n and the length is 1, too short to be stored.
            int end = start + 1;
            while (end < n && marked(end))
                ++end;
            // The run's last pixel is left out on purpose.
            if (end - start >= kMinValidRun)
                runs.emplace_back(segment.begin() + start, segment.begin() + end - 1);
            // The pixel at end is unmarked or past the segment, so the search can resume behind
            // it.
            start = end + 1;
        }
    }
    segments = std::move(runs);
    segmentCount = static_cast<int>(segments.size());
}
