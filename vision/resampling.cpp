/*
 * Thin wrappers around OpenCV's resize and affine warp that fix the conventions for scale, turning
 * sense and centre.
 */
#include "resampling.h"

#include <opencv2/imgproc.hpp>

namespace TrelmoUtils {

cv::Mat resizeByScale(const cv::Mat &src, float scale, int interpolation)
{
    // These truncated sizes only decide whether to scale at all; cv::resize works out the real
    // size from the factors. Three columns at scale 0.25 truncate to 0, so src comes back
    // unscaled.
    const int width = static_cast<int>(static_cast<float>(src.cols) * scale);
    const int height = static_cast<int>(static_cast<float>(src.rows) * scale);
    if (width == 0 || height == 0)
        return src;
    cv::Mat scaled;
    cv::resize(src, scaled, cv::Size(), scale, scale, interpolation);
    return scaled;
}

cv::Mat rotateAboutPoint(const cv::Mat &src, cv::Point2f centre, float angle)
{
    // This matrix maps source to destination; cv::warpAffine inverts it itself because the flags
    // do not include WARP_INVERSE_MAP.
    const cv::Mat rotation = cv::getRotationMatrix2D(centre, angle, 1.0);
    cv::Mat rotated;
    cv::warpAffine(src, rotated, rotation, src.size(), cv::INTER_CUBIC, cv::BORDER_CONSTANT, cv::Scalar(0));
    return rotated;
}

cv::Point2f imageCenter(const cv::Mat &m)
{
    return cv::Point2f(static_cast<float>(m.cols / 2.0), static_cast<float>(m.rows / 2.0));
}

} // namespace TrelmoUtils
