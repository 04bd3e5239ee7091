/*
 * Checks how pictures are prepared for a comparison: conversion to grey, reduction to a square
 * whose side follows from the width, and normalisation under a ring mask. The normalisation tests
 * rebuild the expected result from separate steps (blur, mean and deviation under a mask, radial
 * profile) and vary the mask. A second check in those tests shows that a different mask would give
 * a visibly different picture, so the agreement is not accidental.
 */
#include "comparepictures.h"

#include "ringmasks.h"
#include "synthetichub.h"

#include "trelmoutils.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace {

struct GreyCase
{
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits and underscores.
    std::string description;
    int type;
    bool accepted;
};

void PrintTo(const GreyCase &c, std::ostream *os)
{
    *os << c.description;
}

class GreyInput : public testing::TestWithParam<GreyCase>
{
};

// A hub in every channel, each channel a little brighter, so a conversion that
// takes one channel only shows.
cv::Mat hubOfType(int type)
{
    // Channel c is raised by 3 x c. A grey value of 100 becomes 100, 103 and 106 in BGR, which
    // converts to about 104, while taking the first channel alone would give 100.
    SyntheticHubParams p;
    p.size = 240;
    const cv::Mat grey = drawSyntheticHub(resizedTo(p, 240));
    std::vector<cv::Mat> channels;
    for (int c = 0; c < CV_MAT_CN(type); ++c)
        channels.push_back(grey + 3 * c);
    cv::Mat merged;
    cv::merge(channels, merged);
    // Changes the depth without scaling, so the 16-bit and float pictures hold ordinary 8-bit grey
    // values and can be refused only for their type.
    merged.convertTo(merged, CV_MAT_DEPTH(type));
    return merged;
}

TEST_P(GreyInput, OnlyEightBitGreyAndColourPicturesAreTaken)
{
    const GreyCase &c = GetParam();
    const cv::Mat picture = hubOfType(c.type);
    cv::Mat grey;
    ASSERT_EQ(ComparePictures::greyPicture(picture, grey), c.accepted);
    if (!c.accepted) {
        // A refusal must leave the output empty, so that a caller cannot go on with a
        // half-converted picture.
        EXPECT_TRUE(grey.empty());
        return;
    }
    EXPECT_EQ(grey.type(), CV_8UC1);
    // Shares the pixels at first. For colour input cvtColor allocates a new matrix because the
    // type differs, so the input stays as it was.
    cv::Mat expected = picture;
    if (picture.channels() == 3)
        cv::cvtColor(picture, expected, cv::COLOR_BGR2GRAY);
    else if (picture.channels() == 4)
        cv::cvtColor(picture, expected, cv::COLOR_BGRA2GRAY);
    EXPECT_EQ(cv::norm(grey, expected, cv::NORM_INF), 0.0);
}

INSTANTIATE_TEST_SUITE_P(ComparePictures, GreyInput,
                         testing::ValuesIn(std::vector<GreyCase>{
                             {"grey_8_bit", CV_8UC1, true},
                             {"bgr_8_bit", CV_8UC3, true},
                             {"bgra_8_bit", CV_8UC4, true},
                             {"two_channels", CV_8UC2, false},
                             {"grey_16_bit", CV_16UC1, false},
                             {"grey_float", CV_32FC1, false},
                             {"bgr_16_bit", CV_16UC3, false},
                         }),
                         [](const testing::TestParamInfo<GreyCase> &info) { return info.param.description; });

TEST(ComparePictures, GreyPicturesAreSharedNotCopied)
{
    const cv::Mat picture = hubOfType(CV_8UC1);
    cv::Mat grey;
    ASSERT_TRUE(ComparePictures::greyPicture(picture, grey));
    // An 8-bit grey input is passed on without a copy, so writing into the result would also
    // change the caller's picture.
    EXPECT_EQ(grey.data, picture.data);
    // An empty picture is refused even when the output still holds an earlier one.
    EXPECT_FALSE(ComparePictures::greyPicture(cv::Mat(), grey));
}

TEST(ComparePictures, SquareSideIsAWholeMultipleOfFourOfAboutAThirdOfTheWidth)
{
    // The side is 4 x trunc(width / 11.538). For 1000 that is 4 x 86 = 344, and 220 and 222 both
    // give 4 x 19 = 76. Width 12 is the smallest here that gives a square; 11 gives 0.
    const std::vector<std::pair<int, int>> cases = {{1000, 344}, {440, 152}, {220, 76}, {222, 76},
                                                    {1040, 360}, {12, 4},    {11, 0},   {0, 0}};
    for (const auto &[width, side] : cases) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        EXPECT_EQ(ComparePictures::squareSide(width), side);
    }
}

