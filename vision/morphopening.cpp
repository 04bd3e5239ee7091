#include "morphopening.h"

#include <opencv2/imgproc.hpp>

namespace TrelmoUtils {

void morphOpen(cv::Mat &m, const cv::Mat &kernel)
{
    const cv::Point centreAnchor(-1, -1);
    const int iterations = 1;
    cv::erode(m, m, kernel, centreAnchor, iterations, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::dilate(m, m, kernel, centreAnchor, iterations, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
}

void morphOpen(cv::Mat &m, int size)
{
    morphOpen(m, cv::Mat::ones(size, size, CV_8U));
}

} // namespace TrelmoUtils
