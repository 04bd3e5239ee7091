#pragma once

#include <opencv2/core.hpp>

// Input checks shared by the library's functions. Internal to the library.
namespace TrelmoUtils::checks {

// True for an empty mask (the whole picture) or a CV_8UC1 mask of src's size.
inline bool fitsAsMask(const cv::Mat &mask, const cv::Mat &src)
{
    return mask.empty() || (mask.type() == CV_8UC1 && mask.size() == src.size());
}

// True for a non-empty one-channel 8-bit picture.
inline bool isGrey8(const cv::Mat &m)
{
    return !m.empty() && m.type() == CV_8UC1;
}

} // namespace TrelmoUtils::checks