TEST(ComparePictures, SamplesTakeTheFirstPicturesSideAndNotSquarePicturesAreStretched)
{
    // The first picture is 440 wide and sets the side to 152. The second is 200 wide and would
    // give 68 by itself, but takes 152 too and loses its proportions.
    const std::vector<cv::Mat> pictures = {cv::Mat(300, 440, CV_8U, cv::Scalar(9)), cv::Mat(500, 200, CV_8U)};
    const std::vector<cv::Mat> resized = ComparePictures::resizeSamples(pictures);
    ASSERT_EQ(resized.size(), 2u);
    EXPECT_EQ(resized[0].size(), cv::Size(152, 152));
    EXPECT_EQ(resized[1].size(), cv::Size(152, 152));
    // The first picture is 8 wide, which gives side 0, so the whole list comes back empty although
    // the second picture could be resized.
    EXPECT_TRUE(ComparePictures::resizeSamples({cv::Mat(20, 8, CV_8U), pictures[0]}).empty());
    EXPECT_TRUE(ComparePictures::resizeSample(cv::Mat(20, 8, CV_8U)).empty());
}

TEST(ComparePictures, PicturesWithoutSpreadUnderTheRingAreRefusedByBothNormalisations)
{
    const cv::Mat shape(152, 152, CV_8U);
    const cv::Mat ring = ringMask(shape, cv::Point2f(76.0f, 76.0f), -1.0f, -1.0f, CV_8U);
    const cv::Mat weights = ringMask(shape, cv::Point2f(76.0f, 76.0f), -1.0f, -1.0f, CV_32F);
    // Flat on the ring and a few pixels beyond (the blur reaches that far),
    // structured elsewhere: the statistics see only the flat part.
    cv::Mat flatRing(152, 152, CV_8U, cv::Scalar(0));
    cv::randu(flatRing, 0, 255);
    cv::Mat widerRing;
    // The 7 x 7 element widens the ring by three pixels on each side, more than the one pixel a 3
    // x 3 blur reaches.
    cv::dilate(ring, widerRing, cv::Mat::ones(7, 7, CV_8U));
    flatRing.setTo(cv::Scalar(90), widerRing);
    for (const cv::Mat &picture : {cv::Mat(shape.size(), CV_8U, cv::Scalar(0)),
                                   cv::Mat(shape.size(), CV_8U, cv::Scalar(128))}) {
        // The normalisations write their result into the picture they are given, so each works on
        // its own copy.
        cv::Mat a = picture.clone();
        cv::Mat b = picture.clone();
        EXPECT_FALSE(ComparePictures::normalizeImage(a, ring, 127, 50, 256));
        EXPECT_FALSE(ComparePictures::normalizeWeighted(b, ring, weights, 127, 50, 256));
    }
    cv::Mat b = flatRing.clone();
    EXPECT_FALSE(ComparePictures::normalizeWeighted(b, ring, weights, 127, 50, 256));
    // Above the grey limit nothing counts.
    cv::Mat hub = drawSyntheticHub(resizedTo(SyntheticHubParams(), 152));
    cv::Mat limited = hub.clone();
    // No grey value lies below a limit of 0, so the statistics have no pixels. The next line shows
    // that the same hub passes with 256, which excludes no 8-bit value.
    EXPECT_FALSE(ComparePictures::normalizeImage(limited, ring, 127, 50, 0));
    EXPECT_TRUE(ComparePictures::normalizeImage(hub, ring, 127, 50, 256));
    EXPECT_EQ(hub.type(), CV_32FC1);
}


// ---------------------------------------------------------------- what each mask changes

constexpr int kRingSide = 64;

// Grey texture: a different value at nearly every pixel, so that each pixel a
// statistics mask takes in or leaves out moves the mean and the deviation.
cv::Mat texture()
{
    // The fixed seed makes every call return the same picture, so the tests can call this again
    // for the input, the expectation and the mask's size.
    cv::Mat picture(kRingSide, kRingSide, CV_8U);
    cv::RNG rng(5);
    rng.fill(picture, cv::RNG::UNIFORM, 20, 230);
    return picture;
}

