/*
 * Checks how histograms are counted under a mask and how their tails are cut, first on the
 * histograms and then on the masks derived from them. The clipHist functions walk from an end of
 * the histogram, clearing occupied bins until the share of masked pixels left is no more than
 * keep. Tables of small pictures pin down where each walk starts, stops and ends. clipDarkTail and
 * clipBrightTail are then checked by the pixels they mark, the latter through properties that must
 * hold for random pictures.
 */
#include "histogramtail.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TrelmoUtils;

TEST(CalcHist1D, CountsMaskedPixelsPerBinAndIgnoresValuesOutsideTheRange)
{
    cv::RNG rng(5);
    cv::Mat src(40, 30, CV_8U);
    rng.fill(src, cv::RNG::UNIFORM, 0, 256);
    cv::Mat mask(src.size(), CV_8U);
    rng.fill(mask, cv::RNG::UNIFORM, 0, 2);
    struct Range
    {
        int bins, lo, hi;
    };
    for (const Range r : {Range{256, 0, 256}, Range{32, 0, 256}, Range{10, 50, 150}}) {
        SCOPED_TRACE(std::to_string(r.bins) + " bins over " + std::to_string(r.lo) + ".." + std::to_string(r.hi));
        std::vector<float> expected(static_cast<size_t>(r.bins), 0.0f);
        for (int y = 0; y < src.rows; ++y) {
            for (int x = 0; x < src.cols; ++x) {
                const int v = src.at<uchar>(y, x);
                // The lower limit is inclusive and the upper one exclusive. With 10 bins over
                // 50..150, value 149 falls in bin 99 × 10 / 100 = 9, while 150 would give bin 10,
                // past the end.
                if (mask.at<uchar>(y, x) && v >= r.lo && v < r.hi)
                    expected[static_cast<size_t>((v - r.lo) * r.bins / (r.hi - r.lo))] += 1.0f;
            }
        }
        const cv::Mat hist = calcHist1D(src, mask, r.bins, r.lo, r.hi);
        ASSERT_EQ(hist.type(), CV_32FC1);
        // cv::Size takes the width first, so this is one column with a row for each bin.
        ASSERT_EQ(hist.size(), cv::Size(1, r.bins));
        for (int b = 0; b < r.bins; ++b)
            EXPECT_EQ(hist.at<float>(b), expected[static_cast<size_t>(b)]) << "bin " << b;
    }
}

// Bins in cleared must end at zero, and the others must keep their masked count.
struct TailCase
{
    std::string name;
    std::vector<std::pair<int, int>> masked; // grey value, pixel count
    std::vector<int> unmasked; // grey values outside the mask
    float keep;
    std::set<int> cleared;
};

std::vector<TailCase> tailCases()
{
    // The share is tested after a bin is cleared, so a picture with masked pixels in bins 1 to 254
    // loses at least one bin, even at keep 1.0. With 50, 30 and 20 pixels and keep 0.6, clearing
    // bin 30 leaves 0.8, which is too much, and clearing bin 20 leaves 0.5, which ends the walk.
    // The walk runs down from bin 254 to bin 1: with keep 0.1 and half the pixels in bin 0, bin
    // 200 goes and the walk runs out with 0.5 left.
    return {
        {"bright tenth above keep 0.98", {{100, 90}, {250, 10}}, {}, 0.98f, {250}},
        {"bin 255 is never looked at", {{100, 99}, {255, 1}}, {}, 0.98f, {100}},
        {"walk stops once keep is reached", {{10, 50}, {20, 30}, {30, 20}}, {}, 0.6f, {30, 20}},
        {"walk stops when the share left equals keep", {{10, 50}, {20, 50}}, {}, 0.5f, {20}},
        {"keep 1.0 still clears the brightest occupied bin", {{50, 10}, {60, 10}}, {}, 1.0f, {60}},
        {"bin 0 is never reached", {{0, 10}, {200, 10}}, {}, 0.1f, {200}},
        {"pixels outside the mask are not counted", {{40, 10}}, {250, 250, 250}, 0.98f, {40}},
        {"mask selecting nothing clears nothing", {}, {100, 200}, 0.5f, {}},
    };
}

