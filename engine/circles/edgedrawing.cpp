#include "edgedrawing.h"

#include "hxcircleslog.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr uchar kVerticalEdge = 1;
constexpr uchar kHorizontalEdge = 2;
// Kernel of the default smoothing (sigma exactly 1.0), pixels.
constexpr int kDefaultKernelSize = 5;
// Side chains are kept when their longest path has at least this many pixels.
constexpr int kMinSideChainLength = 10;

enum WalkDirection { walkLeft = 1, walkRight = 2, walkUp = 3, walkDown = 4 };

struct WalkTask
{
    int row;
    int column;
    int parent;    // branch that pushed the task
    int direction; // WalkDirection
};

struct WalkBranch
{
    int direction;
    int length;     // pixels
    int parent;     // -1 for the root
    int children[2]; // 0: begun by a left or up walk, 1: by a right or down walk; -1 when absent
    int firstPixel; // position in the walk's pixel buffer
};

// How one walking direction moves: the forward step, the unit across it, which diagonal is tried
// first, which edge direction it follows and which child slot its branches take.
struct WalkRule
{
    int dRow, dColumn;
    int sideRow, sideColumn;
    int firstDiagonalSign;
    uchar edgeDirection;
    int childSlot;
};

const WalkRule &walkRule(int direction)
{
    static const WalkRule rules[] = {
        {0, 0, 0, 0, 0, 0, 0},                   // unused
        {0, -1, 1, 0, -1, kHorizontalEdge, 0},   // left
        {0, 1, 1, 0, 1, kHorizontalEdge, 1},     // right
        {-1, 0, 0, 1, -1, kVerticalEdge, 0},     // up
        {1, 0, 0, 1, 1, kVerticalEdge, 1},       // down
    };
    return rules[direction];
}

