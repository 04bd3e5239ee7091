#include "safedivision.h"

#include <cmath>

namespace TrelmoUtils {

namespace {

constexpr double kSmallestDivisor = 1e-7;

// m: a freshly allocated, hence continuous, quotient.
template <typename T>
void zeroNonFiniteOf(cv::Mat &m)
{
    T *cells = m.ptr<T>();
    const size_t count = m.total() * static_cast<size_t>(m.channels());
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(cells[i]))
            cells[i] = T(0);
    }
}

// OpenCV 4 divides 0/0 into NaN and x/0 into ±inf (3.4 gave 0); the engine
// relies on 0 there.
void zeroNonFinite(cv::Mat &m)
{
    if (m.depth() == CV_32F)
        zeroNonFiniteOf<float>(m);
    else if (m.depth() == CV_64F)
        zeroNonFiniteOf<double>(m);
}

} // namespace

cv::Mat safeDivide(const cv::Mat &a, const cv::Mat &b)
{
    CV_Assert(a.size == b.size && a.type() == b.type());
    if (b.empty())
        return cv::Mat();
    cv::Mat divisor = b.clone();
    // Viewed with one channel so the mask and the copy cover every channel.
    cv::Mat divisorCells = divisor.reshape(1);
    const cv::Mat tooSmall = divisorCells < kSmallestDivisor;
    a.reshape(1).copyTo(divisorCells, tooSmall);
    cv::Mat quotient;
    cv::divide(a, divisor, quotient);
    zeroNonFinite(quotient);
    return quotient;
}

cv::Mat safeDivide(float x, const cv::Mat &b)
{
    if (b.empty())
        return cv::Mat();
    cv::Mat divisor = b.clone();
    cv::Mat divisorCells = divisor.reshape(1);
    divisorCells.setTo(cv::Scalar(x), divisorCells < kSmallestDivisor);
    cv::Mat quotient;
    cv::divide(static_cast<double>(x), divisor, quotient);
    zeroNonFinite(quotient);
    return quotient;
}

} // namespace TrelmoUtils