cv::Mat blurredFloat(const cv::Mat &picture)
{
    // Converted before blurring, so the smoothed values are not rounded to whole grey levels. With
    // sigma 5 on three pixels the blur is close to a plain average: about 0.331, 0.338, 0.331 in
    // each direction.
    cv::Mat f;
    picture.convertTo(f, CV_32F);
    cv::GaussianBlur(f, f, cv::Size(3, 3), 5.0, 5.0);
    return f;
}

// The normalisation's last two steps on the blurred picture: mean 127 and
// deviation 50 under `statsMask`, then per radius to 125 with `profileWeights`.
cv::Mat normalisedUnder(const cv::Mat &blurred, const cv::Mat &statsMask, const cv::Mat &profileWeights)
{
    // The order matters: the profile step works on the values that the mean and deviation step has
    // already shifted and scaled.
    cv::Mat p;
    TrelmoUtils::normalizeMeanStd(blurred, p, 127.0, 50.0, statsMask);
    return TrelmoUtils::radialProfile(p, TrelmoUtils::imageCenter(p), profileWeights, 125.0f);
}

double largestGap(const cv::Mat &a, const cv::Mat &b)
{
    // The largest absolute difference at one pixel, so a local deviation cannot be averaged away.
    return cv::norm(a, b, cv::NORM_INF);
}

TEST(ComparePictures, TheRingNormalisationCountsTheRingDilatedByOnePixel)
{
    const cv::Mat ring = ringMask(texture(), cv::Point2f(32.0f, 32.0f), -1.0f, -1.0f, CV_8U);
    cv::Mat dilated;
    // A 3 x 3 element adds one pixel in every direction, diagonals included.
    cv::dilate(ring, dilated, cv::Mat::ones(3, 3, CV_8U));
    const cv::Mat blurred = blurredFloat(texture());
    const auto expectedUnder = [&blurred](const cv::Mat &mask) {
        cv::Mat weights;
        // Mask values of 255 become weights of 1.0, so the profile counts the same pixels as the
        // statistics, all equally.
        mask.convertTo(weights, CV_32F, 1.0 / 255.0);
        return normalisedUnder(blurred, mask, weights);
    };
    cv::Mat picture = texture();
    ASSERT_TRUE(ComparePictures::normalizeImage(picture, ring, 127, 50, 256));
    EXPECT_LT(largestGap(picture, expectedUnder(dilated)), 1e-3);
    // Without this gap the check above would pass for the undilated ring as well.
    ASSERT_GT(largestGap(expectedUnder(dilated), expectedUnder(ring)), 0.1) << "the texture shows the dilation";

    // The grey limit takes pixels out of the statistics too.
    cv::Mat limited = texture();
    ASSERT_TRUE(ComparePictures::normalizeImage(limited, ring, 127, 50, 150));
    // The limit is applied to the blurred values, not the raw ones, and strictly: a pixel at
    // exactly 150 is left out.
    EXPECT_LT(largestGap(limited, expectedUnder(dilated & (blurred < 150))), 1e-3);
}

TEST(ComparePictures, TheWeightedNormalisationCountsOnlyPixelsWithWeight)
{
    const cv::Mat ring = ringMask(texture(), cv::Point2f(32.0f, 32.0f), -1.0f, -1.0f, CV_8U);
    // Weights on the ring but none in its left half, and 0.5 .. 2 elsewhere.
    cv::Mat weights(kRingSide, kRingSide, CV_32F);
    cv::RNG(6).fill(weights, cv::RNG::UNIFORM, 0.5, 2.0);
    // Columns 0 to 31 lose their weight, so about half of the ring must drop out of the
    // statistics.
    weights.colRange(0, kRingSide / 2).setTo(0.0f);
    const cv::Mat blurred = blurredFloat(texture());
    // The profile weighs the valid pixels by the weights times 255.
    const cv::Mat profileWeights = weights * 255.0;
    cv::Mat picture = texture();
    ASSERT_TRUE(ComparePictures::normalizeWeighted(picture, ring, weights, 127, 50, 256));
    // Unlike in the ring normalisation, the ring is not dilated here; it is only cut down to the
    // pixels with a weight above 0.
    const cv::Mat weighted = ring & (weights > 0);
    EXPECT_LT(largestGap(picture, normalisedUnder(blurred, weighted, profileWeights)), 1e-3);
    // Both sides use the same profile weights, so the difference comes from the statistics mask
    // alone.
    ASSERT_GT(largestGap(normalisedUnder(blurred, weighted, profileWeights),
                         normalisedUnder(blurred, ring, profileWeights)), 0.1)
        << "the texture shows the pixels without weight";
}

} // namespace
