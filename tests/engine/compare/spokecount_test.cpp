#include "periodtest.h"
#include "ringmasks.h"
#include "spokecount.h"

#include "synthetichub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kProfileLength = 361; // one value per whole degree, 0..360

std::set<int> allCounts()
{
    std::set<int> counts;
    candidateCounts(counts);
    return counts;
}

// ---------------------------------------------------------------- ring pictures

struct RingWeightCase
{
    std::string name;
    cv::Size size;
    cv::Point2f centre;
    float r1;
    float r2;
    double expectedInner; // radii the weight must use
    double expectedOuter;
};

TEST(RingWeight, IsTheTentBetweenItsTwoCirclesAtEveryPixel)
{
    const std::vector<RingWeightCase> cases = {
        {"default radii on 100 rows", {100, 100}, {50.0f, 50.0f}, -1.0f, -1.0f, 17.5, 47.5},
        {"defaults follow the rows, not the columns", {160, 100}, {80.0f, 50.0f}, -1.0f, -1.0f, 17.5, 47.5},
        {"given radii about an off-centre point", {90, 120}, {30.5f, 70.25f}, 8.0f, 40.0f, 8.0, 40.0},
    };
    for (const RingWeightCase &c : cases) {
        SCOPED_TRACE(c.name);
        const cv::Mat weight = ringWeight(cv::Mat(c.size, CV_8U), c.centre, c.r1, c.r2);
        ASSERT_EQ(weight.type(), CV_32FC1);
        ASSERT_EQ(weight.size(), c.size);
        for (int y = 0; y < weight.rows; ++y) {
            for (int x = 0; x < weight.cols; ++x) {
                const double d = std::hypot(x - static_cast<double>(c.centre.x), y - static_cast<double>(c.centre.y));
                const double expected =
                    (d < c.expectedInner || d > c.expectedOuter) ? 0.0 : std::min(c.expectedOuter - d, d - c.expectedInner);
                ASSERT_NEAR(weight.at<float>(y, x), expected, 1e-4) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(RingWeight, PeaksHalfWayBetweenTheDefaultCircles)
{
    // Half-pixel centre: the pixel at column 83 lies 32.5 from it, half way between 17.5 and 47.5.
    const cv::Mat weight = ringWeight(cv::Mat(100, 100, CV_8U), cv::Point2f(50.5f, 50.0f));
    EXPECT_FLOAT_EQ(weight.at<float>(50, 83), 15.0f);
    double largest = 0.0;
    cv::minMaxLoc(weight, nullptr, &largest);
    EXPECT_FLOAT_EQ(static_cast<float>(largest), 15.0f);
}

// First and last column right of the centre, along the centre row, where the mask is on.
std::pair<int, int> ringExtentAlongRow(const cv::Mat &mask8, cv::Point centre)
{
    int first = -1;
    int last = -1;
    for (int x = centre.x; x < mask8.cols; ++x) {
        if (mask8.at<uchar>(centre.y, x) != 0) {
            if (first < 0)
                first = x - centre.x;
            last = x - centre.x;
        }
    }
    return {first, last};
}

TEST(RingMask, DefaultRingAt344RowsLiesBetweenRadii61And146)
{
    const cv::Mat picture(344, 344, CV_32F);
    const cv::Point2f centre(172.0f, 172.0f);
    const cv::Mat mask8 = ringMask(picture, centre, -1.0f, -1.0f, 0);
    const cv::Mat maskF = ringMask(picture, centre, -1.0f, -1.0f, CV_32F);
    ASSERT_EQ(mask8.type(), CV_8UC1);
    ASSERT_EQ(maskF.type(), CV_32FC1);
    // The hole of radius 61 is filled with 0 including its rim, the disc of 146 with 255.
    EXPECT_EQ(ringExtentAlongRow(mask8, cv::Point(172, 172)), std::make_pair(62, 146));
    for (int y = 0; y < mask8.rows; ++y) {
        for (int x = 0; x < mask8.cols; ++x) {
            const double d = std::hypot(x - 172.0, y - 172.0);
            const uchar v = mask8.at<uchar>(y, x);
            ASSERT_TRUE(v == 0 || v == 255);
            if (d < 60.5 || d > 146.5) {
                ASSERT_EQ(v, 0) << "at distance " << d;
            }
            if (d > 61.5 && d < 145.5) {
                ASSERT_EQ(v, 255) << "at distance " << d;
            }
            ASSERT_EQ(maskF.at<float>(y, x), v == 255 ? 1.0f : 0.0f);
        }
    }
}

TEST(RingMask, CentreIsRoundedToWholePixels)
{
    const cv::Mat picture(100, 100, CV_8U);
    const cv::Mat atHalf = ringMask(picture, cv::Point2f(49.6f, 50.4f), 10.0f, 30.0f, 0);
    const cv::Mat atWhole = ringMask(picture, cv::Point2f(50.0f, 50.0f), 10.0f, 30.0f, 0);
    EXPECT_EQ(cv::countNonZero(atHalf != atWhole), 0);
    EXPECT_TRUE(ringMask(cv::Mat(), cv::Point2f(0.0f, 0.0f), -1.0f, -1.0f, 0).empty());
}

// ---------------------------------------------------------------- period test

// A profile of 361 values, 1 away from valleys, with Gaussian valleys (sigma 4
// degrees, measured round the circle) of the given depths at the given angles.
cv::Mat valleyProfile(const std::vector<std::pair<int, double>> &valleys)
{
    cv::Mat profile(1, kProfileLength, CV_32F);
    for (int a = 0; a < kProfileLength; ++a) {
        double value = 1.0;
        for (const auto &[centre, depth] : valleys) {
            const double d = std::min(std::abs(a - centre) % 360, 360 - std::abs(a - centre) % 360);
            value -= depth * std::exp(-d * d / (2.0 * 4.0 * 4.0));
        }
        profile.at<float>(0, a) = static_cast<float>(value);
    }
    return profile;
}

// Deep valleys (depth 1) every 60 degrees and extra valleys half way between
// them of depth `extraDepth`, except `deepExtra` (an index 0..5, or -1) at 0.98.
cv::Mat sixAndTwelveProfile(double extraDepth, int deepExtra = -1)
{
    std::vector<std::pair<int, double>> valleys;
    for (int k = 0; k < 6; ++k) {
        valleys.emplace_back(60 * k, 1.0);
        valleys.emplace_back(60 * k + 30, k == deepExtra ? 0.98 : extraDepth);
    }
    valleys.emplace_back(360, 1.0); // the wrap repeats the valley at 0
    return valleyProfile(valleys);
}

// Six segments of 60 degrees between valleys of 0, rising and falling by turns,
// so that neighbouring segments are anti-correlated.
cv::Mat alternatingSawProfile()
{
    cv::Mat profile(1, kProfileLength, CV_32F);
    for (int a = 0; a < kProfileLength; ++a) {
        const int x = a % 60;
        const float rise = static_cast<float>(x) / 60.0f;
        profile.at<float>(0, a) = x == 0 ? 0.0f : ((a / 60) % 2 == 0 ? rise : 1.0f - rise + 1.0f / 60.0f);
    }
    return profile;
}

cv::Mat rampProfile()
{
    cv::Mat profile(1, kProfileLength, CV_32F);
    for (int a = 0; a < kProfileLength; ++a)
        profile.at<float>(0, a) = static_cast<float>(a) / 360.0f;
    return profile;
}

struct PeriodCase
{
    std::string name;
    std::function<cv::Mat()> profile;
    std::set<int> candidates;
    int expected;
};

TEST(DetectPeriod, PicksTheCountThatExplainsTheProfile)
{
    const std::vector<PeriodCase> cases = {
        {"shallow extra valleys: 6 replaces 12", [] { return sixAndTwelveProfile(0.5); }, allCounts(), 6},
        {"deep extra valleys: 12 refuses 6", [] { return sixAndTwelveProfile(0.98); }, allCounts(), 12},
        {"one deep extra valley refuses 6", [] { return sixAndTwelveProfile(0.5, 3); }, allCounts(), 12},
        {"5 and 7 both pass", rampProfile, {5, 7}, -2},
        {"a multiple passes only when its extra valleys are deep", rampProfile, {5, 10}, 10},
        {"anti-correlated neighbouring segments", alternatingSawProfile, {6}, -1},
        {"flat profile", [] { return cv::Mat(1, kProfileLength, CV_32F, cv::Scalar(0.0f)); }, allCounts(), -1},
        {"a value that is not a number between valleys",
         [] {
             cv::Mat p = sixAndTwelveProfile(0.5);
             p.at<float>(0, 45) = std::numeric_limits<float>::quiet_NaN();
             return p;
         },
         allCounts(), 6},
    };
    for (const PeriodCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectPeriod(c.profile(), c.candidates, 5), c.expected);
    }
}

TEST(DetectPeriod, TwelveAndSixBothPassTheSegmentTestOnTheirOwn)
{
    // The cases above decide between 12 and 6 by their extra valleys only if
    // both counts pass on their own.
    for (double extraDepth : {0.5, 0.98}) {
        SCOPED_TRACE(extraDepth);
        const cv::Mat profile = sixAndTwelveProfile(extraDepth);
        EXPECT_EQ(detectPeriod(profile, {12}, 5), 12);
        EXPECT_EQ(detectPeriod(profile, {6}, 5), 6);
    }
}

TEST(DetectPeriod, HandsOutTheValleysOfTheReturnedCount)
{
    std::vector<int> valleys;
    ASSERT_EQ(detectPeriod(sixAndTwelveProfile(0.5), allCounts(), 5, &valleys), 6);
    EXPECT_EQ(valleys, (std::vector<int>{0, 60, 120, 180, 240, 300}));
}

TEST(DetectPeriod, RepeatedValleysOfShortProfilesFailWithoutReadingPastTheProfile)
{
    // 20 rising scores cannot hold 20 or 24 windows: their first windows all
    // start at entry 0, so valley positions repeat.
    cv::Mat profile(1, 20, CV_32F);
    for (int i = 0; i < profile.cols; ++i)
        profile.at<float>(0, i) = static_cast<float>(i);
    EXPECT_EQ(detectPeriod(profile, {20, 24}, 5), -1);
}

TEST(FinerValleysShallow, MeasuresExtraValleysAgainstTheRaisedChord)
{
    // Valleys of n at 0 (value 0) and 20 (value 2): the chord rises by 0.1 per
    // entry; the top of the segment is 10, so the tolerance is 0.5.
    cv::Mat profile(1, 21, CV_32F, cv::Scalar(10.0f));
    profile.at<float>(0, 0) = 0.0f;
    profile.at<float>(0, 20) = 2.0f;
    const std::vector<int> coarse{0, 20};
    profile.at<float>(0, 10) = 1.5f; // chord 1.0 + tolerance 0.5: exactly on the raised chord
    EXPECT_TRUE(finerValleysShallow(profile, coarse, {0, 10, 20}));
    profile.at<float>(0, 10) = 1.49f;
    EXPECT_FALSE(finerValleysShallow(profile, coarse, {0, 10, 20}));
    // The first finer valley at or after the segment's start is not tested.
    EXPECT_TRUE(finerValleysShallow(profile, coarse, {10, 20}));
}

TEST(AnyWithin, SkipsValuesThatAreNotNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> values{nan, 3.0f, nan};
    EXPECT_TRUE(anyWithin(values.data(), values.data() + values.size(), 3.0f, 3.0f));
    EXPECT_FALSE(anyWithin(values.data(), values.data() + values.size(), 3.5f, 10.0f));
    EXPECT_FALSE(anyWithin(values.data(), values.data() + 1, -1e30f, 1e30f));
}

// ---------------------------------------------------------------- spoke count

// A centred, evenly lit hub of 400 pixels with camera noise: lighting
// gradients and off-centre hubs add a trend to the rotation profile, on which
// finer counts pass as well.
cv::Mat hubWithSpokes(int spokes, double rotation, uint64_t seed)
{
    SyntheticHubParams p;
    p.spokeCount = spokes;
    p.spokeWidth = std::min(30.0f, static_cast<float>(3.14159265 * p.hubRadius / spokes));
    p.rotationDeg = rotation;
    p = withRandomDisturbances(resizedTo(p, 400), seed);
    p.centreOffset = cv::Point2f(0.0f, 0.0f);
    p.gradient = 0.0f;
    return drawSyntheticHub(p);
}

TEST(EstimateSpokeCount, FindsTheSpokeCountAtRandomRotations)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> rotation(0.0, 360.0);
    for (int spokes : {4, 5, 6, 7, 10, 12, 24}) {
        const double angle = rotation(random);
        SCOPED_TRACE(testing::Message() << spokes << " spokes at " << angle << " degrees");
        EXPECT_EQ(estimateSpokeCount(hubWithSpokes(spokes, angle, static_cast<uint64_t>(spokes))), spokes);
    }
}

TEST(EstimateSpokeCount, NoCountForThreeSpokesOrAnEmptyPicture)
{
    EXPECT_EQ(estimateSpokeCount(hubWithSpokes(3, 41.0, 3)), -1);
    EXPECT_EQ(estimateSpokeCount(cv::Mat::zeros(400, 400, CV_8U)), -1);
}

TEST(FindRotationCentre, FindsTheHubsCentreWithinHalfAPixel)
{
    // A small picture keeps the 81 profiles quick.
    SyntheticHubParams p = resizedTo(SyntheticHubParams(), 64);
    p.centreOffset = cv::Point2f(1.0f, -1.5f);
    const cv::Mat hub = drawSyntheticHub(p);
    const cv::Point2f found = findRotationCentre(hub, cv::Point2f(32.0f, 32.0f));
    const cv::Point2f expected(32.0f + 1.0f, 32.0f - 1.5f);
    EXPECT_LE(std::abs(found.x - expected.x), 0.5f) << found.x;
    EXPECT_LE(std::abs(found.y - expected.y), 0.5f) << found.y;
    // The steps are half pixels from the start point.
    EXPECT_EQ(std::fmod(found.x - 32.0f, 0.5f), 0.0f);
    EXPECT_EQ(std::fmod(found.y - 32.0f, 0.5f), 0.0f);
}

TEST(SampleAllCounts, SamplesEveryCountAndReportsNone)
{
    std::vector<float> values(kProfileLength, 1.0f);
    for (int v : {0, 72, 144, 216, 288})
        values[static_cast<size_t>(v)] = 0.0f;
    const cv::Mat profile(1, kProfileLength, CV_32F, values.data());
    EXPECT_EQ(sampleAllCounts(profile, allCounts(), 5), -1);
    EXPECT_EQ(detectPeriod(profile, allCounts(), 5), 5) << "the profile has a period";
    EXPECT_THROW(sampleAllCounts(profile, {0}, 5), cv::Exception) << "samplePeaks needs a count of 1 or more";
}

TEST(EvenlySpaced, PositionsAWholeStepApart)
{
    EXPECT_EQ(evenlySpaced(0, 360, 4), (std::vector<int>{0, 90, 180, 270}));
    EXPECT_EQ(evenlySpaced(10, 20, 3), (std::vector<int>{10, 13, 16})) << "the step is 10 / 3 in whole numbers";
    EXPECT_EQ(evenlySpaced(5, 5, 2), (std::vector<int>{5, 5}));
    EXPECT_TRUE(evenlySpaced(0, 360, 0).empty());
}

TEST(RotationProfile, Holds361ValuesWhoseEndsDescribeOnePosition)
{
    const cv::Mat hub = hubWithSpokes(5, 10.0, 9);
    std::vector<float> profile{-1.0f}; // the profile is appended
    rotationProfile(hub, profile);
    ASSERT_EQ(profile.size(), 1u + kProfileLength);
    EXPECT_NEAR(profile[1], profile.back(), 1e-4f * profile[1] + 1e-6f);
    // The hub repeats after 72 degrees and not after 36.
    EXPECT_LT(profile[1 + 72], profile[1 + 36]);
}

} // namespace
