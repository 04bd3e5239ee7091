/*
 * Checks samplePeaks, which takes n evenly spaced positions along a one-row profile and moves each
 * to the smallest value within a window around it. It returns the positions found and their
 * values, with the first value repeated at the end. Planted valleys fix the spacing, a brute-force
 * search over random profiles fixes ties and window limits, and bad arguments must throw.
 */
#include "peaksampling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(SamplePeaks, SearchesAroundEvenlySpacedPositionsOverZeroToCMinusOne)
{
    // A profile length and the positions the windows are centred on. For 360 values the step is
    // 359 / 4 = 89.75, which gives 89, 179 and 269; for 361 it is exactly 90.
    struct Case
    {
        int length;
        std::vector<int> bases; // floor(i × (C - 1) / n) for n = 4
    };
    // Valleys 3 entries after each base, inside the ±5 window.
    for (const Case &c : {Case{360, {0, 89, 179, 269}}, Case{361, {0, 90, 180, 270}}}) {
        SCOPED_TRACE(c.length);
        // The background of 10 lies above the valleys, which get 1 to 4, so each value found also
        // tells which sample it belongs to.
        cv::Mat profile(1, c.length, CV_32F, cv::Scalar(10.0));
        for (size_t i = 0; i < c.bases.size(); ++i)
            profile.at<float>(c.bases[i] + 3) = static_cast<float>(i + 1);
        cv::Mat peaks;
        std::vector<int> positions;
        samplePeaks(profile, peaks, positions, 4, 5);
        ASSERT_EQ(positions.size(), 4u);
        ASSERT_EQ(peaks.size(), cv::Size(5, 1));
        for (size_t i = 0; i < c.bases.size(); ++i) {
            EXPECT_EQ(positions[i], c.bases[i] + 3);
            EXPECT_EQ(peaks.at<float>(static_cast<int>(i)), static_cast<float>(i + 1));
        }
        // Four samples give five values: the extra one repeats the first and closes the circle.
        EXPECT_EQ(peaks.at<float>(4), peaks.at<float>(0));
    }
}

TEST(SamplePeaks, TakesTheFirstSmallestValueOfTheWindowCutAtTheEnds)
{
    cv::RNG rng(8);
    for (const int length : {360, 361}) {
        for (const int n : {4, 5, 6, 9, 12, 24}) {
            SCOPED_TRACE(std::to_string(length) + " values, " + std::to_string(n) + " samples");
            // Few distinct values, so ties are common.
            cv::Mat profile(1, length, CV_32F);
            for (int i = 0; i < length; ++i)
                profile.at<float>(i) = static_cast<float>(rng.uniform(0, 6));
            const int w = 5;
            cv::Mat peaks;
            std::vector<int> positions;
            samplePeaks(profile, peaks, positions, n, w);
            ASSERT_EQ(positions.size(), static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                // Multiplying before dividing keeps the fraction until the end. With 360 values
                // and n = 24, sample 23 starts at 8257 / 24 = 344; a step rounded first, 359 / 24
                // = 14, would put it at 322.
                const int base = i * (length - 1) / n;
                // Sample 0 starts at position 0, so its window is cut to 0 .. 5 and does not wrap
                // round to the end of the profile.
                const int lo = std::max(0, base - w);
                const int hi = std::min(length - 1, base + w);
                int expected = lo;
                for (int j = lo; j <= hi; ++j) {
                    // The strict comparison keeps the first of several equal minima, which are
                    // frequent with only six distinct values.
                    if (profile.at<float>(j) < profile.at<float>(expected))
                        expected = j;
                }
                EXPECT_EQ(positions[static_cast<size_t>(i)], expected) << "sample " << i;
                EXPECT_EQ(peaks.at<float>(i), profile.at<float>(expected));
            }
            EXPECT_EQ(peaks.at<float>(n), peaks.at<float>(0));
        }
    }
}

TEST(SamplePeaks, RejectsCountsWindowsAndShapesItCannotSample)
{
    const cv::Mat profile(1, 360, CV_32F, cv::Scalar(1.0));
    cv::Mat peaks;
    std::vector<int> positions;
    EXPECT_THROW(samplePeaks(profile, peaks, positions, 0, 5), cv::Exception);
    EXPECT_THROW(samplePeaks(profile, peaks, positions, 4, -1), cv::Exception);
    // Two rows of 180 hold as many values as the valid profile, so it is the shape that is
    // refused.
    EXPECT_THROW(samplePeaks(cv::Mat(2, 180, CV_32F, cv::Scalar(1.0)), peaks, positions, 4, 5), cv::Exception);
    EXPECT_THROW(samplePeaks(cv::Mat(), peaks, positions, 4, 5), cv::Exception);
}

} // namespace
