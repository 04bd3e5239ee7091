/*
 * Checks the radial normalisation, which divides each pixel by the mean grey at its distance from
 * a centre and multiplies by a scale. A reference written with double sums judges random pictures;
 * rings, a masked band and tiny pictures have results that can be worked out by hand. The
 * interpolation between bins is also tested alone.
 */
#include "radialprofile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

// Pixel offsets are single precision in the engine.
double distanceOf(int x, int y, cv::Point2f centre)
{
    const double dx = static_cast<float>(x) - centre.x;
    const double dy = static_cast<float>(y) - centre.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A plain rendering of the radial normalisation with sums in double: bin k
// stands for the distance k × width; a pixel a fraction f past bin k's distance
// adds the share f to bin k and 1 - f to bin k + 1; the last bin takes whole
// values. Distances and bin widths are single precision as in the engine,
// because a pixel's bin jumps by two where f passes 1.
cv::Mat referenceRadialProfile(const cv::Mat &src, cv::Point2f centre, const cv::Mat &mask, double scale)
{
    // The corners lie at the full width and height, not at the last pixel, so the range covers the
    // whole picture area wherever the centre is.
    double farthest = 0.0;
    for (const cv::Point2f corner : {cv::Point2f(0.0f, 0.0f), cv::Point2f(0.0f, float(src.rows)),
                                     cv::Point2f(float(src.cols), float(src.rows)), cv::Point2f(float(src.cols), 0.0f)})
        farthest = std::max(farthest, std::hypot(double(corner.x - centre.x), double(corner.y - centre.y)));
    // Rounding the bin count down makes a bin slightly wider than one pixel: 70.71 px gives 70
    // bins of 1.0101 px. The minimum of 1 keeps the division below valid when the farthest corner
    // is less than a pixel away.
    const int bins = std::max(1, static_cast<int>(std::floor(farthest)));
    const float width = static_cast<float>(farthest) / bins;
    std::vector<double> sums(static_cast<size_t>(bins), 0.0);
    std::vector<double> weights(static_cast<size_t>(bins), 0.0);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            const double w = mask.empty() ? 1.0 : mask.at<float>(y, x);
            const double v = src.at<float>(y, x) * w;
            const float d = static_cast<float>(distanceOf(x, y, centre));
            // Truncation picks the bin at or below the distance. With width 1 and d = 3.25, k is 3
            // and f is 0.25: bin 3 receives a quarter of the value and bin 4 three quarters.
            const auto k = static_cast<size_t>(d / width);
            if (k + 1 < static_cast<size_t>(bins)) {
                const double f = (d - double(width) * k) / width;
                sums[k] += v * f;
                weights[k] += w * f;
                sums[k + 1] += v * (1.0 - f);
                weights[k + 1] += w * (1.0 - f);
            } else {
                // This also catches k equal to the bin count, which happens when a pixel sits
                // exactly on the farthest corner, for instance (0, 0) seen from a centre beyond
                // the lower right.
                sums.back() += v;
                weights.back() += w;
            }
        }
    }
    // Sums become weighted means in place. A bin without weight keeps its 0, which avoids dividing
    // 0 by 0 and marks the distance as unknown for the next pass.
    for (size_t k = 0; k < sums.size(); ++k) {
        if (weights[k] != 0.0)
            sums[k] /= weights[k];
    }
    cv::Mat result = cv::Mat::zeros(src.size(), CV_32F);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            const float d = static_cast<float>(distanceOf(x, y, centre));
            const auto k = static_cast<size_t>(d / width);
            // The second pass reads between bins k and k + 1; from the last bin on there is no
            // next one, so its mean is used as it is.
            const double mean = k + 1 >= sums.size()
                                    ? sums.back()
                                    : sums[k] + (sums[k + 1] - sums[k]) * (d - double(width) * k) / width;
            // Where no mean is known the pixel stays at the zero the result was created with.
            if (mean != 0.0)
                result.at<float>(y, x) = static_cast<float>(src.at<float>(y, x) * scale / mean);
        }
    }
    return result;
}

