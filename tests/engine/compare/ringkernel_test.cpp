#include "anglesearchresult.h"
#include "exhaustivesearches.h"
#include "imagecomparemodel.h"
#include "ringkernel.h"
#include "ringlanes.h"
#include "ringmasks.h"
#include "ringsearchdata.h"

#include "lanepathtest.h"
#include "searchmodels.h"

#include "trelmoutils.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::vector<double> kAngles = {0.0, 0.5, 1.0, 45.0, 359.0, -7.0, 370.0};

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The comparison model's ring of a picture size.
cv::Mat standardRing(cv::Size size)
{
    const cv::Mat picture(size, CV_32F);
    return ringMask(picture, TrelmoUtils::imageCenter(picture), -1.0f, -1.0f, CV_32F);
}

// A ring wider than the picture: it covers the corners' neighbourhoods and the last pixels.
cv::Mat ringTouchingTheBorder(cv::Size size)
{
    const cv::Mat picture(size, CV_32F);
    return ringMask(picture, TrelmoUtils::imageCenter(picture), size.height * 0.1f, size.height * 0.75f, CV_32F);
}

struct KernelCase
{
    std::string name;
    cv::Size size;
    cv::Mat (*ring)(cv::Size);
};

void PrintTo(const KernelCase &c, std::ostream *os)
{
    *os << c.name;
}

class RingKernel : public testing::TestWithParam<KernelCase>
{
};

const std::vector<KernelCase> kKernelCases{
    {"side 344, the full-size outer ring", {344, 344}, standardRing},
    {"side 172", {172, 172}, standardRing},
    {"side 86, groups of four that cross rows", {86, 86}, standardRing},
    {"side 76, the hub centre", {76, 76}, standardRing},
    {"a ring touching the border", {86, 86}, ringTouchingTheBorder},
    {"a pixel count that leaves a tail of three", {87, 85}, ringTouchingTheBorder},
};

// The ring pixels of `picture` turned by the kernel that differ in a bit from cv::warpAffine's.
int pixelsTurnedOtherwise(const cv::Mat &picture, const RingLayout &layout, cv::Point2f centre, double angle)
{
    cv::Mat turnedSlots = cv::Mat::zeros(1, layout.slotCount(), CV_32F);
    RingTurn(picture.size(), centre, angle).turnOnto(picture, layout, turnedSlots.ptr<float>());
    cv::Mat warped;
    cv::warpAffine(picture, warped, cv::getRotationMatrix2D(centre, angle, 1.0), picture.size(), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    int differing = 0;
    for (const RingLayout::Span &span : layout.spans()) {
        for (int x = span.x0; x < span.x1; ++x)
            differing += !sameBits(turnedSlots.at<float>(span.slot + x - span.x0), warped.at<float>(span.y, x));
    }
    return differing;
}

// Every score of the kernel against the plain search's score of the same
// angle, bit for bit, and every turned ring pixel against cv::warpAffine's.
TEST_P(RingKernel, ScoresEveryAngleBitForBitAsThePlainSearch)
{
    const KernelCase c = GetParam();
    const cv::Mat ring = c.ring(c.size);
    const auto layout = RingLayout::fromMask(ring);
    ASSERT_TRUE(layout);
    // A picture with negative values as well, as normalised pictures have them.
    const cv::Mat picture = smoothRandom(c.size, 2) - 60.0f;
    const cv::Mat base = smoothRandom(c.size, 1);
    ImageCompareModel model;
    makeSearchModel(model, base);
    model.setMaskWeight(ring);
    const cv::Mat ringBase = layout->ringOrdered(base);
    const cv::Mat ringOtherBase = layout->ringOrdered(smoothRandom(c.size, 5));
    const cv::Point2f centre(static_cast<float>(cvRound(c.size.width / 2.0)),
                             static_cast<float>(cvRound(c.size.height / 2.0)));
    cv::Mat turnedSlots = cv::Mat::zeros(1, layout->slotCount(), CV_32F);
    for (double angle : kAngles) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        AngleSearchResult plain;
        model.searchAllAngles(picture, plain, 1.0f, static_cast<float>(angle), static_cast<float>(angle + 1.0),
                              ComparePart::Outer);
        ASSERT_EQ(plain.scores.size(), 1u);
        ASSERT_EQ(plain.angleAt(0), angle);

        RingTurn(c.size, centre, angle).turnOnto(picture, *layout, turnedSlots.ptr<float>());
        const float score = ringScore(turnedSlots.ptr<float>(), ringBase.ptr<float>(), *layout);
        EXPECT_TRUE(sameBits(score, plain.scores.front())) << score << " against " << plain.scores.front();
        // Several bases in one pass (two at a time, then the odd one) score as one at a time.
        const float *bases[] = {ringBase.ptr<float>(), ringOtherBase.ptr<float>(), ringBase.ptr<float>()};
        float together[3];
        ringScores(turnedSlots.ptr<float>(), bases, together, 3, *layout);
        EXPECT_TRUE(sameBits(together[0], score) && sameBits(together[2], score));
        EXPECT_TRUE(sameBits(together[1], ringScore(turnedSlots.ptr<float>(), bases[1], *layout)));

        // Guards against another OpenCV whose warp rounds differently.
        EXPECT_EQ(pixelsTurnedOtherwise(picture, *layout, centre, angle), 0)
            << "ring pixels turned otherwise than cv::warpAffine turns them";
    }
}

