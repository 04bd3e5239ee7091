#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Vertical edges tracked down the rows of an unwrapped picture: an edge
// response per pixel, then the best path through it (optimalPathDP), one
// column per row.
namespace TrelmoUtils {

// dst = the CV_32F edge response of src (one channel) for `mode`:
// 0: |horizontal Sobel derivative| (3 × 3);
// 1: |K * src|, K the 1 × kernelSize Gaussian (sigma 4) with its first
//    kernelSize / 2 taps negated: a smoothed horizontal derivative;
// 2: |K * |K * src||;
// 3: |K * src| + 0.2 × (255 - G * src), G the Gaussian itself: dark edges
//    weigh more;
// 4: |K * src| + 255 where src is below darkThreshold.
// With an even kernelSize K sums to 0; with an odd one its positive centre
// tap answers even on a uniform picture. Filters use the reflected border
// (101). A mode outside 0 .. 4 leaves dst as it was; an empty src or a
// kernelSize below 1 makes dst empty.
void edgeResponse(const cv::Mat &src, cv::Mat &dst, int kernelSize, int darkThreshold, int mode);

// path = the column of the edge in every row of image, scores = the response
// gained at each row: the edge response of `mode` accumulated down the rows
// through windows of ±4 columns, a move between rows weighed by how well the
// picture smoothed along its rows (Gaussian of smoothSize, sigma 4)
// continues, with weight 10^smoothnessExponent / 255. Columns of the image.
void trackEdge(const cv::Mat &image, std::vector<int> &path, std::vector<float> &scores, int kernelSize,
               int smoothSize, float smoothnessExponent, int darkThreshold, int mode);

// path = the column (in `left`) of the left edge of a pair of edges `width`
// columns apart, the right edge lying in `right` (left and right side by side
// form the whole picture; the right edge of row i is at column path[i] +
// width of it). Both edges count (response mode 2 of 12 taps), and the
// continuity of both. scores as trackEdge.
void trackEdgePair(const cv::Mat &left, const cv::Mat &right, int width, std::vector<int> &path,
                   std::vector<float> &scores);

} // namespace TrelmoUtils
