#include "darkblob.h"

#include "contourmeasures.h"
#include "positioningconstants.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

cv::Rect windowAbout(const cv::Mat &grey, cv::Point2d seed, int halfWindow)
{
    const cv::Point corner(cvFloor(seed.x + 0.5) - halfWindow, cvFloor(seed.y + 0.5) - halfWindow);
    const int side = 2 * halfWindow + 1;
    return cv::Rect(corner, cv::Size(side, side)) & cv::Rect(0, 0, grey.cols, grey.rows);
}

// The label of the component at `at`, or of the labelled pixel nearest to it; 0 for none.
int labelNearest(const cv::Mat &labels, cv::Point2d at)
{
    int nearest = 0;
    double nearestDistance = std::numeric_limits<double>::max();
    for (int y = 0; y < labels.rows; ++y) {
        const int *row = labels.ptr<int>(y);
        for (int x = 0; x < labels.cols; ++x) {
            if (row[x] == 0)
                continue;
            const double distance = std::hypot(x - at.x, y - at.y);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = row[x];
            }
        }
    }
    return nearest;
}

bool touchesEdge(const cv::Rect &box, cv::Size window)
{
    return box.x == 0 || box.y == 0 || box.x + box.width == window.width || box.y + box.height == window.height;
}

} // namespace

std::optional<DarkBlob> darkBlobAt(const cv::Mat &grey, cv::Point2d seed, int halfWindow, double threshold)
{
    const cv::Rect window = windowAbout(grey, seed, std::max(halfWindow, 1));
    if (window.empty())
        return std::nullopt;
    const cv::Mat patch = grey(window);
    cv::Mat dark;
    cv::compare(patch, threshold, dark, cv::CMP_LT);
    cv::Mat labels, stats, centroids;
    cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8, CV_32S);
    const cv::Point2d local = seed - cv::Point2d(window.x, window.y);
    const int label = labelNearest(labels, local);
    if (label == 0)
        return std::nullopt;
    const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                       stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    // A component's box is at least one pixel each way.
    if (touchesEdge(box, patch.size()) || TrelmoUtils::aspectRatio(box.size()) > PositioningConstants::kMaxBlobAspect)
        return std::nullopt;

    double weightSum = 0.0;
    cv::Point2d weighted(0.0, 0.0);
    for (int y = box.y; y < box.y + box.height; ++y) {
        const int *labelRow = labels.ptr<int>(y);
        const uchar *greyRow = patch.ptr<uchar>(y);
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (labelRow[x] != label)
                continue;
            const double weight = threshold - greyRow[x];
            weighted += cv::Point2d(x, y) * weight;
            weightSum += weight;
        }
    }
    DarkBlob blob;
    blob.centre = weighted / weightSum + cv::Point2d(window.x, window.y);
    blob.area = stats.at<int>(label, cv::CC_STAT_AREA);
    return blob;
}

double windowOtsuThreshold(const cv::Mat &grey, cv::Point2d seed, int halfWindow)
{
    const cv::Rect window = windowAbout(grey, seed, std::max(halfWindow, 1));
    if (window.empty())
        return 0.0;
    cv::Mat ignored;
    // Grey levels up to Otsu's level itself belong to its dark class.
    return cv::threshold(grey(window), ignored, 0.0, 255.0, cv::THRESH_BINARY | cv::THRESH_OTSU) + 0.5;
}