INSTANTIATE_TEST_SUITE_P(RingKernel, RingKernel, testing::ValuesIn(kKernelCases));

// The turn on each path, eight pixels at a time with AVX2 and one by one otherwise: every ring
// pixel of every case as cv::warpAffine turns it, at the border and off the picture too.
class RingTurnPaths : public LanePathTest
{
};

TEST_P(RingTurnPaths, TurnEveryRingPixelAsWarpAffineTurnsIt)
{
    for (const KernelCase &c : kKernelCases) {
        SCOPED_TRACE(c.name);
        const auto layout = RingLayout::fromMask(c.ring(c.size));
        ASSERT_TRUE(layout);
        const cv::Mat picture = smoothRandom(c.size, 2) - 60.0f;
        const cv::Point2f centre(static_cast<float>(cvRound(c.size.width / 2.0)),
                                 static_cast<float>(cvRound(c.size.height / 2.0)));
        for (double angle : kAngles)
            EXPECT_EQ(pixelsTurnedOtherwise(picture, *layout, centre, angle), 0) << "angle " << angle;
    }
}

HX_INSTANTIATE_LANE_PATHS(RingTurnPaths);

// The pixels of a ring's spans, and of the whole picture (its border rows and columns read
// neighbours off the picture).
std::vector<std::vector<PixelRun>> runsToTurn(const KernelCase &c)
{
    const auto layout = RingLayout::fromMask(c.ring(c.size));
    std::vector<PixelRun> ring;
    for (const RingLayout::Span &span : layout->spans())
        ring.push_back(PixelRun{span.y, span.x0, span.x1});
    std::vector<PixelRun> whole;
    for (int y = 0; y < c.size.height; ++y)
        whole.push_back(PixelRun{y, 0, c.size.width});
    return {ring, whole};
}

// The finish's bicubic turn of 8-bit pictures at every pixel of its runs
// against cv::warpAffine's, bit for bit, over whole and fractional angles
// (every pair of the fixed-point fractions turns up), and the pixels off the
// runs left alone.
TEST(RingKernel, TurnsEightBitPicturesBicubicallyBitForBitAsWarpAffine)
{
    constexpr uchar kUntouched = 77;
    cv::RNG rng(5);
    for (const KernelCase &c : kKernelCases) {
        SCOPED_TRACE(c.name);
        cv::Mat picture(c.size, CV_8U);
        rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
        const cv::Point2f centre = TrelmoUtils::imageCenter(picture);
        for (const std::vector<PixelRun> &runs : runsToTurn(c)) {
            cv::Mat onRuns(c.size, CV_8U, cv::Scalar(0));
            for (const PixelRun &run : runs)
                onRuns.row(run.y).colRange(run.x0, run.x1).setTo(255);
            std::vector<double> angles = kAngles;
            for (int k = 0; k < 40; ++k)
                angles.push_back(rng.uniform(-400.0, 400.0));
            int differing = 0;
            int touched = 0;
            for (double angle : angles) {
                cv::Mat warped;
                cv::warpAffine(picture, warped, cv::getRotationMatrix2D(centre, angle, 1.0), c.size, cv::INTER_CUBIC,
                               cv::BORDER_CONSTANT, cv::Scalar(0));
                cv::Mat turned(c.size, CV_8U, cv::Scalar(kUntouched));
                RingTurn(c.size, centre, angle).turnCubicOnto(picture, runs, turned);
                differing += cv::countNonZero((warped != turned) & onRuns);
                touched += cv::countNonZero((turned != kUntouched) & ~onRuns);
            }
            EXPECT_EQ(differing, 0) << "pixels turned otherwise than cv::warpAffine turns them";
            EXPECT_EQ(touched, 0) << "pixels off the runs written";
        }
    }
}

