#include "imageconversion.h"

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

} // namespace TrelmoUtils
