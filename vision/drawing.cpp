/*
 * Renders marks into pictures through a few shared helpers. Functions that return a picture first
 * take an 8-bit version from to8U, give up if it is empty, and draw on that; the void functions
 * draw straight into the caller's matrix. Float coordinates pass through truncatedPoint or
 * roundedPoint before they reach OpenCV, so that casting is settled in one place. drawPose builds
 * a rotated rectangle and hands it to drawRotatedRect, which in turn uses drawSquare and
 * drawThinLine.
 */
#include "drawing.h"

#include "checkednumbers.h"
#include "displayconversion.h"

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr int kThinLine = 1;
constexpr int kNoFractionalBits = 0;
constexpr int kPoseArrowLength = 30;
const cv::Scalar kSegmentColour(255, 255, 255, 0.5);

// The keypoint that marks a plain point: size 1, no angle, no response.
constexpr float kMarkSize = 1.0f;
constexpr float kNoAngle = -1.0f;
constexpr int kNoClass = -1;

cv::Point truncatedPoint(float x, float y)
{
    return cv::Point(checked::truncatedInt(x, INT_MIN), checked::truncatedInt(y, INT_MIN));
}

cv::Point roundedPoint(cv::Point2f p)
{
    return cv::Point(checked::roundedInt(p.x, INT_MIN), checked::roundedInt(p.y, INT_MIN));
}

// NaN coordinates come out as INT_MIN: far outside every picture, so the
// clipping drawing operations leave them out.
void drawThinLine(cv::Mat &image, cv::Point from, cv::Point to, const cv::Scalar &colour)
{
    cv::line(image, from, to, colour, kThinLine, cv::LINE_8, kNoFractionalBits);
}

// Serves both segment types with one body: start and end only have to convert to cv::Point2f,
// which cv::Point does implicitly.
template <typename Segment>
cv::Mat drawSegmentList(const cv::Mat &src, const std::vector<Segment> &segments)
{
    cv::Mat copy = to8U(src);
    if (copy.empty())
        return copy;
    for (const Segment &segment : segments)
        drawThinLine(copy, roundedPoint(segment.start), roundedPoint(segment.end), kSegmentColour);
    return copy;
}

void setPixel(cv::Mat &image, cv::Point p, int value)
{
    // The rectangle is half open, so x runs from 0 to cols - 1 and y from 0 to rows - 1. The test
    // must come before the pointer is formed, because ptr and the offset below do not reliably
    // check bounds.
    if (!cv::Rect(0, 0, image.cols, image.rows).contains(p))
        return;
    // elemSize is the byte size of one whole pixel: with three 8-bit channels, x = 5 starts at
    // byte 15. Indexing by channel below holds only for 8-bit pictures, where one channel is one
    // byte.
    uchar *pixel = image.ptr<uchar>(p.y) + static_cast<size_t>(p.x) * image.elemSize();
    // saturate_cast holds the value to a byte: 300 is stored as 255 and -5 as 0.
    for (int c = 0; c < image.channels(); ++c)
        pixel[c] = cv::saturate_cast<uchar>(value);
}

} // namespace

cv::Scalar randomColor()
{
    cv::RNG &rng = cv::theRNG();
    // Three separate statements fix the order of the draws. Inside one argument list the order
    // would be unspecified, and the same seed could give different colours with different
    // compilers. The first draw ends up in channel 2.
    const unsigned first = rng.next() % 256;
    const unsigned second = rng.next() % 256;
    const unsigned third = rng.next() % 256;
    return cv::Scalar(third, second, first, 255);
}

cv::Mat drawPoints(const cv::Mat &src, const std::vector<cv::Point> &points, int value, int halfWidth,
                   int halfHeight)
{
    cv::Mat copy = to8U(src);
    if (copy.empty())
        return copy;
    // The fourth component is 0, so on a four-channel copy an outline writes 0 to channel 3, while
    // setPixel writes the value to every channel.
    const cv::Scalar grey(value, value, value, 0);
    for (const cv::Point &p : points) {
        // Only when both half sizes are 0 is a single pixel set. With halfWidth 0 and halfHeight 2
        // the rectangle below collapses to a vertical run of five pixels.
        if (halfWidth == 0 && halfHeight == 0) {
            setPixel(copy, p, value);
            continue;
        }
        // Corners in 64 bits, held to int: huge half sizes must not overflow.
        const auto clamped = [](long long v) {
            return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
        };
        // Both corners belong to the outline: p = (10, 20) with half sizes 2 and 1 gives (8, 19)
        // and (12, 21), that is 5 × 3 pixels.
        const cv::Point topLeft(clamped(static_cast<long long>(p.x) - halfWidth),
                                clamped(static_cast<long long>(p.y) - halfHeight));
        // With p.x = 10 and halfWidth = 2147483647 the 64-bit sum is 2147483657, which is held to
        // 2147483647.
        const cv::Point bottomRight(clamped(static_cast<long long>(p.x) + halfWidth),
                                    clamped(static_cast<long long>(p.y) + halfHeight));
        cv::rectangle(copy, topLeft, bottomRight, grey, kThinLine, cv::LINE_8, kNoFractionalBits);
    }
    return copy;
}