// Many exhaustive searches at once, their angles turned and scored several side by side, on each
// path: every score of every search bit for bit the plain search's, for the outer and the hub
// centre's ring; a picture of another size is left unsearched.
class ExhaustiveSearchPaths : public LanePathTest
{
};

TEST_P(ExhaustiveSearchPaths, ScoreEveryAngleAsThePlainSearch)
{
    const cv::Size outerSize(136, 136);
    const cv::Size innerSize(76, 76);
    ImageCompareModel model;
    makeSearchModel(model, smoothRandom(outerSize, 1));
    RingBase outer;
    ASSERT_TRUE(RingBase::of(model.getMaskWeight(), model.getBaseImage(), outer));
    const cv::Mat innerBase = smoothRandom(innerSize, 7);
    RingBase inner;
    ASSERT_TRUE(RingBase::of(ringMask(innerBase, TrelmoUtils::imageCenter(innerBase), -1.0f, -1.0f, CV_32F),
                             innerBase, inner));
    std::vector<ExhaustiveSearch> searches;
    for (uint64_t seed : {2, 3, 4})
        searches.push_back(ExhaustiveSearch{smoothRandom(outerSize, seed) - 60.0f, &outer, ComparePart::Outer, {}});
    searches.push_back(ExhaustiveSearch{smoothRandom(innerSize, 5), &inner, ComparePart::Inner, {}});
    searches.push_back(ExhaustiveSearch{smoothRandom(innerSize, 6), &outer, ComparePart::Outer, {}});
    std::vector<int> reported(searches.size(), 0);
    searchExhaustively(searches, [&](size_t i) { ++reported[i]; });

    for (size_t i = 0; i + 2 < searches.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "search " << i);
        AngleSearchResult plain;
        model.searchAllAngles(searches[i].picture, plain, 1.0f, 0.0f, 360.0f, ComparePart::Outer);
        ASSERT_EQ(searches[i].record.scores.size(), 360u);
        EXPECT_EQ(std::memcmp(searches[i].record.scores.data(), plain.scores.data(), 360 * sizeof(float)), 0);
        EXPECT_EQ(reported[i], 1);
    }
    const ExhaustiveSearch &hub = searches[searches.size() - 2];
    ASSERT_EQ(hub.record.scores.size(), 360u);
    for (int k = 0; k < 360; k += 37) {
        cv::Mat turned;
        cv::warpAffine(hub.picture, turned, cv::getRotationMatrix2D(cv::Point2f(38.0f, 38.0f), k, 1.0), innerSize,
                       cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::Mat difference = turned - innerBase;
        difference = difference.mul(ringMask(innerBase, TrelmoUtils::imageCenter(innerBase), -1.0f, -1.0f, CV_32F));
        EXPECT_TRUE(sameBits(hub.record.scores[static_cast<size_t>(k)],
                             static_cast<float>(cv::norm(difference, cv::NORM_L2))))
            << "angle " << k;
    }
    EXPECT_TRUE(searches.back().record.scores.empty()) << "a picture that does not fit its ring";
    EXPECT_EQ(reported.back(), 0);
}

HX_INSTANTIATE_LANE_PATHS(ExhaustiveSearchPaths);

TEST(RingKernel, StandsInOnlyForAMaskOfZerosAndOnes)
{
    EXPECT_FALSE(RingLayout::fromMask(cv::Mat()));
    EXPECT_FALSE(RingLayout::fromMask(cv::Mat::zeros(20, 20, CV_32F))) << "a mask without a ring pixel";
    EXPECT_FALSE(RingLayout::fromMask(cv::Mat::ones(20, 20, CV_8U)));
    cv::Mat weighted = standardRing({40, 40});
    weighted.at<float>(20, 5) = 0.5f;
    EXPECT_FALSE(RingLayout::fromMask(weighted)) << "a weight other than 0 or 1";
    EXPECT_TRUE(RingLayout::fromMask(standardRing({40, 40})));
}

TEST(RingKernel, AnEarlyStopReturnsAPartialScoreAboveItsBoundAndNeverAboveTheFullScore)
{
    const cv::Size size(172, 172);
    const auto layout = RingLayout::fromMask(standardRing(size));
    ASSERT_TRUE(layout);
    const cv::Mat picture = layout->ringOrdered(smoothRandom(size, 3));
    const cv::Mat base = layout->ringOrdered(smoothRandom(size, 4));
    const float full = ringScore(picture.ptr<float>(), base.ptr<float>(), *layout);
    EXPECT_TRUE(sameBits(ringScoreUnlessAbove(picture.ptr<float>(), base.ptr<float>(), *layout, full), full));
    const float bound = full * 0.25f;
    const float partial = ringScoreUnlessAbove(picture.ptr<float>(), base.ptr<float>(), *layout, bound);
    EXPECT_GT(partial, bound);
    EXPECT_LT(partial, full) << "stopped before the end";
}