TEST(ClipHistTail, ClearsTheBrightOccupiedBinsUpToTheKeepShare)
{
    for (const TailCase &c : tailCases()) {
        SCOPED_TRACE(c.name);
        std::vector<uchar> values;
        std::vector<uchar> inside;
        std::vector<float> counts(256, 0.0f);
        for (const auto &[grey, count] : c.masked) {
            values.insert(values.end(), static_cast<size_t>(count), static_cast<uchar>(grey));
            inside.insert(inside.end(), static_cast<size_t>(count), 255);
            counts[static_cast<size_t>(grey)] += static_cast<float>(count);
        }
        for (int grey : c.unmasked) {
            values.push_back(static_cast<uchar>(grey));
            inside.push_back(0);
        }
        // These headers point into the vectors without copying, so the vectors must be complete by
        // now and must outlive both pictures.
        const cv::Mat src(1, static_cast<int>(values.size()), CV_8U, values.data());
        const cv::Mat mask(1, static_cast<int>(inside.size()), CV_8U, inside.data());
        cv::Mat hist;
        clipHistTail(src, mask, hist, c.keep);
        ASSERT_EQ(hist.size(), cv::Size(1, 256));
        for (int bin = 0; bin < 256; ++bin) {
            const float expected = c.cleared.count(bin) ? 0.0f : counts[static_cast<size_t>(bin)];
            EXPECT_EQ(hist.at<float>(bin), expected) << "bin " << bin;
        }
    }
}

// A one-row picture of the given (grey value, count) runs.
cv::Mat runsPicture(const std::vector<std::pair<int, int>> &runs)
{
    // Starts with no columns so that the first run can be joined like the rest; an empty list
    // gives a picture without pixels.
    cv::Mat src(1, 0, CV_8U);
    for (const auto &[grey, count] : runs)
        cv::hconcat(src, cv::Mat(1, count, CV_8U, cv::Scalar(grey)), src);
    return src;
}

enum class Walk { Low, Both };

struct WalkCase
{
    std::string name;
    Walk walk;
    std::vector<std::pair<int, int>> runs; // grey value, pixel count
    float keep;
    std::set<int> cleared;
};

TEST(ClipHistTailWalks, DarkAndTwoSidedWalksClearTheirTailsUpToTheKeepShare)
{
    // The low walk mirrors the bright one: it starts at bin 0 and ends before bin 254. The
    // two-sided walk compares the next occupied bin on each side and clears the smaller, the high
    // one on a tie. With counts 3, 95 and 2 and keep 0.96, bin 240 goes first and leaves 0.98,
    // then bin 10 goes and leaves 0.95. With keep 0 and bins 10 and 20 equal, 20 is cleared and
    // the walks meet at 10.
    const std::vector<WalkCase> cases = {
        {"low: dark twentieth above keep 0.98", Walk::Low, {{3, 5}, {200, 95}}, 0.98f, {3}},
        {"low: bin 0 is the first one looked at", Walk::Low, {{0, 5}, {9, 5}, {200, 90}}, 0.9f, {0, 9}},
        {"low: bins 254 and 255 are never reached", Walk::Low, {{254, 50}, {255, 50}}, 0.0f, {}},
        {"low: keep 1.0 still clears the darkest occupied bin", Walk::Low, {{50, 10}, {60, 10}}, 1.0f, {50}},
        {"both: the smaller high bin goes before the low one", Walk::Both, {{10, 3}, {128, 95}, {240, 2}}, 0.98f,
         {240}},
        {"both: then the low one", Walk::Both, {{10, 3}, {128, 95}, {240, 2}}, 0.96f, {240, 10}},
        {"both: a tie clears the high bin", Walk::Both, {{10, 2}, {128, 96}, {240, 2}}, 0.99f, {240}},
        {"both: the bin where the walks meet survives", Walk::Both, {{10, 5}, {20, 5}}, 0.0f, {20}},
        {"both: bin 255 is never looked at", Walk::Both, {{10, 5}, {128, 90}, {255, 5}}, 0.96f, {10}},
        {"both: a mask that selects nothing clears nothing", Walk::Both, {}, 0.5f, {}},
    };
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Without runs the picture would have no pixels, so four pixels under an all-zero mask
        // take its place and the expected counts stay zero.
        const cv::Mat src = c.runs.empty() ? cv::Mat(1, 4, CV_8U, cv::Scalar(7)) : runsPicture(c.runs);
        const cv::Mat mask(src.size(), CV_8U, cv::Scalar(c.runs.empty() ? 0 : 255));
        cv::Mat hist;
        if (c.walk == Walk::Low)
            clipHistLowTail(src, mask, hist, c.keep);
        else
            clipHistBothTails(src, mask, hist, c.keep);
        ASSERT_EQ(hist.size(), cv::Size(1, 256));
        std::vector<float> counts(256, 0.0f);
        for (const auto &[grey, count] : c.runs)
            counts[static_cast<size_t>(grey)] += static_cast<float>(count);
        for (int bin = 0; bin < 256; ++bin) {
            const float expected = c.cleared.count(bin) ? 0.0f : counts[static_cast<size_t>(bin)];
            EXPECT_EQ(hist.at<float>(bin), expected) << "bin " << bin;
        }
    }
}