TEST(RadialProfile, MatchesAReferenceOnRandomPicturesMasksAndCentres)
{
    cv::RNG rng(17);
    for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE(trial);
        const cv::Size size(rng.uniform(5, 60), rng.uniform(5, 60));
        cv::Mat src(size, CV_32F);
        // Greys from 20 and weights from 0.2 keep the means well away from zero, so the relative
        // tolerance of 0.2 % used below is meaningful.
        rng.fill(src, cv::RNG::UNIFORM, 20.0, 240.0);
        cv::Mat mask;
        if (trial % 2 == 1) {
            mask.create(size, CV_32F);
            rng.fill(mask, cv::RNG::UNIFORM, 0.2, 1.0);
        }
        // Centres inside, on half pixels and outside the picture.
        const cv::Point2f centre(rng.uniform(-5.0f, size.width + 5.0f), rng.uniform(-5.0f, size.height + 5.0f));
        const cv::Mat expected = referenceRadialProfile(src, centre, mask, 125.0);
        const cv::Mat result = radialProfile(src, centre, mask, 125.0f);
        ASSERT_EQ(result.type(), CV_32FC1);
        ASSERT_EQ(result.size(), size);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                ASSERT_NEAR(result.at<float>(y, x), expected.at<float>(y, x), 2e-3f * expected.at<float>(y, x))
                    << "at " << x << ", " << y;
        }
    }
}

TEST(RadialProfile, ConcentricRingsComeOutAsTheScaleTwoBinsAwayFromEveryEdge)
{
    // 100 x 100 about (50, 50): 70 bins of 1.0101 px.
    const cv::Point2f centre(50.0f, 50.0f);
    const double binWidth = std::hypot(50.0, 50.0) / 70.0;
    const double edges[] = {14.0, 31.0, 47.0};
    const float greys[] = {40.0f, 90.0f, 160.0f, 25.0f};
    cv::Mat src(100, 100, CV_32F);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            const double d = distanceOf(x, y, centre);
            // upper_bound counts the edges at or below d, which is the index of the ring. A pixel
            // exactly on an edge belongs to the outer ring: d = 14 takes 90.
            src.at<float>(y, x) = greys[std::upper_bound(std::begin(edges), std::end(edges), d) - std::begin(edges)];
        }
    }
    const cv::Mat result = radialProfile(src, centre, cv::Mat(), 125.0f);
    int checked = 0;
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            const double d = distanceOf(x, y, centre);
            // A pixel reads bins k and k + 1, and these collect pixels from bins k - 1 to k + 1.
            // An edge can therefore disturb pixels less than two bin widths away, and no further.
            const bool nearEdge = std::any_of(std::begin(edges), std::end(edges),
                                              [&](double edge) { return std::abs(d - edge) < 2.0 * binWidth; });
            if (nearEdge)
                continue;
            ASSERT_NEAR(result.at<float>(y, x), 125.0f, 1e-3f) << "at " << x << ", " << y;
            ++checked;
        }
    }
    // Guards against a loop that passes because it skipped nearly everything.
    EXPECT_GT(checked, 5000);
}

