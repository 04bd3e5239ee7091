/*
 * Straightens a picture one horizontal band at a time. alignRowBands walks down the image,
 * alignBand tiles a band sideways and cuts out the window that findBandShift scores highest, and
 * seamSimilarity supplies the score. Each band is matched with the already placed band above it,
 * so the bands have to be handled from top to bottom.
 */
#include "bandalignment.h"

#include "rowshift.h"

#include <opencv2/imgproc.hpp>

namespace TrelmoUtils {

namespace {

constexpr double kSeamSigma = 1.0;
constexpr double kInvertedFrom = 255.0;

cv::Mat invertedRow(const cv::Mat &m, int row)
{
    cv::Mat values;
    m.row(row).convertTo(values, CV_32F, -1.0, kInvertedFrom);
    return values;
}

// The weighted sum of the row correlations; `pairedRow` maps a band row to
// its partner row in `other`.
template <typename Pairing>
double weightedCorrelation(const cv::Mat &band, const cv::Mat &other, Pairing pairedRow)
{
    const int n = band.rows;
    if (band.empty() || band.channels() != 1 || other.rows < n || other.cols != band.cols
        || other.type() != band.type())
        return 0.0;
    // The kernel sums to 1 and is symmetric, so its upper half puts the score within ±0.5. With n
    // = 2 row 0 weighs about 0.366 and row 1 about 0.134.
    const cv::Mat weights = cv::getGaussianKernel(2 * n, kSeamSigma, CV_64F);
    double score = 0.0;
    for (int i = 0; i < n; ++i) {
        const double c = cv::compareHist(invertedRow(band, i), invertedRow(other, pairedRow(i)), cv::HISTCMP_CORREL);
        score += c * weights.at<double>(n + i);
    }
    return score;
}

} // namespace

double seamSimilarity(const cv::Mat &band, const cv::Mat &previous)
{
    const int n = band.rows;
    // Mirrors the rows about the seam: with n = 3, band row 0 meets previous row 2 and band row 2
    // meets previous row 0.
    return weightedCorrelation(band, previous, [n](int i) { return n - 1 - i; });
}

double rowwiseSimilarity(const cv::Mat &band, const cv::Mat &other)
{
    return weightedCorrelation(band, other, [](int i) { return i; });
}

int findBandShift(int maxShift, int from, int to, const cv::Mat &tiled, const cv::Mat &previous)
{
    int bestShift = 0;
    double bestScore = 0.0;
    // Scores can be negative, so the first tried shift must be taken whatever its score; comparing
    // with the initial 0.0 alone would pass over it.
    bool found = false;
    for (int d = -maxShift; d <= maxShift; ++d) {
        if (from + d < 0 || to + d > tiled.cols || from >= to)
            continue;
        const double score = seamSimilarity(tiled.colRange(from + d, to + d), previous);
        if (!found || score > bestScore) {
            bestScore = score;
            bestShift = d;
            found = true;
        }
    }
    return bestShift;
}

cv::Mat alignBand(const cv::Mat &image, int rowStart, int bandHeight, int maxShift, const cv::Mat &previous)
{
    const bool bandInside = rowStart >= 0 && bandHeight >= 1 && rowStart <= image.rows - bandHeight;
    if (image.empty() || !bandInside || maxShift < 0 || maxShift > image.cols)
        return cv::Mat();
    const int cols = image.cols;
    const cv::Mat tiled = tileHorizontally(image.rowRange(rowStart, rowStart + bandHeight), 3);
    // The search starts from the middle copy, which leaves a full width on either side for shifts
    // up to cols. With cols = 100 and s = -30 the cut is columns 70..169, so result pixel 0 is
    // band pixel 70.
    const int s = findBandShift(maxShift, cols, 2 * cols, tiled, previous);
    return tiled.colRange(cols + s, 2 * cols + s).clone();
}

void alignRowBands(cv::Mat &image, int maxShift, int bandHeight, const cv::Mat &reference)
{
    if (image.empty() || bandHeight < 1 || bandHeight > image.rows || maxShift < 0 || maxShift > image.cols)
        return;
    const bool referenceFits = reference.empty()
        || (reference.rows >= bandHeight && reference.cols >= image.cols && reference.type() == image.type());
    if (!referenceFits)
        return;
    // Bands are read from the unchanged image and collected here. With 10 rows and bandHeight 4,
    // bands start at 0 and 4, and rows 8 and 9 stay 0.
    cv::Mat result = cv::Mat::zeros(image.size(), image.type());
    cv::Mat first = image.rowRange(0, bandHeight);
    // Assigning to first only rebinds the matrix header; the rows of image it pointed to are not
    // written.
    if (!reference.empty())
        first = alignBand(image, 0, bandHeight, maxShift, reference(cv::Rect(0, 0, image.cols, bandHeight)));
    first.copyTo(result.rowRange(0, bandHeight));
    for (int start = bandHeight; start <= image.rows - bandHeight; start += bandHeight) {
        const cv::Mat placedAbove = result.rowRange(start - bandHeight, start);
        alignBand(image, start, bandHeight, maxShift, placedAbove).copyTo(result.rowRange(start, start + bandHeight));
    }
    result.copyTo(image);
}

} // namespace TrelmoUtils
