#include "anglesearchresult.h"
#include "imagecomparemodel.h"
#include "ringkernel.h"
#include "ringmasks.h"

#include "searchmodels.h"

#include "trelmoutils.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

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
        cv::Mat warped;
        cv::warpAffine(picture, warped, cv::getRotationMatrix2D(centre, angle, 1.0), c.size, cv::INTER_LINEAR,
                       cv::BORDER_CONSTANT, cv::Scalar(0));
        int differing = 0;
        for (const RingLayout::Span &span : layout->spans()) {
            for (int x = span.x0; x < span.x1; ++x)
                differing += !sameBits(turnedSlots.at<float>(span.slot + x - span.x0), warped.at<float>(span.y, x));
        }
        EXPECT_EQ(differing, 0) << "ring pixels turned otherwise than cv::warpAffine turns them";
    }
}

INSTANTIATE_TEST_SUITE_P(
    RingKernel, RingKernel,
    testing::ValuesIn(std::vector<KernelCase>{
        {"side 344, the full-size outer ring", {344, 344}, standardRing},
        {"side 172", {172, 172}, standardRing},
        {"side 86, groups of four that cross rows", {86, 86}, standardRing},
        {"side 76, the hub centre", {76, 76}, standardRing},
        {"a ring touching the border", {86, 86}, ringTouchingTheBorder},
        {"a pixel count that leaves a tail of three", {87, 85}, ringTouchingTheBorder},
    }));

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

} // namespace