// Values of widely spread magnitudes (2^-12 to 2^12 times a uniform value):
// the squares of one group then need more bits than a double holds, so a sum
// taken in another order rounds otherwise.
cv::Mat spreadRandom(cv::Size size, uint64_t seed)
{
    cv::RNG rng(seed);
    cv::Mat picture(size, CV_32F);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            picture.at<float>(y, x) = rng.uniform(-1.0f, 1.0f) * std::ldexp(1.0f, rng.uniform(-12, 13));
    }
    return picture;
}

// Bases side by side in the lanes, on each path: every score bit for bit the
// one-at-a-time score, for counts that fill one block, two, and leave lanes
// empty; with bounds, a stopped score lies above its bound and not above the
// full score, and a score that stays at or below its bound is the full one.
class RingLanesScores : public LanePathTest
{
};

TEST_P(RingLanesScores, EachLaneScoresItsBaseAsTheScalarSumDoes)
{
    for (const cv::Size size : {cv::Size(172, 172), cv::Size(87, 85)}) {
        SCOPED_TRACE(testing::Message() << "side " << size);
        const auto layout = RingLayout::fromMask(size.width == size.height ? standardRing(size)
                                                                           : ringTouchingTheBorder(size));
        ASSERT_TRUE(layout);
        const cv::Mat ring = size.width == size.height ? standardRing(size) : ringTouchingTheBorder(size);
        const cv::Mat picture = spreadRandom(size, 3);
        const cv::Mat turned = layout->ringOrdered(picture);
        std::vector<cv::Mat> ringBases;
        std::vector<const float *> bases;
        std::vector<float> full;
        // cv::norm's own sums of the full-size masked differences: a different order shows in them.
        std::vector<double> normSums;
        for (int k = 0; k < 11; ++k) {
            const cv::Mat base = spreadRandom(size, 10 + k);
            ringBases.push_back(layout->ringOrdered(base));
            bases.push_back(ringBases.back().ptr<float>());
            full.push_back(ringScore(turned.ptr<float>(), bases.back(), *layout));
            cv::Mat difference = picture - base;
            difference = difference.mul(ring);
            normSums.push_back(cv::norm(difference, cv::NORM_L2SQR));
        }
        for (int count : {1, 3, 4, 5, 8, 11}) {
            SCOPED_TRACE(testing::Message() << count << " bases");
            std::vector<double> sums(static_cast<size_t>(count), -1.0);
            RingLanes::squaredSums(turned.ptr<float>(), bases.data(), sums.data(), count, *layout);
            for (int k = 0; k < count; ++k)
                EXPECT_EQ(std::memcmp(&sums[static_cast<size_t>(k)], &normSums[static_cast<size_t>(k)], sizeof(double)), 0)
                    << "base " << k << ": " << sums[static_cast<size_t>(k)] << " against cv::norm's "
                    << normSums[static_cast<size_t>(k)];
            std::vector<float> scores(static_cast<size_t>(count), -1.0f);
            RingLanes::scores(turned.ptr<float>(), bases.data(), scores.data(), count, *layout);
            for (int k = 0; k < count; ++k)
                EXPECT_TRUE(sameBits(scores[static_cast<size_t>(k)], full[static_cast<size_t>(k)])) << "base " << k;

            // Bounds that stop some lanes early and let others run to the end.
            std::vector<float> bounds;
            for (int k = 0; k < count; ++k)
                bounds.push_back(k % 3 == 0 ? full[static_cast<size_t>(k)] : full[static_cast<size_t>(k)] * 0.2f);
            RingLanes::scoresUnlessAbove(turned.ptr<float>(), bases.data(), bounds.data(), scores.data(), count,
                                         *layout);
            for (int k = 0; k < count; ++k) {
                const float score = scores[static_cast<size_t>(k)];
                const float bound = bounds[static_cast<size_t>(k)];
                if (score <= bound) {
                    EXPECT_TRUE(sameBits(score, full[static_cast<size_t>(k)])) << "base " << k;
                } else {
                    EXPECT_LE(score, full[static_cast<size_t>(k)]) << "base " << k;
                }
                if (k % 3 == 0) {
                    EXPECT_TRUE(sameBits(score, full[static_cast<size_t>(k)])) << "a bound at the score never stops";
                }
            }
        }
    }
}

HX_INSTANTIATE_LANE_PATHS(RingLanesScores);

} // namespace
