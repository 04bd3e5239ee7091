#include "imageconversion.h"

#include <opencv2/imgproc.hpp>

#include <iostream>
#include <vector>

namespace TrelmoUtils {

void convertInPlace(cv::Mat &m, int type)
{
    cv::Mat converted;
    m.convertTo(converted, type, 1.0, 0.0);
    m = converted;
}

cv::Mat firstChannel(const cv::Mat &src)
{
    // cv::split of an empty matrix yields no channel at all.
    if (src.empty())
        return cv::Mat();
    std::vector<cv::Mat> channels;
    cv::split(src, channels);
    return channels[0];
}

void convertColorInPlace(cv::Mat &m, int code)
{
    if (m.empty())
        return;
    cv::Mat converted;
    try {
        cv::cvtColor(m, converted, code);
    } catch (const cv::Exception &e) {
        // Which codes fit which channel counts and depths is OpenCV's
        // knowledge; a misfit leaves the picture as it was.
        std::cout << "convertColorInPlace: code " << code << " does not fit the matrix: " << e.what() << std::endl;
        return;
    }
    m = converted;
}

bool toGray(const cv::Mat &src, cv::Mat &dst)
{
    switch (src.empty() ? 0 : src.channels()) {
    case 3:
        cv::cvtColor(src, dst, cv::COLOR_BGR2GRAY);
        return true;
    case 4:
        cv::cvtColor(src, dst, cv::COLOR_BGRA2GRAY);
        return true;
    case 1:
        dst = src;
        return false;
    default:
        return false;
    }
}

} // namespace TrelmoUtils
