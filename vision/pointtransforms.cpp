/*
 * Applies plane transforms to point lists and pictures. The double-precision point functions all
 * go through one helper that does the homogeneous division, so moving points and checking a
 * transform agree on how a point is mapped. The matrix variant first completes its input to 3 × 3
 * and then hands over to the plain one. The picture functions return new matrices and keep no
 * state between calls.
 */
#include "pointtransforms.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <iostream>

namespace TrelmoUtils {

namespace {

// With method 0 cv::findHomography fits all pairs by least squares. The threshold, iteration count
// and confidence below belong to its robust methods and have no effect while this stays 0.
constexpr int kLeastSquaresMethod = 0;
constexpr double kReprojectionThreshold = 3.0;
constexpr int kHomographyIterations = 2000;
constexpr double kHomographyConfidence = 0.995;

// A third component of 0 is not caught here: the floating-point division then gives infinity, or
// NaN for 0 / 0, and callers have to cope with that.
cv::Point2d mapped(const cv::Matx33d &T, cv::Point2d p)
{
    const cv::Vec3d v = T * cv::Vec3d(p.x, p.y, 1.0);
    return cv::Point2d(v[0] / v[2], v[1] / v[2]);
}

} // namespace

void transformPoints(std::vector<cv::Point2d> &points, const cv::Matx33d &T)
{
    for (cv::Point2d &p : points)
        p = mapped(T, p);
}

void transformPointsByMat(std::vector<cv::Point2d> &points, const cv::Mat &M)
{
    // The shape is settled before any element is read, because the copy loop below writes into a
    // fixed 3 × 3 matrix and reads one value per element.
    const bool served = M.channels() == 1 && M.cols == 3 && (M.rows == 2 || M.rows == 3);
    if (!served) {
        std::cout << "not supported transformation mat with its size as " << M.rows << "x" << M.cols << std::endl;
        return;
    }
    cv::Mat values;
    // at<double> is only valid on CV_64F data, so other depths are converted first.
    M.convertTo(values, CV_64F);
    // For a 2 × 3 input the last row stays (0, 0, 1), so the third component is 1 and the division
    // in mapped changes nothing.
    cv::Matx33d T = cv::Matx33d::eye();
    for (int r = 0; r < values.rows; ++r) {
        for (int c = 0; c < 3; ++c)
            T(r, c) = values.at<double>(r, c);
    }
    transformPoints(points, T);
}

void transformPointsAffine(const std::vector<cv::Point2f> &src, std::vector<cv::Point2f> &dst, const cv::Matx23f &M)
{
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const cv::Vec2f v = M * cv::Vec3f(src[i].x, src[i].y, 1.0f);
        dst[i] = cv::Point2f(v[0], v[1]);
    }
}

cv::Matx23f placementMatrix(cv::Point2f centre, float angle, float scale, float tx, float ty)
{
    // The minus sign sets the turning sense. For angle 90 and scale 1, alpha is 0 and beta is -1,
    // so the point one to the right of centre lands at (tx, ty + 1), below it on the screen.
    const float r = static_cast<float>(-angle * CV_PI / 180.0);
    const float alpha = std::cos(r) * scale;
    const float beta = std::sin(r) * scale;
    return cv::Matx23f(alpha, beta, -alpha * centre.x - beta * centre.y + tx,  //
                       -beta, alpha, beta * centre.x - alpha * centre.y + ty);
}

bool checkTransform(const std::vector<cv::Point2d> &a, const std::vector<cv::Point2d> &b, const cv::Matx33d &T,
                    double tolerance)
{
    // Surplus points of the longer list are ignored, and if either list is empty the result is
    // true.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const cv::Point2d v = mapped(T, a[i]);
        // Written as a negated <= so that a NaN difference fails; a plain > would be false for NaN
        // and let the point pass.
        if (!(std::abs(b[i].x - v.x) <= tolerance) || !(std::abs(b[i].y - v.y) <= tolerance))
            return false;
    }
    return true;
}

cv::Mat warpToQuad(const cv::Mat &src, const std::vector<cv::Point2f> &corners, int flags)
{
    if (src.empty())
        return cv::Mat();
    const float right = static_cast<float>(src.cols - 1);
    const float bottom = static_cast<float>(src.rows - 1);
    // The order is top left, top right, bottom right, bottom left. `corners` must follow it, since
    // points are paired by index.
    const std::vector<cv::Point2f> sourceCorners = {{0.0f, 0.0f}, {right, 0.0f}, {right, bottom}, {0.0f, bottom}};
    const cv::Mat homography = cv::findHomography(sourceCorners, corners, kLeastSquaresMethod, kReprojectionThreshold,
                                                  cv::noArray(), kHomographyIterations, kHomographyConfidence);
    cv::Mat warped;
    cv::warpPerspective(src, warped, homography, src.size(), flags, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return warped;
}

cv::Mat subtractResized(const cv::Mat &a, const cv::Mat &b)
{
    if (a.empty() || b.empty() || a.type() != b.type())
        return cv::Mat();
    // This only shares b's data. The resize below runs when the sizes differ, so it allocates a
    // new buffer and b's own pixels stay as they were.
    cv::Mat subtrahend = b;
    if (b.size() != a.size())
        cv::resize(b, subtrahend, a.size(), 0.0, 0.0, cv::INTER_LINEAR);
    cv::Mat difference;
    cv::subtract(a, subtrahend, difference);
    return difference;
}

} // namespace TrelmoUtils