bool areNeighbours(const cv::Point &a, const cv::Point &b)
{
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Walks from one anchor along the gradient ridge, branching where the edge direction changes,
// and turns the walk's branch tree into edge segments. Buffers are reused from anchor to anchor.
class AnchorWalker
{
public:
    AnchorWalker(int width, uchar *edge, const short *grad, const uchar *dir, int gradientThreshold,
                 int minChainLength, std::vector<std::vector<cv::Point>> &segments, int &segmentCount)
        : m_width(width), m_edge(edge), m_grad(grad), m_dir(dir), m_gradientThreshold(gradientThreshold)
        , m_minChainLength(minChainLength), m_segments(segments), m_segmentCount(segmentCount)
    {
    }

    void walkFrom(int anchorOffset)
    {
        m_branches.assign(1, WalkBranch{0, 0, -1, {-1, -1}, 0});
        m_pixels.clear();
        m_tasks.clear();
        m_freshStarts = 0;
        const int row = anchorOffset / m_width;
        const int column = anchorOffset % m_width;
        // Pushed so that the up or left walk runs first.
        if (m_dir[anchorOffset] == kVerticalEdge) {
            m_tasks.push_back({row, column, 0, walkDown});
            m_tasks.push_back({row, column, 0, walkUp});
        } else {
            m_tasks.push_back({row, column, 0, walkRight});
            m_tasks.push_back({row, column, 0, walkLeft});
        }
        while (!m_tasks.empty()) {
            const WalkTask task = m_tasks.back();
            m_tasks.pop_back();
            walkBranch(task);
        }
        // A start pixel appears in both branches that leave it; fresh starts discount that.
        if (static_cast<int>(m_pixels.size()) - m_freshStarts < m_minChainLength) {
            for (const cv::Point &p : m_pixels)
                m_edge[p.y * m_width + p.x] = EdgeDrawing::kNoEdge;
            return;
        }
        assembleSegments();
    }

private:
    cv::Point pointAt(int offset) const { return {offset % m_width, offset / m_width}; }

    void walkBranch(const WalkTask &task)
    {
        int pos = task.row * m_width + task.column;
        if (m_edge[pos] != EdgeDrawing::kEdge)
            ++m_freshStarts;
        const int b = static_cast<int>(m_branches.size());
        m_branches.push_back({task.direction, 0, task.parent, {-1, -1}, static_cast<int>(m_pixels.size())});
        const WalkRule &rule = walkRule(task.direction);
        const int side = rule.sideRow * m_width + rule.sideColumn;
        m_pixels.push_back(pointAt(pos));
        int length = 1;
        while (m_dir[pos] == rule.edgeDirection) {
            m_edge[pos] = EdgeDrawing::kEdge;
            if (m_edge[pos - side] == EdgeDrawing::kAnchor)
                m_edge[pos - side] = EdgeDrawing::kNoEdge;
            if (m_edge[pos + side] == EdgeDrawing::kAnchor)
                m_edge[pos + side] = EdgeDrawing::kNoEdge;
            const int next = nextPixel(pos, rule, side);
            if (m_edge[next] == EdgeDrawing::kEdge || m_grad[next] < m_gradientThreshold) {
                recordBranch(b, length);
                return;
            }
            m_pixels.push_back(pointAt(next));
            ++length;
            pos = next;
        }
        // The edge turns here: both new branches start at this pixel, so it leaves this one.
        const int row = pos / m_width;
        const int column = pos % m_width;
        if (rule.edgeDirection == kHorizontalEdge) {
            m_tasks.push_back({row, column, b, walkDown});
            m_tasks.push_back({row, column, b, walkUp});
        } else {
            m_tasks.push_back({row, column, b, walkRight});
            m_tasks.push_back({row, column, b, walkLeft});
        }
        m_pixels.pop_back();
        recordBranch(b, length - 1);
    }

    // The next pixel of a walk: an edge or anchor pixel ahead wins, else the strongest of the three.
    int nextPixel(int pos, const WalkRule &rule, int side) const
    {
        const int forward = pos + rule.dRow * m_width + rule.dColumn;
        const int firstDiagonal = forward + rule.firstDiagonalSign * side;
        const int secondDiagonal = forward - rule.firstDiagonalSign * side;
        if (m_edge[forward] >= EdgeDrawing::kAnchor)
            return forward;
        if (m_edge[firstDiagonal] >= EdgeDrawing::kAnchor)
            return firstDiagonal;
        if (m_edge[secondDiagonal] >= EdgeDrawing::kAnchor)
            return secondDiagonal;
        const int a = m_grad[forward - side];
        const int b = m_grad[forward];
        const int c = m_grad[forward + side];
        if (a > b)
            return a > c ? forward - side : forward + side;
        return c > b ? forward + side : forward;
    }

    void recordBranch(int b, int length)
    {
        m_branches[b].length = length;
        if (length > 0)
            m_branches[m_branches[b].parent].children[walkRule(m_branches[b].direction).childSlot] = b;
    }

    // Pixels on the longest path down from branch k; cuts the link to the shorter child of every
    // branch on the way (child 1 on a tie). Iterative: walk trees can be thousands of branches deep.
    int longestBranch(int k)
    {
        if (k < 0 || m_branches[k].length == 0)
            return 0;
        m_pathLength.resize(m_branches.size());
        const auto counts = [this](int child) { return child >= 0 && m_branches[child].length > 0; };
        m_stack.clear();
        m_stack.emplace_back(k, false);
        while (!m_stack.empty()) {
            const int node = m_stack.back().first;
            if (!m_stack.back().second) {
                m_stack.back().second = true;
                for (int child : m_branches[node].children)
                    if (counts(child))
                        m_stack.emplace_back(child, false);
                continue;
            }
            m_stack.pop_back();
            WalkBranch &branch = m_branches[node];
            const int v0 = counts(branch.children[0]) ? m_pathLength[branch.children[0]] : 0;
            const int v1 = counts(branch.children[1]) ? m_pathLength[branch.children[1]] : 0;
            if (v0 < v1)
                branch.children[0] = -1;
            else
                branch.children[1] = -1;
            m_pathLength[node] = branch.length + std::max(v0, v1);
        }
        return m_pathLength[k];
    }

    std::vector<int> pathFrom(int k) const
    {
        std::vector<int> path;
        while (k >= 0) {
            path.push_back(k);
            const WalkBranch &branch = m_branches[k];
            k = branch.children[0] >= 0 ? branch.children[0] : branch.children[1];
        }
        return path;
    }

    // Appends a branch's pixels to the segment without doubling a corner.
    void copyBranch(std::vector<cv::Point> &segment, int b, bool reverse)
    {
        const WalkBranch &branch = m_branches[b];
        const int n = branch.length;
        if (n <= 0)
            return;
        const auto pixel = [&](int i) {
            return m_pixels[branch.firstPixel + (reverse ? n - 1 - i : i)];
        };
        while (segment.size() >= 2 && areNeighbours(pixel(0), segment[segment.size() - 2]))
            segment.pop_back();
        const int skip = n >= 2 && !segment.empty() && areNeighbours(pixel(1), segment.back()) ? 1 : 0;
        for (int i = skip; i < n; ++i)
            segment.push_back(pixel(i));
    }

    void completeSegment()
    {
        m_segments.emplace_back();
        ++m_segmentCount;
    }

    void assembleSegments()
    {
        std::vector<int> copied;
        const int downOrRight = m_branches[0].children[1];
        if (longestBranch(downOrRight) > 0) {
            const std::vector<int> path = pathFrom(downOrRight);
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                copyBranch(m_segments.back(), *it, true);
            copied.insert(copied.end(), path.begin(), path.end());
        }
        const int upOrLeft = m_branches[0].children[0];
        if (longestBranch(upOrLeft) > 1) {
            const std::vector<int> path = pathFrom(upOrLeft);
            // The anchor is already in the segment from the other side.
            ++m_branches[path.front()].firstPixel;
            --m_branches[path.front()].length;
            for (int b : path)
                copyBranch(m_segments.back(), b, false);
            copied.insert(copied.end(), path.begin(), path.end());
        }
        std::vector<cv::Point> &segment = m_segments.back();
        if (segment.size() >= 2 && areNeighbours(segment[1], segment.back()))
            segment.erase(segment.begin());
        completeSegment();
        for (int b : copied)
            m_branches[b].length = 0;

        for (int k = 2; k < static_cast<int>(m_branches.size()); ++k) {
            if (m_branches[k].length < 2 || longestBranch(k) < kMinSideChainLength)
                continue;
            const std::vector<int> path = pathFrom(k);
            for (int b : path)
                copyBranch(m_segments.back(), b, false);
            completeSegment();
            for (int b : path)
                m_branches[b].length = 0;
        }
    }

    const int m_width;
    uchar *const m_edge;
    const short *const m_grad;
    const uchar *const m_dir;
    const int m_gradientThreshold;
    const int m_minChainLength;
    std::vector<std::vector<cv::Point>> &m_segments;
    int &m_segmentCount;

    std::vector<WalkTask> m_tasks;
    std::vector<WalkBranch> m_branches;
    std::vector<cv::Point> m_pixels;
    std::vector<int> m_pathLength;
    std::vector<std::pair<int, bool>> m_stack;
    int m_freshStarts = 0;
};

} // namespace