cv::Mat drawPointKeypoints(const cv::Mat &src, const std::vector<cv::Point> &points)
{
    cv::Mat copy = to8U(src);
    // drawKeypoints raises an error for other channel counts, so they are turned away here with an
    // empty result.
    if (copy.empty() || (copy.channels() != 1 && copy.channels() != 3 && copy.channels() != 4))
        return cv::Mat();
    // The default flag draws circles of a fixed radius, so the size and angle given to the
    // keypoints do not show.
    std::vector<cv::KeyPoint> keypoints;
    keypoints.reserve(points.size());
    for (const cv::Point &p : points)
        keypoints.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), kMarkSize, kNoAngle, 0.0f, 0, kNoClass);
    // Scalar::all(-1) gives every keypoint a colour of its own.
    cv::drawKeypoints(copy, keypoints, copy, cv::Scalar::all(-1), cv::DrawMatchesFlags::DEFAULT);
    return copy;
}

cv::Mat drawSegments(const cv::Mat &src, const std::vector<LabeledSegment2f> &segments)
{
    return drawSegmentList(src, segments);
}

cv::Mat drawSegments(const cv::Mat &src, const std::vector<LabeledSegment> &segments)
{
    return drawSegmentList(src, segments);
}

void drawSegment(cv::Mat &image, const cv::Vec4f &segment, const cv::Scalar &colour)
{
    // Truncates where drawSegments rounds: an end at x = 1.7 lands on column 1 here and on column
    // 2 there.
    drawThinLine(image, truncatedPoint(segment[0], segment[1]), truncatedPoint(segment[2], segment[3]), colour);
}

void drawSquare(cv::Mat &image, int x, int y, const cv::Scalar &colour, int side)
{
    if (side < 1)
        return;
    // An odd side is centred on (x, y), an even one reaches one pixel further to the left and up:
    // at x = 10, side 3 covers 9 to 11 and side 4 covers 8 to 11.
    cv::rectangle(image, cv::Rect(x - side / 2, y - side / 2, side, side), colour, cv::FILLED, cv::LINE_8,
                  kNoFractionalBits);
}

void drawRotatedRect(cv::Mat &image, const cv::RotatedRect &rect, const cv::Scalar &colour, int arrowLength)
{
    const cv::Point centre = truncatedPoint(rect.center.x, rect.center.y);
    // Side 1 subtracts 0 in drawSquare, so a centre coordinate of INT_MIN does not underflow
    // there.
    drawSquare(image, centre.x, centre.y, colour, 1);
    cv::Point2f corners[4];
    rect.points(corners);
    // The index modulo 4 joins the last corner to the first and closes the outline.
    for (int i = 0; i < 4; ++i)
        drawThinLine(image, roundedPoint(corners[i]), roundedPoint(corners[(i + 1) % 4]), colour);
    // Degrees to radians. As y grows downward, a positive angle turns clockwise on screen: 90
    // degrees points the arrow down.
    const float radians = static_cast<float>(rect.angle / 180.0f * CV_PI);
    const int dx = checked::truncatedInt(std::cos(radians) * arrowLength);
    const int dy = checked::truncatedInt(std::sin(radians) * arrowLength);
    // The offset is added to the float centre, not to the truncated one. Centre (50.6, 40), 45
    // degrees and length 30 give dx = dy = 21, so the arrow runs from (50, 40) to (72, 61).
    drawThinLine(image, centre, roundedPoint(rect.center + cv::Point2f(static_cast<float>(dx), static_cast<float>(dy))),
                 colour);
}

void drawOrientedLine(cv::Mat &image, cv::Point centre, float angle, const cv::Scalar &lineColour,
                      const cv::Scalar &dotColour, int length, int thickness)
{
    // cv::line rejects a thickness below 1; such a call still draws the dot.
    if (thickness >= 1) {
        const float half = static_cast<float>(length) / 2.0f;
        // Measured from the vertical: 90 degrees from the x axis.
        const float radians = static_cast<float>((90.0f + angle) / 180.0f * CV_PI);
        // Half the length goes to each side of the centre. Length 20 at angle 0 gives dx near 0
        // and dy = 10, a vertical line from y - 10 to y + 10; a positive angle leans its upper end
        // to the right.
        const float dx = std::cos(radians) * half;
        const float dy = std::sin(radians) * half;
        cv::line(image, truncatedPoint(centre.x - dx, centre.y - dy), truncatedPoint(centre.x + dx, centre.y + dy),
                 lineColour, thickness, cv::LINE_AA, kNoFractionalBits);
    }
    // Drawn after the line, which would otherwise cover it. Both corners are inclusive, so equal
    // corners make one pixel.
    cv::rectangle(image, centre, centre, dotColour, cv::FILLED, cv::LINE_8, kNoFractionalBits);
}

void drawPose(cv::Mat &image, cv::Size templateSize, const cv::Vec4f &pose, const cv::Scalar &colour)
{
    const float scale = pose[3];
    // The pose's x and y are the centre of the placed template, about which it turns. A 40 × 20
    // template at scale 1.5 becomes 60 × 30, while the arrow keeps its length at every scale.
    const cv::RotatedRect placed(cv::Point2f(pose[0], pose[1]),
                                 cv::Size2f(scale * static_cast<float>(templateSize.width),
                                            scale * static_cast<float>(templateSize.height)),
                                 pose[2]);
    drawRotatedRect(image, placed, colour, kPoseArrowLength);
}

} // namespace TrelmoUtils