TEST(ClipDarkTail, MarksThePixelsFromTheDarkestSurvivingGreyValueUp)
{
    // The runs are not in grey order, so the limit has to come from the histogram and not from the
    // position in the picture. Clearing bin 3 leaves 0.95, below keep.
    const cv::Mat src = runsPicture({{3, 5}, {200, 90}, {150, 5}});
    cv::Mat dst;
    clipDarkTail(src, dst, 0.98f);
    ASSERT_EQ(dst.type(), CV_8UC1);
    // Bin 3 is cleared; the first occupied bin is then 150.
    for (int x = 0; x < src.cols; ++x)
        EXPECT_EQ(dst.at<uchar>(0, x), src.at<uchar>(0, x) >= 150 ? 255 : 0) << x;

    clipDarkTail(runsPicture({{3, 5}, {200, 95}}), dst, 0.98f);
    EXPECT_EQ(cv::countNonZero(dst), 95);

    // A float source is refused by emptying dst, so dst starts with pixels to make that visible.
    dst = cv::Mat(2, 2, CV_8U, cv::Scalar(1));
    clipDarkTail(cv::Mat(3, 3, CV_32F, cv::Scalar(1)), dst, 0.98f);
    EXPECT_TRUE(dst.empty());
}

TEST(ClipBrightTail, DropsTheClearedGreyValuesFromTheMaskAndKeeps255)
{
    cv::RNG rng(21);
    for (const float keep : {0.98f, 0.9f, 0.5f}) {
        SCOPED_TRACE(keep);
        cv::Mat src(60, 50, CV_8U);
        rng.fill(src, cv::RNG::NORMAL, 120, 40);
        // A masked block of 255 makes sure that the value the walk skips occurs in the picture.
        src(cv::Rect(0, 0, 5, 5)).setTo(255);
        cv::Mat mask = cv::Mat::zeros(src.size(), CV_8U);
        cv::circle(mask, cv::Point(25, 30), 28, cv::Scalar(255), cv::FILLED);
        mask(cv::Rect(0, 0, 5, 5)).setTo(255);

        const cv::Mat kept = clipBrightTail(src, mask, keep);
        ASSERT_EQ(kept.type(), CV_8UC1);
        ASSERT_EQ(kept.size(), mask.size());
        // The dropped values form one bright range below 255.
        int darkestDropped = 256;
        // 256 and -1 lie outside the grey range, so the comparison after the loops also holds if
        // no pixel is dropped or none below 255 is kept.
        int brightestKept = -1;
        int maskedCount = 0;
        int keptCount = 0;
        for (int y = 0; y < src.rows; ++y) {
            for (int x = 0; x < src.cols; ++x) {
                const int v = src.at<uchar>(y, x);
                if (!mask.at<uchar>(y, x)) {
                    ASSERT_EQ(kept.at<uchar>(y, x), 0);
                    continue;
                }
                ++maskedCount;
                if (kept.at<uchar>(y, x)) {
                    ++keptCount;
                    // Kept 255s are left out, as they lie above the dropped range and would break
                    // the comparison with darkestDropped.
                    if (v != 255)
                        brightestKept = std::max(brightestKept, v);
                } else {
                    ASSERT_NE(v, 255);
                    darkestDropped = std::min(darkestDropped, v);
                }
            }
        }
        EXPECT_LT(brightestKept, darkestDropped);
        // This also proves that something was dropped, since an untouched mask has share 1 and
        // keep is at most 0.98. The small margin allows for keep being a float.
        EXPECT_LE(static_cast<double>(keptCount) / maskedCount, keep + 1e-4);
    }
}

TEST(ClipBrightTail, RejectsAMaskOfAnotherSizeOrNone)
{
    const cv::Mat src(8, 8, CV_8U, cv::Scalar(100));
    EXPECT_THROW(clipBrightTail(src, cv::Mat(4, 8, CV_8U, cv::Scalar(255)), 0.9f), cv::Exception);
    // An empty mask does not mean the whole picture here, unlike in equalizeHistMasked.
    EXPECT_THROW(clipBrightTail(src, cv::Mat(), 0.9f), cv::Exception);
}

} // namespace