EdgeDrawing::EdgeDrawing(cv::Mat picture, GradientKind kind, int gradThreshold, int anchorThresh,
                         int scanStep, int minChain, double smoothingSigma, bool gradientSum)
{
    if (picture.empty())
        return;
    if (picture.type() != CV_8UC1) {
        qCWarning(hxCirclesLog) << "EdgeDrawing: expects an 8-bit one-channel picture, got OpenCV type"
                               << picture.type();
        return;
    }
    // Pixels are addressed as row x width + column, which needs rows without gaps.
    srcImage = picture.isContinuous() ? picture : picture.clone();
    width = srcImage.cols;
    height = srcImage.rows;
    srcPixels = srcImage.ptr<uchar>();
    segments.assign(1, {});
    sigma = std::max(smoothingSigma, 1.0);
    minChainLength = minChain;
    gradientKind = kind;
    gradientThreshold = std::max(gradThreshold, 1);
    anchorThreshold = std::max(anchorThresh, 0);
    anchorScanStep = scanStep;
    useGradientSum = gradientSum;

    edgeImage = cv::Mat::zeros(height, width, CV_8UC1);
    smoothImage = cv::Mat::zeros(height, width, CV_8UC1);
    gradImage = cv::Mat::zeros(height, width, CV_16SC1);
    edgePixels = edgeImage.ptr<uchar>();
    smoothPixels = smoothImage.ptr<uchar>();
    gradPixels = gradImage.ptr<short>();

    smoothSource(sigma, sigma == 1.0);
    dirPixels.assign(static_cast<size_t>(width) * height, 0);
    computeGradientMaps();
    extractAnchors();
    linkAnchors();
    std::vector<uchar>().swap(dirPixels);
}

