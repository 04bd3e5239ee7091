#include "edgedrawing.h"

#include "circledetectorworkspace.h"
#include "edgedrawingbuffers.h"
#include "hxcircleslog.h"
#include "scalarpixelpasses.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

constexpr uchar kVerticalEdge = EdgeDrawing::kVerticalEdge;
constexpr uchar kHorizontalEdge = EdgeDrawing::kHorizontalEdge;
// Kernel of the default smoothing (sigma exactly 1.0), pixels.
constexpr int kDefaultKernelSize = 5;
// Side chains are kept when their longest path has at least this many pixels.
constexpr int kMinSideChainLength = 10;

enum WalkDirection { walkLeft = 1, walkRight = 2, walkUp = 3, walkDown = 4 };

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
                 int minChainLength, AnchorWalkBuffers &buffers, std::vector<std::vector<cv::Point>> &segments,
                 int &segmentCount)
        : m_width(width), m_edge(edge), m_grad(grad), m_dir(dir), m_gradientThreshold(gradientThreshold)
        , m_minChainLength(minChainLength), m_tasks(buffers.tasks), m_branches(buffers.branches)
        , m_pixels(buffers.pixels), m_pathLength(buffers.pathLength), m_stack(buffers.stack), m_path(buffers.path)
        , m_copied(buffers.copied), m_segments(segments), m_segmentCount(segmentCount)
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
    void walkBranch(const WalkTask &task)
    {
        int row = task.row;
        int column = task.column;
        int pos = row * m_width + column;
        if (m_edge[pos] != EdgeDrawing::kEdge)
            ++m_freshStarts;
        const int b = static_cast<int>(m_branches.size());
        m_branches.push_back({task.direction, 0, task.parent, {-1, -1}, static_cast<int>(m_pixels.size())});
        const WalkRule &rule = walkRule(task.direction);
        const int ahead = rule.dRow * m_width + rule.dColumn;
        const int side = rule.sideRow * m_width + rule.sideColumn;
        m_pixels.emplace_back(column, row);
        int length = 1;
        while (m_dir[pos] == rule.edgeDirection) {
            m_edge[pos] = EdgeDrawing::kEdge;
            if (m_edge[pos - side] == EdgeDrawing::kAnchor)
                m_edge[pos - side] = EdgeDrawing::kNoEdge;
            if (m_edge[pos + side] == EdgeDrawing::kAnchor)
                m_edge[pos + side] = EdgeDrawing::kNoEdge;
            const int forward = pos + ahead;
            const int step = sideStep(forward, rule, side);
            const int next = forward + step * side;
            if (m_edge[next] == EdgeDrawing::kEdge || m_grad[next] < m_gradientThreshold) {
                recordBranch(b, length);
                return;
            }
            // Row and column follow the offset, which saves a division per pixel.
            row += rule.dRow + step * rule.sideRow;
            column += rule.dColumn + step * rule.sideColumn;
            m_pixels.emplace_back(column, row);
            ++length;
            pos = next;
        }
        // The edge turns here: both new branches start at this pixel, so it leaves this one.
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

    // Where a walk goes from the pixel ahead, in units across the walk (-1, 0 or +1): an edge or
    // anchor pixel ahead wins, else the strongest of the three.
    int sideStep(int forward, const WalkRule &rule, int side) const
    {
        const int diagonal = rule.firstDiagonalSign;
        if (m_edge[forward] >= EdgeDrawing::kAnchor)
            return 0;
        if (m_edge[forward + diagonal * side] >= EdgeDrawing::kAnchor)
            return diagonal;
        if (m_edge[forward - diagonal * side] >= EdgeDrawing::kAnchor)
            return -diagonal;
        const int a = m_grad[forward - side];
        const int b = m_grad[forward];
        const int c = m_grad[forward + side];
        if (a > b)
            return a > c ? -1 : 1;
        return c > b ? 1 : 0;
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

    // The branches on the path down from branch k, into m_path.
    const std::vector<int> &pathFrom(int k)
    {
        m_path.clear();
        while (k >= 0) {
            m_path.push_back(k);
            const WalkBranch &branch = m_branches[k];
            k = branch.children[0] >= 0 ? branch.children[0] : branch.children[1];
        }
        return m_path;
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
        std::vector<int> &copied = m_copied;
        copied.clear();
        const int downOrRight = m_branches[0].children[1];
        if (longestBranch(downOrRight) > 0) {
            const std::vector<int> &path = pathFrom(downOrRight);
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                copyBranch(m_segments.back(), *it, true);
            copied.insert(copied.end(), path.begin(), path.end());
        }
        const int upOrLeft = m_branches[0].children[0];
        if (longestBranch(upOrLeft) > 1) {
            const std::vector<int> &path = pathFrom(upOrLeft);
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
            const std::vector<int> &path = pathFrom(k);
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
    std::vector<WalkTask> &m_tasks;
    std::vector<WalkBranch> &m_branches;
    std::vector<cv::Point> &m_pixels;
    std::vector<int> &m_pathLength;
    std::vector<std::pair<int, bool>> &m_stack;
    std::vector<int> &m_path;
    std::vector<int> &m_copied;
    std::vector<std::vector<cv::Point>> &m_segments;
    int &m_segmentCount;
    int m_freshStarts = 0;
};

} // namespace

EdgeDrawing::EdgeDrawing(cv::Mat picture, GradientKind kind, int gradThreshold, int anchorThresh, int scanStep,
                         int minChain, double smoothingSigma, bool gradientSum)
    : EdgeDrawing(std::move(picture), kind, gradThreshold, anchorThresh, scanStep, minChain, smoothingSigma,
                  gradientSum, nullptr)
{
}

EdgeDrawing::EdgeDrawing(cv::Mat picture, GradientKind kind, int gradThreshold, int anchorThresh, int scanStep,
                         int minChain, double smoothingSigma, bool gradientSum, CircleDetectorWorkspace *workspace)
    : m_ownWorkspace(workspace ? nullptr : std::make_unique<CircleDetectorWorkspace>())
    , m_workspace(workspace ? workspace : m_ownWorkspace.get())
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

    // The images share the workspace's buffers; create() keeps a buffer of the same size.
    EdgeDrawingBuffers &buffers = m_workspace->edgeBuffers();
    buffers.edge.create(height, width, CV_8UC1);
    buffers.smooth.create(height, width, CV_8UC1);
    buffers.grad.create(height, width, CV_16SC1);
    edgeImage = buffers.edge;
    smoothImage = buffers.smooth;
    gradImage = buffers.grad;
    edgeImage.setTo(kNoEdge);
    edgePixels = edgeImage.ptr<uchar>();
    smoothPixels = smoothImage.ptr<uchar>();
    gradPixels = gradImage.ptr<short>();

    smoothSource(sigma, sigma == 1.0);
    buffers.dir.resize(static_cast<size_t>(width) * height);
    dirPixels = buffers.dir.data();
    computeGradientMaps();
    extractAnchors();
    linkAnchors();
    dirPixels = nullptr;
}

EdgeDrawing::~EdgeDrawing() = default;

void EdgeDrawing::smoothSource(double gaussianSigma, bool fixedKernel)
{
    const cv::Size kernel = fixedKernel ? cv::Size(kDefaultKernelSize, kDefaultKernelSize) : cv::Size();
    cv::GaussianBlur(srcImage, smoothImage, kernel, gaussianSigma, gaussianSigma, cv::BORDER_REFLECT_101);
    smoothPixels = smoothImage.ptr<uchar>();
}

void EdgeDrawing::computeGradientMaps()
{
    const short borderMagnitude = static_cast<short>(gradientThreshold - 1);
    for (int c = 0; c < width; ++c) {
        gradPixels[c] = borderMagnitude;
        gradPixels[(height - 1) * width + c] = borderMagnitude;
        dirPixels[c] = 0;
        dirPixels[(height - 1) * width + c] = 0;
    }
    for (int r = 0; r < height; ++r) {
        gradPixels[r * width] = borderMagnitude;
        gradPixels[r * width + width - 1] = borderMagnitude;
        dirPixels[r * width] = 0;
        dirPixels[r * width + width - 1] = 0;
    }
    if (gradientKind == GradientKind::prewitt && useGradientSum) {
        // Magnitudes stay below 1531, so a larger threshold acts as 32767.
        workspace().passes().prewittGradients(smoothPixels, width, height, std::min(gradientThreshold, SHRT_MAX),
                                              gradPixels, dirPixels);
        return;
    }
    scalarGradients(gradientKind, useGradientSum, smoothPixels, width, height, gradientThreshold, gradPixels,
                    dirPixels);
}

void EdgeDrawing::extractAnchors()
{
    std::vector<cv::Point> &anchors = workspace().edgeBuffers().anchors;
    anchors.clear();
    if (anchorScanStep == 1) {
        // Inner magnitudes stay below 8161, so larger thresholds act as 32767.
        workspace().passes().anchors(gradPixels, dirPixels, width, height, std::min(gradientThreshold, SHRT_MAX),
                                     std::min(anchorThreshold, SHRT_MAX), edgePixels, anchors);
    } else {
        scanAnchors(gradPixels, dirPixels, width, height, gradientThreshold, anchorThreshold, anchorScanStep,
                    edgePixels, anchors);
    }
    anchorCount = static_cast<int>(anchors.size());
}

const std::vector<int> &EdgeDrawing::sortAnchorsByGradient() const
{
    // Counting sort: ascending magnitude, equal magnitudes in reverse raster order. Before linking
    // the anchor list holds exactly the pixels marked as anchors, in raster order, all inside the
    // border, so it stands in for a scan of the picture.
    EdgeDrawingBuffers &buffers = workspace().edgeBuffers();
    std::vector<int> &counts = buffers.magnitudeCounts;
    counts.assign(kMagnitudeBins, 0);
    for (const cv::Point &p : buffers.anchors)
        ++counts[gradPixels[p.y * width + p.x]];
    for (int g = 1; g < kMagnitudeBins; ++g)
        counts[g] += counts[g - 1];
    std::vector<int> &order = buffers.anchorOrder;
    order.resize(buffers.anchors.size());
    for (const cv::Point &p : buffers.anchors) {
        const int i = p.y * width + p.x;
        order[--counts[gradPixels[i]]] = i;
    }
    return order;
}

void EdgeDrawing::linkAnchors()
{
    AnchorWalker walker(width, edgePixels, gradPixels, dirPixels, gradientThreshold, minChainLength,
                        workspace().edgeBuffers().walk, segments, segmentCount);
    const std::vector<int> &order = sortAnchorsByGradient();
    // Strongest anchors first; equal magnitudes in raster order. Anchors lie scattered over the
    // picture, so the edge value of one some places ahead is fetched early.
    constexpr int kPrefetchDistance = 16; // anchors
    const int count = static_cast<int>(order.size());
    for (int i = count - 1; i >= 0; --i) {
        if (i >= kPrefetchDistance)
            __builtin_prefetch(edgePixels + order[i - kPrefetchDistance]);
        if (edgePixels[order[i]] == kAnchor)
            walker.walkFrom(order[i]);
    }
    segments.pop_back(); // the empty segment under construction
}