TEST(RadialProfile, MaskedProfileNormalisesEveryPixelAndLeavesUnweightedDistancesZero)
{
    const cv::Point2f centre(40.0f, 40.0f);
    cv::Mat src(80, 80, CV_32F, cv::Scalar(100.0));
    cv::Mat mask = cv::Mat::zeros(src.size(), CV_32F);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            const double d = distanceOf(x, y, centre);
            if (d >= 10.0 && d <= 30.0)
                mask.at<float>(y, x) = 1.0f;
        }
    }
    // An unweighted pixel inside the band is measured against the weighted mean.
    src.at<float>(40, 60) = 50.0f;
    // The pixel at (60, 40) lies 20 px from the centre. Its weight of 0 keeps it out of the mean,
    // which stays 100, yet it is still normalised: 50 × 125 / 100 = 62.5.
    mask.at<float>(40, 60) = 0.0f;
    const cv::Mat result = radialProfile(src, centre, mask, 125.0f);
    EXPECT_NEAR(result.at<float>(40, 60), 62.5f, 1e-3f);
    for (int y = 0; y < src.rows; ++y) {
        for (int x = 0; x < src.cols; ++x) {
            const double d = distanceOf(x, y, centre);
            // Weight reaches into the bins next to the band, so the distances from 7 to 13 and
            // from 27 to 34 are left unchecked. Beyond them the result must be exactly zero inside
            // and outside.
            if (d < 7.0 || d > 34.0) {
                ASSERT_EQ(result.at<float>(y, x), 0.0f) << "at " << x << ", " << y;
            } else if (d > 13.0 && d < 27.0 && !(x == 60 && y == 40)) {
                ASSERT_NEAR(result.at<float>(y, x), 125.0f, 1e-3f) << "at " << x << ", " << y;
            }
        }
    }
}

// Regression: below one bin the profile had no bins and the first pass wrote
// outside it.
TEST(RadialProfile, PictureSmallerThanOneBinIsOneRing)
{
    struct Case
    {
        cv::Size size;
        cv::Point2f centre;
    };
    // The farthest corners are 0.71, 1.41 and 1.12 px away, so each case has a single bin. Its
    // mean is 80, and 80 × 125 / 80 gives 125 everywhere.
    for (const Case &c : {Case{{1, 1}, {0.5f, 0.5f}}, Case{{1, 1}, {0.0f, 0.0f}}, Case{{2, 1}, {1.0f, 0.5f}}}) {
        SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
        const cv::Mat src(c.size, CV_32F, cv::Scalar(80.0));
        const cv::Mat result = radialProfile(src, c.centre, cv::Mat(), 125.0f);
        ASSERT_EQ(result.size(), c.size);
        EXPECT_EQ(cv::norm(result, cv::Mat(c.size, CV_32F, cv::Scalar(125.0)), cv::NORM_INF), 0.0);
    }
    // A default cv::Mat counts as bytes by type, so the check for an empty picture has to come
    // before the type check that would throw.
    EXPECT_TRUE(radialProfile(cv::Mat(), {0.0f, 0.0f}, cv::Mat(), 125.0f).empty());
}

TEST(RadialProfile, RejectsOtherTypesAndMaskSizes)
{
    EXPECT_THROW(radialProfile(cv::Mat(4, 4, CV_8U), {2.0f, 2.0f}, cv::Mat(), 1.0f), cv::Exception);
    EXPECT_THROW(radialProfile(cv::Mat(4, 4, CV_32F), {2.0f, 2.0f}, cv::Mat(3, 4, CV_32F), 1.0f), cv::Exception);
}

TEST(InterpolateProfile, IsLinearBetweenBinsAndFlatFromTheLastBin)
{
    // With bins 2 apart, distance 5.5 lies three quarters of the way from 40 to 80, which gives
    // 70. From distance 6 on the last value holds, so nothing is read past the array.
    const float profile[] = {10.0f, 20.0f, 40.0f, 80.0f};
    EXPECT_FLOAT_EQ(interpolateProfile(profile, 4, 2.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(interpolateProfile(profile, 4, 2.0f, 3.0f), 30.0f);
    EXPECT_FLOAT_EQ(interpolateProfile(profile, 4, 2.0f, 5.5f), 70.0f);
    EXPECT_FLOAT_EQ(interpolateProfile(profile, 4, 2.0f, 6.0f), 80.0f);
    EXPECT_FLOAT_EQ(interpolateProfile(profile, 4, 2.0f, 7.9f), 80.0f);
}

} // namespace