void EdgeDrawing::smoothSource(double gaussianSigma, bool fixedKernel)
{
    const cv::Size kernel = fixedKernel ? cv::Size(kDefaultKernelSize, kDefaultKernelSize) : cv::Size();
    cv::GaussianBlur(srcImage, smoothImage, kernel, gaussianSigma, gaussianSigma, cv::BORDER_REFLECT_101);
    smoothPixels = smoothImage.ptr<uchar>();
}

namespace {

// Gradient components at column c from the rows above, at and below the pixel
// (neighbourhood A B C / D x E / F G H).
template <GradientKind Kind>
inline void gradientAt(const uchar *up, const uchar *mid, const uchar *down, int c, int &gx, int &gy)
{
    const int com1 = down[c + 1] - up[c - 1]; // H - A
    const int com2 = up[c + 1] - down[c - 1]; // C - F
    const int horizontal = mid[c + 1] - mid[c - 1]; // E - D
    const int vertical = down[c] - up[c];           // G - B
    if constexpr (Kind == GradientKind::prewitt) {
        gx = std::abs(com1 + com2 + horizontal);
        gy = std::abs(com1 - com2 + vertical);
    } else if constexpr (Kind == GradientKind::sobel) {
        gx = std::abs(com1 + com2 + 2 * horizontal);
        gy = std::abs(com1 - com2 + 2 * vertical);
    } else if constexpr (Kind == GradientKind::scharr) {
        gx = std::abs(3 * (com1 + com2) + 10 * horizontal);
        gy = std::abs(3 * (com1 - com2) + 10 * vertical);
    } else {
        const int c1 = down[c + 1] - mid[c]; // H - x
        const int c2 = mid[c + 1] - down[c]; // E - G
        gx = std::abs(c1 + c2);
        gy = std::abs(c1 - c2);
    }
}

// Magnitudes of the inner pixels and the edge direction where a magnitude reaches the threshold.
template <GradientKind Kind, bool UseSum>
void innerGradients(const uchar *smooth, int width, int height, int threshold, short *grad, uchar *dir)
{
    for (int r = 1; r < height - 1; ++r) {
        const uchar *up = smooth + (r - 1) * width;
        const uchar *mid = up + width;
        const uchar *down = mid + width;
        short *gradRow = grad + r * width;
        uchar *dirRow = dir + r * width;
        for (int c = 1; c < width - 1; ++c) {
            int gx, gy;
            gradientAt<Kind>(up, mid, down, c, gx, gy);
            const int magnitude = UseSum ? gx + gy : static_cast<int>(std::sqrt(double(gx * gx + gy * gy)));
            gradRow[c] = static_cast<short>(magnitude);
            // Below the threshold no direction is set (0); written without a branch.
            dirRow[c] = magnitude >= threshold ? (gx >= gy ? kVerticalEdge : kHorizontalEdge) : 0;
        }
    }
}

template <GradientKind Kind>
void innerGradients(const uchar *smooth, int width, int height, bool useSum, int threshold, short *grad, uchar *dir)
{
    if (useSum)
        innerGradients<Kind, true>(smooth, width, height, threshold, grad, dir);
    else
        innerGradients<Kind, false>(smooth, width, height, threshold, grad, dir);
}

} // namespace

