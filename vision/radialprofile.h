#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Radial normalisation: every ring about a centre brought to the same mean.
namespace TrelmoUtils {

// Each pixel of src divided by the weighted mean intensity at its distance
// from `centre` and multiplied by `scale`, so a pixel equal to its ring's mean
// comes out as `scale`.
// The profile has N = floor(D) bins (at least 1) of width D / N, D being the
// largest distance from the centre to the outer corners (0,0), (0,rows),
// (cols,rows), (cols,0). A pixel a fraction f of the way from bin k's distance
// to bin k+1's adds the share f of its weighted value to bin k and 1 - f to
// bin k+1 (stored models depend on this order); the last bin takes whole
// values. The result interpolates the profile linearly between bins.
// src: CV_32FC1. mask: CV_32FC1 weights of src's size (typically 0..1), or
// empty for weight 1 everywhere. Pixels whose interpolated mean is 0 (no
// weight near their distance) are 0. Result: src's size and type; an empty src
// gives an empty matrix. Throws cv::Exception on other types or sizes.
cv::Mat radialProfile(const cv::Mat &src, cv::Point2f centre, const cv::Mat &mask, float scale);

// The value of a radial profile of n >= 1 bins of width binWidth at a distance
// >= 0: linear between bin k = (int)(distance / binWidth) and k + 1, and the
// last bin's value from the last bin's distance (n - 1) × binWidth on.
float interpolateProfile(const float *profile, int n, float binWidth, float distance);

// The geometry of radialProfile for one picture size about one centre: the
// bins and every pixel's distance and bin shares. It costs about as much as a
// profile; a caller that normalises many pictures of one size keeps it.
class RadialGeometry
{
public:
    RadialGeometry(cv::Size size, cv::Point2f centre);

    cv::Size size() const { return m_size; }

    // radialProfile(src, centre, mask, scale) of a src of the geometry's size
    // (an empty src gives an empty matrix).
    cv::Mat normalize(const cv::Mat &src, const cv::Mat &mask, float scale) const;

private:
    struct PixelBin
    {
        float distance;
        int bin; // (int)(distance / bin width)
        float share; // of the pixel's value that goes to `bin`, below the last bin
    };

    cv::Size m_size;
    int m_binCount = 1;
    float m_binWidth = 1.0f;
    std::vector<PixelBin> m_pixels; // row by row
};

} // namespace TrelmoUtils
