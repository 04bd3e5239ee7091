/*
 * Rotates every picture row by its own column count, building the result in a separate matrix so
 * that no source pixel is overwritten before it is read. The remaining functions stand alone: they
 * tile a matrix, or sum and offset integer lists.
 */
#include "rowshift.h"

#include <numeric>

namespace TrelmoUtils {

cv::Mat tileHorizontally(const cv::Mat &src, int n)
{
    if (src.empty() || n < 1)
        return cv::Mat();
    cv::Mat tiled;
    cv::repeat(src, 1, n, tiled);
    return tiled;
}

void shiftRows(cv::Mat &image, const std::vector<int> &shifts)
{
    if (image.empty() || shifts.size() < static_cast<size_t>(image.rows))
        return;
    const int width = image.cols;
    cv::Mat shifted(image.size(), image.type());
    for (int y = 0; y < image.rows; ++y) {
        // In C++ the remainder of a negative number is not positive, hence the added width. With
        // width 10, a shift of -3 gives -3, 7, 7.
        const int s = ((shifts[static_cast<size_t>(y)] % width) + width) % width;
        const cv::Mat source = image.row(y);
        cv::Mat target = shifted.row(y);
        if (s == 0) {
            source.copyTo(target);
            continue;
        }
        // Pixel x takes source (x - s): the last s pixels wrap to the front.
        source.colRange(width - s, width).copyTo(target.colRange(0, s));
        source.colRange(0, width - s).copyTo(target.colRange(s, width));
    }
    shifted.copyTo(image);
}

int listSum(const std::vector<int> &values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

void addToAll(std::vector<int> &values, int offset)
{
    for (int &value : values)
        value += offset;
}

} // namespace TrelmoUtils
