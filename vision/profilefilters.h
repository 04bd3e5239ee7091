#pragma once

#include <opencv2/core.hpp>

// Filters along the rows and columns of pictures and profiles: smoothing of
// each row on its own, one-dimensional derivatives, and the position of the
// strongest second-derivative response. OpenCV's exceptions on unsupported
// input (an even kernel width, an unknown depth) pass to the caller.
namespace TrelmoUtils {

// dst = every row of src blurred on its own with a k × 1 Gaussian (sigma
// 1.0, reflected at the row's ends); dst has src's size and type. k: odd.
void rowGaussianBlur(const cv::Mat &src, cv::Mat &dst, int k);

// dst = every row of src filtered on its own with a median over k pixels
// (k odd; k > 5 needs CV_8U, as cv::medianBlur); dst has src's size and type.
void rowMedianBlur(const cv::Mat &src, cv::Mat &dst, int k);

// dst = src filtered (cv::filter2D, output depth `depth`, reflected border)
// with the second-derivative row kernel of `size` 1, 3, 5, 7 or 9:
// (1, -2, 1), (1, 2, -6, 2, 1), (1, 1, 1, -6, 1, 1, 1),
// (1 ×4, -8, 1 ×4), (1 ×5, -10, 1 ×5); each sums to 0. Any other size
// throws cv::Exception.
void secondDerivativeFilter(const cv::Mat &src, cv::Mat &dst, int depth, int size);

// src filtered with the n × 1 column kernel of the n floats at `coefficients`
// (anchor at its centre, reflected border), to output depth `depth`.
cv::Mat columnKernelFilter(const cv::Mat &src, const float *coefficients, int n, int depth);

// result(x) = src(x) - src(x - 1) along every row, 0 in the first column;
// CV_32F of src's size.
cv::Mat backwardDifference(const cv::Mat &src);

// The column of the largest Laplacian response of src, in src's columns: with
// factor 1 the Laplacian of aperture 1 (the 3 × 3 cross) of src itself;
// otherwise src is first stretched by `factor` horizontally (bicubic), the
// Laplacian of aperture 3 taken, and the column found divided by the factor.
// The column is what a profile along the rows needs (the stretch is
// horizontal). src: one channel.
float laplacianPeakPosition(const cv::Mat &src, float factor);

// As laplacianPeakPosition for the smallest response.
float laplacianMinPosition(const cv::Mat &src, float factor);

} // namespace TrelmoUtils
