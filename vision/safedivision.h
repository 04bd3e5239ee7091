#pragma once

#include <opencv2/core.hpp>

// Element-wise division that never divides by a near-zero divisor.
namespace TrelmoUtils {

// a / b per element, where every divisor below 1e-7 (zero and negative
// divisors included) is replaced by the dividend: the quotient there is 1, or 0
// where the dividend is 0 too. A cell whose quotient is not finite (0/0, x/0, an
// infinite or NaN input) is 0. a and b: same size, type and channel count
// (throws cv::Exception otherwise). Result of a's type; empty for empty inputs.
cv::Mat safeDivide(const cv::Mat &a, const cv::Mat &b);

// x / b per element with the same rule: 1 where b is below 1e-7 (0 when x is 0),
// 0 where the quotient is not finite. Result of b's type.
cv::Mat safeDivide(float x, const cv::Mat &b);

} // namespace TrelmoUtils