void EdgeDrawing::computeGradientMaps()
{
    const short borderMagnitude = static_cast<short>(gradientThreshold - 1);
    for (int c = 0; c < width; ++c) {
        gradPixels[c] = borderMagnitude;
        gradPixels[(height - 1) * width + c] = borderMagnitude;
    }
    for (int r = 0; r < height; ++r) {
        gradPixels[r * width] = borderMagnitude;
        gradPixels[r * width + width - 1] = borderMagnitude;
    }
    uchar *dir = dirPixels.data();
    switch (gradientKind) {
    case GradientKind::prewitt:
        innerGradients<GradientKind::prewitt>(smoothPixels, width, height, useGradientSum, gradientThreshold, gradPixels, dir);
        break;
    case GradientKind::sobel:
        innerGradients<GradientKind::sobel>(smoothPixels, width, height, useGradientSum, gradientThreshold, gradPixels, dir);
        break;
    case GradientKind::scharr:
        innerGradients<GradientKind::scharr>(smoothPixels, width, height, useGradientSum, gradientThreshold, gradPixels, dir);
        break;
    case GradientKind::twoByTwo:
        innerGradients<GradientKind::twoByTwo>(smoothPixels, width, height, useGradientSum, gradientThreshold, gradPixels, dir);
        break;
    }
}

void EdgeDrawing::extractAnchors()
{
    for (int r = 2; r <= height - 3; ++r) {
        const short *grad = gradPixels + r * width;
        const uchar *dir = dirPixels.data() + r * width;
        uchar *edge = edgePixels + r * width;
        // Full rows every anchorScanStep rows, otherwise every anchorScanStep-th column.
        const bool fullRow = r % anchorScanStep == 0;
        const int firstColumn = fullRow ? 2 : anchorScanStep;
        const int columnStep = fullRow ? 1 : anchorScanStep;
        for (int c = firstColumn; c < width - 2; c += columnStep) {
            const int g = grad[c];
            if (g < gradientThreshold)
                continue;
            const int across = dir[c] == kVerticalEdge ? 1 : width;
            if (g - grad[c - across] >= anchorThreshold && g - grad[c + across] >= anchorThreshold) {
                edge[c] = kAnchor;
                anchors.emplace_back(c, r);
            }
        }
    }
    anchorCount = static_cast<int>(anchors.size());
}

std::vector<int> EdgeDrawing::sortAnchorsByGradient() const
{
    // Counting sort: ascending magnitude, equal magnitudes in reverse raster order. Before linking
    // the anchor list holds exactly the pixels marked as anchors, in raster order, all inside the
    // border, so it stands in for a scan of the picture.
    std::vector<int> counts(kMagnitudeBins, 0);
    for (const cv::Point &p : anchors)
        ++counts[gradPixels[p.y * width + p.x]];
    for (int g = 1; g < kMagnitudeBins; ++g)
        counts[g] += counts[g - 1];
    std::vector<int> order(anchors.size());
    for (const cv::Point &p : anchors) {
        const int i = p.y * width + p.x;
        order[--counts[gradPixels[i]]] = i;
    }
    return order;
}

void EdgeDrawing::linkAnchors()
{
    AnchorWalker walker(width, edgePixels, gradPixels, dirPixels.data(), gradientThreshold, minChainLength,
                        segments, segmentCount);
    const std::vector<int> order = sortAnchorsByGradient();
    // Strongest anchors first; equal magnitudes in raster order.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (edgePixels[*it] == kAnchor)
            walker.walkFrom(*it);
    segments.pop_back(); // the empty segment under construction
}
