/*
 * Filters and reshapes blob images by way of their contours: contoursOf traces the boundaries, a
 * selection or hull step changes the list, and filledLike paints what is left on a zero image.
 * filterBlobs combines that painting with its input, while removeSmallBlobs and convexHullMask
 * hand out the painting itself. closeAroundContours works instead on patches of the image about
 * contours the caller supplies, and circleImage needs no input picture.
 */
#include "blobfilters.h"

#include "checkednumbers.h"
#include "inputchecks.h"
#include "morphology.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TrelmoUtils {

namespace {

constexpr size_t kFewestContourPoints = 5;
constexpr double kGrowthPerKernelLength = 1.5;
const cv::Scalar kFilled(255, 255, 255, 0);
constexpr int kLargestThickness = 32767;
constexpr int kLargestShift = 16;

// List mode returns the borders of holes as contours of their own, next to the outer borders and
// without any nesting information.
std::vector<Contour> contoursOf(const cv::Mat &image)
{
    std::vector<Contour> contours;
    cv::findContours(image.clone(), contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    return contours;
}

// All contours go into one fillPoly call, which fills by parity. A hole whose contour is in the
// list therefore stays open inside its outline, and a hole whose contour was dropped is filled.
cv::Mat filledLike(const cv::Mat &image, const std::vector<Contour> &contours)
{
    cv::Mat filled = cv::Mat::zeros(image.size(), image.type());
    cv::fillPoly(filled, contours, kFilled, cv::LINE_8, 0);
    return filled;
}

// The two measures differ for the same blob: a solid square of 10 × 10 pixels has 100 foreground
// pixels, but its polygon runs through the pixel centres and has area 81. With an image, a contour
// reaching outside it counts as 0.
int areaOf(const Contour &contour, const cv::Mat &image)
{
    if (image.empty())
        return checked::truncatedInt(cv::contourArea(contour, false));
    const cv::Mat crop = maskedContourCrop(image, contour);
    return crop.empty() ? 0 : cv::countNonZero(crop);
}

bool passes(const Contour &contour, int area, int minArea, double minLength, double minAspect, double maxFill)
{
    const cv::RotatedRect rect = cv::minAreaRect(contour);
    const double longest = std::max(rect.size.width, rect.size.height);
    // Either measure is enough. With minArea 200 and minLength 30, a solid bar of 3 × 40 pixels
    // has only 120 pixels but a rectangle 39 long, so it goes on to the next tests.
    if (area < minArea && longest < minLength)
        return false;
    if (circleFillRatio(contour) > maxFill)
        return false;
    // A short side of at most half a pixel rounds to 0, for which aspectRatio returns 0; such a
    // contour passes only when minAspect is 0 or less.
    const cv::Size sides(cvRound(rect.size.width), cvRound(rect.size.height));
    return aspectRatio(sides) >= minAspect;
}

// The region about a contour that closeAroundContours works on: the bounding
// box grown by 1.5 L on each side, kept one pixel off the right and bottom
// edge of the picture.
cv::Rect closingRegion(const Contour &contour, int length, cv::Size picture)
{
    const cv::Rect box = cv::boundingRect(contour);
    const double growth = kGrowthPerKernelLength * length;
    // The sums are done in long long because length may be as large as int's maximum, and three
    // times that overflows an int. Example: a box at x = 100, 8 wide, with L = 10 in a picture 200
    // wide gives x = 85 and width 38. A box at x = 5 starts at 0 and keeps the width 38.
    const long long x = std::max(0LL, static_cast<long long>(box.x - growth));
    const long long y = std::max(0LL, static_cast<long long>(box.y - growth));
    const long long width = std::min(static_cast<long long>(box.width) + 3LL * length, picture.width - x - 1);
    const long long height = std::min(static_cast<long long>(box.height) + 3LL * length, picture.height - y - 1);
    if (width < 1 || height < 1)
        return cv::Rect();
    return cv::Rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
}

} // namespace

void selectContours(const std::vector<Contour> &contours, const cv::Mat &image, std::vector<Contour> &kept,
                    int minArea, double minLength, double minAspect, double maxFill, Contour *best)
{
    if (!image.empty() && !checks::isGrey8(image))
        return;
    // Starting at -1 lets a passing contour of area 0 become the best one. The strict comparison
    // below keeps the first of several equal areas.
    int bestArea = -1;
    const Contour *largest = nullptr;
    for (const Contour &contour : contours) {
        if (contour.size() < kFewestContourPoints)
            continue;
        const int area = areaOf(contour, image);
        if (!passes(contour, area, minArea, minLength, minAspect, maxFill))
            continue;
        if (area > bestArea) {
            bestArea = area;
            largest = &contour;
        }
        kept.push_back(contour);
    }
    // When nothing passes, *best keeps its old content, so the caller cannot tell success from it
    // alone.
    if (largest && best)
        *best = *largest;
}

void filterBlobs(cv::Mat &image, int minArea, double minLength, double minAspect, double maxFill, Contour *best)
{
    if (!checks::isGrey8(image))
        return;
    std::vector<Contour> kept;
    selectContours(contoursOf(image), image, kept, minArea, minLength, minAspect, maxFill, best);
    // The painting is 255 where filled, so the AND keeps the original grey values of the remaining
    // blobs and writes into the existing buffer.
    cv::bitwise_and(image, filledLike(image, kept), image);
}

void removeSmallContours(std::vector<Contour> &contours, double minArea)
{
    // The negated comparison also drops contours of exactly minArea, and drops all of them when
    // minArea is NaN.
    contours.erase(std::remove_if(contours.begin(), contours.end(),
                                  [minArea](const Contour &c) { return !(cv::contourArea(c, false) > minArea); }),
                   contours.end());
}

void removeSmallBlobs(cv::Mat &image, double minArea)
{
    if (!checks::isGrey8(image))
        return;
    std::vector<Contour> contours = contoursOf(image);
    removeSmallContours(contours, minArea);
    // This binds image to a new buffer; other matrices that shared the old one keep the old
    // pixels.
    image = filledLike(image, contours);
}

void convexHullMask(const cv::Mat &src, cv::Mat &dst)
{
    if (!checks::isGrey8(src)) {
        dst = cv::Mat();
        return;
    }
    std::vector<Contour> hulls;
    for (const Contour &contour : contoursOf(src)) {
        Contour hull;
        // The last argument asks for hull points rather than indices into the contour, as
        // filledLike needs coordinates.
        cv::convexHull(contour, hull, false, true);
        hulls.push_back(hull);
    }
    dst = filledLike(src, hulls);
}

void closeAroundContours(cv::Mat &image, const std::vector<Contour> &contours, float factor)
{
    if (!checks::isGrey8(image))
        return;
    cv::Mat work = image.clone();
    for (const Contour &contour : contours) {
        if (contour.empty())
            continue;
        const cv::RotatedRect rect = cv::minAreaRect(contour);
        // A long side of 39.6 with factor 0.5 gives 19. A NaN product becomes 0 and is skipped by
        // the next test.
        const int length = checked::truncatedInt(std::max(rect.size.width, rect.size.height) * factor);
        if (length < 1)
            continue;
        const cv::Rect region = closingRegion(contour, length, image.size());
        if (region.empty())
            continue;
        // The patch is cut from image, not from work, so no closing sees pixels added by another.
        // The clone is needed because a plain region shares its pixels with image.
        cv::Mat patch = image(region).clone();
        morphClose(patch, cv::Mat::ones(length, 1, CV_8U));
        // The closed patch goes back where it came from.
        patch.copyTo(work(region));
    }
    cv::bitwise_or(image, work, image);
}

cv::Mat circleImage(int rows, int cols, int type, cv::Point centre, double radius, const cv::Scalar &colour,
                    int thickness, int lineType, int shift)
{
    if (rows < 1 || cols < 1)
        return cv::Mat();
    cv::Mat image = cv::Mat::zeros(rows, cols, type);
    const bool lineTypeFits = lineType == cv::FILLED || lineType == cv::LINE_4 || lineType == cv::LINE_8
        || lineType == cv::LINE_AA;
    const bool thicknessFits = thickness == cv::FILLED || (thickness >= 1 && thickness <= kLargestThickness);
    // The radius test is false for NaN and keeps the cast to int below defined. More than four
    // channels are refused because a cv::Scalar holds four values.
    const bool drawable = radius >= 0.0 && radius <= std::numeric_limits<int>::max() && lineTypeFits
        && thicknessFits && shift >= 0 && shift <= kLargestShift && image.channels() <= 4;
    if (drawable)
        cv::circle(image, centre, static_cast<int>(radius), colour, thickness, lineType, shift);
    return image;
}

} // namespace TrelmoUtils
