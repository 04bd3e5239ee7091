#pragma once

#include <opencv2/core.hpp>

// Alignment of a picture band by band: each band of rows is shifted
// circularly so that it continues the band above it best.
namespace TrelmoUtils {

// How well `band` continues `previous` (the band above, at least as many rows
// and of the same width and type): band row i is compared with previous row
// n - 1 - i (n = band's rows) by the correlation of their inverted grey
// values (255 - v), and the correlations are summed with the falling half of
// a Gaussian (2n taps, sigma 1), so band row 0 against the last row above
// weighs most. Bands that do not fit give 0.
double seamSimilarity(const cv::Mat &band, const cv::Mat &previous);

// The same score with band row i compared with `other` row i.
double rowwiseSimilarity(const cv::Mat &band, const cv::Mat &other);

// The shift d in -maxShift .. maxShift whose columns from + d .. to + d - 1
// of `tiled` continue `previous` best (seamSimilarity), the smallest d on a
// tie. Shifts whose columns leave `tiled` are not tried; 0 when none can be.
int findBandShift(int maxShift, int from, int to, const cv::Mat &tiled, const cv::Mat &previous);

// The rows rowStart .. rowStart + bandHeight - 1 of image shifted circularly
// to continue `previous` best within ±maxShift columns. The sense is the
// opposite of shiftRows: result pixel x takes band pixel (x + s) modulo the
// width. An empty matrix when the band does not lie in the image or maxShift
// is outside 0 .. cols.
cv::Mat alignBand(const cv::Mat &image, int rowStart, int bandHeight, int maxShift, const cv::Mat &previous);

// image straightened band by band (bandHeight rows each): the first band is
// aligned to the first bandHeight rows of `reference` (of the image's type,
// at least bandHeight rows and the image's width; its first columns count),
// or kept as it is when the reference is empty;
// every further band is aligned to the band placed above it. Rows after the
// last whole band become 0. A bandHeight outside 1 .. rows, a maxShift
// outside 0 .. cols or a reference too small leaves the image as it was.
void alignRowBands(cv::Mat &image, int maxShift, int bandHeight, const cv::Mat &reference);

} // namespace TrelmoUtils
