/*
 * Measures the hub disc by thresholding a wheel picture and walking the outline of the bright
 * region round its centre. One function does it in a straight line: resize, threshold, clean, cut,
 * trace, measure. It keeps no state and takes from the model only the size of its base picture.
 */
#include "insideradius.h"

#include "imagecomparemodel.h"

#include "trelmoutils.h"

#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr double kBrightGrey = 30.0;
constexpr double kDiscShareOfCols = 0.22; // the region is cut to this disc
constexpr double kFillShareOfRows = 0.05; // the bore is filled up to this radius
constexpr int kCloseSide = 9;
constexpr int kOpenLength = 13;
constexpr float kOutlineMargin = 2.0f; // pixels

} // namespace

float estimateInsideRadius(const ImageCompareModel &model, const cv::Mat &picture)
{
    const cv::Size side = model.getBaseImage().size();
    cv::Mat sized = picture;
    if (sized.size() != side)
        cv::resize(picture, sized, side, 0.0, 0.0, cv::INTER_LINEAR);
    cv::Mat bright = sized > kBrightGrey;
    const cv::Point centre(sized.cols / 2, sized.rows / 2);
    cv::Mat disc = cv::Mat::zeros(sized.size(), CV_8U);
    cv::circle(disc, centre, static_cast<int>(sized.cols * kDiscShareOfCols), cv::Scalar(1), cv::FILLED);
    TrelmoUtils::morphClose(bright, kCloseSide);
    TrelmoUtils::morphOpen(bright, cv::Mat::ones(1, kOpenLength, CV_8U));
    // Drawn after the opening, which could otherwise eat into it. At 400 x 400 the fill has radius
    // 20 and the disc 88.
    cv::circle(bright, centre, static_cast<int>(sized.rows * kFillShareOfRows), cv::Scalar(255), cv::FILLED);
    const cv::Mat region = bright.mul(disc) > 0;

    std::vector<std::vector<cv::Point>> outlines;
    cv::findContours(region, outlines, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    const std::vector<cv::Point> *largest = nullptr;
    for (const std::vector<cv::Point> &outline : outlines) {
        if (!largest || outline.size() > largest->size())
            largest = &outline;
    }
    float nearest = FLT_MAX;
    if (largest) {
        for (const cv::Point &p : *largest)
            nearest = std::min(nearest, static_cast<float>(std::hypot(p.x - centre.x, p.y - centre.y)));
    }
    // Without an outline the margin is lost in float rounding, so the result is still exactly
    // FLT_MAX.
    return nearest - kOutlineMargin;
}
