#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

// The score of one rotation-search angle computed on the pixels of a ring only:
// the picture turned bilinearly with border 0, minus the base picture, under a
// ring mask of 0 and 1, as an L2 norm. Every value is bit for bit what
// cv::warpAffine, the difference, the mask product and cv::norm give on the
// whole picture (OpenCV 4.6's fixed-point bilinear warp and its scalar float
// norm), without a full-size temporary. The file is built without floating-point
// contraction: fused multiply-adds would round differently from OpenCV.

// Where the ring's pixels of a picture size lie and how their squared
// differences are summed. cv::norm adds the squares of four consecutive flat
// indices at a time and the last total % 4 one by one; the layout keeps each
// touched group of four as four slots (slots off the ring stay 0 on both sides,
// which adds exact zeros), then one slot per ring pixel of the tail.
class RingLayout
{
public:
    // One run of ring pixels in a row, stored from `slot` on.
    struct Span
    {
        int y;
        int x0; // first column
        int x1; // one past the last column
        int slot;
        bool operator==(const Span &other) const;
    };

    // The layout of a float ring mask (CV_32FC1, every value 0 or 1). Null when
    // the kernel cannot stand in for the plain path: an empty mask, another type,
    // a value other than 0 or 1, or a side of 16384 pixels or more.
    static std::shared_ptr<const RingLayout> fromMask(const cv::Mat &ringMask);

    cv::Size size() const { return m_size; }
    // Slots of the groups of four, then of the tail.
    int groupSlots() const { return m_groupSlots; }
    int slotCount() const { return m_groupSlots + m_tailSlots; }
    const std::vector<Span> &spans() const { return m_spans; }
    // The slots of touched groups whose pixels lie off the ring: always 0.
    const std::vector<int> &gapSlots() const { return m_gapSlots; }

    // `picture`'s values at the ring's slots (CV_32FC1 of the layout's size), 0
    // elsewhere: the ring-ordered form of a base picture. 1 x slotCount CV_32F.
    cv::Mat ringOrdered(const cv::Mat &picture) const;

    bool operator==(const RingLayout &other) const;

private:
    cv::Size m_size;
    int m_groupSlots = 0;
    int m_tailSlots = 0;
    std::vector<Span> m_spans;
    std::vector<int> m_gapSlots;
};

// Columns [x0, x1) of row y of a picture.
struct PixelRun
{
    int y;
    int x0;
    int x1;
};

// One turn of pictures of one size about a centre by an angle in degrees,
// counter-clockwise, as cv::warpAffine with cv::getRotationMatrix2D(centre,
// angle, 1.0) and a constant border of 0 turns them: bilinear for the
// searches' float pictures, bicubic for the finish's 8-bit ones.
class RingTurn
{
public:
    RingTurn(cv::Size size, cv::Point2f centre, double angle);

    // The turned `picture` (CV_32FC1 of the turn's size) at every ring slot of
    // `layout` (same size) into `slots` (slotCount floats), 0 in the slots off
    // the ring. Eight pixels at a time while the ring lanes run their AVX2 path
    // (RingLanes::current), four at a time with SSE2 otherwise, each lane with
    // the one-by-one turn's operations: every path gives the same bits.
    void turnOnto(const cv::Mat &picture, const RingLayout &layout, float *slots) const;

    // The calling thread's buffer for one turned picture of `slotCount` slots:
    // valid until the thread's next call. Kept for the thread's life, so that
    // turn after turn writes into the same memory instead of fresh pages.
    static float *threadSlots(int slotCount);

    // `picture` (CV_8UC1 of the turn's size) turned bicubically (INTER_CUBIC)
    // at the pixels of `runs`, bit for bit as warpAffine turns them, into
    // `turned` (CV_8UC1 of the turn's size; its other pixels are not written).
    void turnCubicOnto(const cv::Mat &picture, const std::vector<PixelRun> &runs, cv::Mat &turned) const;

private:
    // The fixed-point source position of column 0 of row y, as warpAffine starts each row.
    void rowStart(int y, int &rowX, int &rowY) const;

    cv::Size m_size;
    double m_inverse[6]; // the destination-to-source map, as warpAffine inverts the matrix
    cv::Mat m_columnSteps; // 2 x width CV_32S: the fixed-point x and y steps of each column
};

// The score of one angle: float(sqrt(sum)) of the squared differences between
// a turned picture's and a base picture's ring slots, summed as cv::norm sums
// the full-size difference.
float ringScore(const float *turned, const float *base, const RingLayout &layout);

// ringScore of `count` bases against one turned picture into `scores`.
void ringScores(const float *turned, const float *const *bases, float *scores, int count, const RingLayout &layout);

// ringScore, but the sum may stop as soon as float(sqrt(partial sum)) exceeds
// `bound`; then the partial score is returned, which is above `bound` and not
// above the full score.
float ringScoreUnlessAbove(const float *turned, const float *base, const RingLayout &layout, float bound);
