/*
 * Checks a descriptor matcher that searches several trained images at once, with one optional mask
 * per image. Seeded random descriptors and masks go through the matcher and through a brute-force
 * search written here, and the two lists must agree match by match. Further tests cover result
 * lists that already hold matches, the compact form, cloning, and input that does not fit, which
 * must clear the result. Descriptors have to be added before a search, and the mask list follows
 * the order in which the images were added.
 */
#include "groupmatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace TrelmoUtils;
using Matches = std::vector<std::vector<cv::DMatch>>;

// Seeded random float descriptors: one query set and three trained images.
struct DescriptorSet
{
    cv::Mat query;
    std::vector<cv::Mat> train;
};

// Builds 7 query rows and trained images of 5, 9 and 4 rows, each row 16 elements wide. The same
// seed and type give the same set again.
DescriptorSet randomDescriptors(uint64_t seed, int type)
{
    cv::RNG rng(seed);
    const auto make = [&](int rows) {
        cv::Mat m(rows, 16, type);
        // The upper bound is exclusive: bytes run from 0 to 255, and floats stay below 1.
        rng.fill(m, cv::RNG::UNIFORM, 0, type == CV_8U ? 256 : 1);
        return m;
    };
    // The calls share one generator. A braced list is evaluated from left to right, so the query
    // is drawn first and the result can be repeated.
    return {make(7), {make(5), make(9), make(4)}};
}

double distanceOf(const cv::Mat &a, const cv::Mat &b, int normType)
{
    return cv::norm(a, b, normType);
}

// Every allowed (query, train, image) pair with its distance, nearest first
// (ties by image, then row).
std::vector<cv::DMatch> referenceCandidates(const DescriptorSet &set, int queryRow, int normType,
                                            const std::vector<cv::Mat> &masks)
{
    std::vector<cv::DMatch> all;
    for (size_t img = 0; img < set.train.size(); ++img) {
        for (int t = 0; t < set.train[img].rows; ++t) {
            // A mask has one row per query and one column per trained row, and 0 rules the pair
            // out. An empty list, or an empty mask for one image, allows all its pairs.
            if (!masks.empty() && !masks[img].empty() && !masks[img].at<uchar>(queryRow, t))
                continue;
            const double d = distanceOf(set.query.row(queryRow), set.train[img].row(t), normType);
            all.emplace_back(queryRow, t, static_cast<int>(img), static_cast<float>(d));
        }
    }
    // Pairs were added by image and then by row; a stable sort keeps that order among equal
    // distances.
    std::stable_sort(all.begin(), all.end(),
                     [](const cv::DMatch &a, const cv::DMatch &b) { return a.distance < b.distance; });
    return all;
}

// Makes one mask per trained image, sized query rows × trained rows, in the order of the images.
std::vector<cv::Mat> randomMasks(const DescriptorSet &set, uint64_t seed)
{
    cv::RNG rng(seed);
    std::vector<cv::Mat> masks;
    for (const cv::Mat &train : set.train) {
        cv::Mat mask(set.query.rows, train.rows, CV_8U);
        // The bound of 2 is exclusive, so entries are 0 or 1 and about half the pairs are ruled
        // out.
        rng.fill(mask, cv::RNG::UNIFORM, 0, 2);
        masks.push_back(mask);
    }
    // One image without a mask: every pair with it may match.
    masks[1] = cv::Mat();
    return masks;
}

void expectSameMatch(const cv::DMatch &actual, const cv::DMatch &expected)
{
    EXPECT_EQ(actual.queryIdx, expected.queryIdx);
    EXPECT_EQ(actual.imgIdx, expected.imgIdx);
    EXPECT_EQ(actual.trainIdx, expected.trainIdx);
    // The tolerance grows with distances above 1 and stays at 1e-4 below: a distance of 8 may be
    // off by 0.0008.
    EXPECT_NEAR(actual.distance, expected.distance, 1e-4 * std::max(1.0f, expected.distance));
}

TEST(GroupMatcher, KnnMatchGroupFindsTheNearestAllowedDescriptorsOfEveryImage)
{
    const DescriptorSet set = randomDescriptors(11, CV_32F);
    const std::vector<cv::Mat> masks = randomMasks(set, 12);
    for (const int k : {1, 3}) {
        SCOPED_TRACE("k = " + std::to_string(k));
        GroupMatcher matcher(cv::NORM_L2, false);
        matcher.add(set.train);
        Matches matches;
        // With false as the last argument each query keeps its own list, even an empty one, so the
        // index into the result is the query row.
        matcher.knnMatchGroup(set.query, matches, k, masks, false);
        ASSERT_EQ(matches.size(), static_cast<size_t>(set.query.rows));
        for (int q = 0; q < set.query.rows; ++q) {
            const std::vector<cv::DMatch> expected = referenceCandidates(set, q, cv::NORM_L2, masks);
            // Masks can leave a query fewer than k candidates; its list is then shorter and is not
            // padded.
            ASSERT_EQ(matches[static_cast<size_t>(q)].size(), std::min<size_t>(static_cast<size_t>(k), expected.size()));
            for (size_t i = 0; i < matches[static_cast<size_t>(q)].size(); ++i)
                expectSameMatch(matches[static_cast<size_t>(q)][i], expected[i]);
        }
    }
}

TEST(GroupMatcher, RadiusMatchGroupFindsEveryAllowedDescriptorWithinTheRadius)
{
    const DescriptorSet set = randomDescriptors(21, CV_32F);
    const std::vector<cv::Mat> masks = randomMasks(set, 22);
    // Built without arguments, yet compared with L2 distances below, so the test also holds the
    // default norm to L2.
    GroupMatcher matcher;
    matcher.add(set.train);
    // Random points in a unit cube of 16 dimensions lie about √(16 / 6) ≈ 1.63 apart, so this
    // radius can be expected to keep only part of the candidates.
    const float radius = 1.4f;
    Matches matches;
    matcher.radiusMatchGroup(set.query, matches, radius, masks, false);
    ASSERT_EQ(matches.size(), static_cast<size_t>(set.query.rows));
    for (int q = 0; q < set.query.rows; ++q) {
        std::vector<cv::DMatch> expected = referenceCandidates(set, q, cv::NORM_L2, masks);
        // Only distances above the radius go, so one equal to it would still count. The sorted
        // order of the rest is kept.
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const cv::DMatch &m) { return m.distance > radius; }),
                       expected.end());
        ASSERT_EQ(matches[static_cast<size_t>(q)].size(), expected.size()) << "query " << q;
        for (size_t i = 0; i < expected.size(); ++i)
            expectSameMatch(matches[static_cast<size_t>(q)][i], expected[i]);
    }
}

TEST(GroupMatcher, MatchesOfAnEarlierCallWereKeptInTheResult)
{
    const DescriptorSet set = randomDescriptors(25, CV_32F);
    GroupMatcher matcher;
    matcher.add(set.train);
    Matches fresh;
    matcher.knnMatchGroup(set.query, fresh, 2, {}, false);
    // Four lists of three matches, where seven lists of two are due: any leftovers would show in
    // the sizes.
    Matches knnReused(4, std::vector<cv::DMatch>(3));
    matcher.knnMatchGroup(set.query, knnReused, 2, {}, false);
    Matches radiusReused(4, std::vector<cv::DMatch>(3));
    // Radius 0 admits only identical descriptors. Random sets hold none, so each list must come
    // back empty.
    matcher.radiusMatchGroup(set.query, radiusReused, 0.0f, {}, false);
    ASSERT_EQ(knnReused.size(), fresh.size());
    for (size_t q = 0; q < fresh.size(); ++q) {
        ASSERT_EQ(knnReused[q].size(), fresh[q].size());
        for (size_t i = 0; i < fresh[q].size(); ++i)
            expectSameMatch(knnReused[q][i], fresh[q][i]);
    }
    for (const std::vector<cv::DMatch> &list : radiusReused)
        EXPECT_TRUE(list.empty());
}

TEST(GroupMatcher, CompactResultLeavesOutQueriesMaskedOutEverywhere)
{
    const DescriptorSet set = randomDescriptors(31, CV_32F);
    std::vector<cv::Mat> masks;
    for (const cv::Mat &train : set.train) {
        cv::Mat mask = cv::Mat::zeros(set.query.rows, train.rows, CV_8U);
        // Only query 2 may match; the other six queries are ruled out in all images.
        mask.row(2).setTo(1);
        masks.push_back(mask);
    }
    GroupMatcher matcher;
    matcher.add(set.train);
    Matches compact;
    matcher.knnMatchGroup(set.query, compact, 1, masks, true);
    ASSERT_EQ(compact.size(), 1u);
    // In the compact form the position in the result is no longer the query row, so the row has to
    // be read from queryIdx.
    EXPECT_EQ(compact[0][0].queryIdx, 2);
    Matches full;
    matcher.knnMatchGroup(set.query, full, 1, masks, false);
    EXPECT_EQ(full.size(), static_cast<size_t>(set.query.rows));
}

TEST(GroupMatcher, MasksAreNeverSupportedInTheOrdinaryCalls)
{
    // The answer must be the same for each of these norms, with and without cross-check. The group
    // calls take their masks as an argument instead.
    for (const int norm : {cv::NORM_L1, cv::NORM_L2, cv::NORM_HAMMING, cv::NORM_HAMMING2}) {
        EXPECT_FALSE(GroupMatcher(norm, false).isMaskSupported()) << norm;
        EXPECT_FALSE(GroupMatcher(norm, true).isMaskSupported()) << norm;
    }
}

// Byte descriptors that differ in all 8 bits of one byte: Hamming distance 8,
// L2 distance 255.
struct ByteDescriptors
{
    cv::Mat train = cv::Mat::zeros(2, 4, CV_8U);
    cv::Mat query = [] {
        cv::Mat q = cv::Mat::zeros(1, 4, CV_8U);
        q.at<uchar>(0, 0) = 0xFF;
        return q;
    }();
};

TEST(GroupMatcher, CloneLostTheNormAndTheCrossCheckSetting)
{
    const ByteDescriptors d;
    GroupMatcher original(cv::NORM_HAMMING, true);
    original.add(std::vector<cv::Mat>{d.train});

    // true asks for the settings without the trained descriptors, so the copy starts empty and has
    // to be trained before it can match.
    const cv::Ptr<cv::DescriptorMatcher> untrained = original.clone(true);
    // clone returns the base type, and the group calls need the derived one. The cast gives null
    // for any other class, which the assertion stops on before the pointer is used.
    auto *copy = dynamic_cast<GroupMatcher *>(untrained.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->empty());
    copy->add(std::vector<cv::Mat>{d.train});
    Matches matches;
    copy->knnMatchGroup(d.query, matches, 1, {}, false);
    ASSERT_EQ(matches.size(), 1u);
    ASSERT_EQ(matches[0].size(), 1u);
    // 8 is the number of differing bits; an L2 matcher would report 255 here, so this shows that
    // the norm was copied.
    EXPECT_FLOAT_EQ(matches[0][0].distance, 8.0f);
    // Cross-checking pairs single best matches only.
    copy->knnMatchGroup(d.query, matches, 2, {}, false);
    // The list still held the match of the call before, so being empty shows both that k = 2 is
    // refused and that the old result is cleared.
    EXPECT_TRUE(matches.empty());
}

TEST(GroupMatcher, CloneLostTheTrainedDescriptors)
{
    DescriptorSet set = randomDescriptors(41, CV_32F);
    GroupMatcher original;
    original.add(set.train);
    const cv::Ptr<cv::DescriptorMatcher> copy = original.clone();
    ASSERT_EQ(copy->getTrainDescriptors().size(), set.train.size());
    // A deep copy: changing the original's descriptors leaves the clone's.
    set.train[0].setTo(0);
    for (size_t i = 0; i < set.train.size(); ++i)
        EXPECT_NE(copy->getTrainDescriptors()[i].data, set.train[i].data);
    // A clone that held only headers to the same pixels would have been zeroed as well, and this
    // norm would be 0.
    EXPECT_GT(cv::norm(copy->getTrainDescriptors()[0], cv::NORM_INF), 0.0);
}

// One kind of input that does not fit. spoil changes the descriptors or masks in place and may be
// null when the settings alone are the misfit; train tells whether the images are added at all.
struct MisfitCase
{
    std::string name;
    int normType;
    bool crossCheck;
    int k;
    bool train;
    std::function<void(DescriptorSet &, std::vector<cv::Mat> &)> spoil;
};

TEST(GroupMatcher, InputThatDoesNotFitClearsTheMatchesInsteadOfFailing)
{
    // Each case differs from a valid call in one respect. The valid masks are 7 rows by 5, 9 and 4
    // columns, so a 2 × 2 mask fits none of them.
    const std::vector<MisfitCase> cases = {
        {"mask list shorter than the trained images (read past its end)", cv::NORM_L2, false, 1, true,
         [](DescriptorSet &, std::vector<cv::Mat> &m) { m.pop_back(); }},
        {"mask list longer than the trained images", cv::NORM_L2, false, 1, true,
         [](DescriptorSet &, std::vector<cv::Mat> &m) { m.push_back(m[0]); }},
        {"mask of the wrong size", cv::NORM_L2, false, 1, true,
         [](DescriptorSet &, std::vector<cv::Mat> &m) { m[0] = cv::Mat::ones(2, 2, CV_8U); }},
        {"mask of the wrong type", cv::NORM_L2, false, 1, true,
         [](DescriptorSet &, std::vector<cv::Mat> &m) { m[0].convertTo(m[0], CV_32F); }},
        {"query of another type", cv::NORM_L2, false, 1, true,
         [](DescriptorSet &s, std::vector<cv::Mat> &) { s.query.convertTo(s.query, CV_8U, 255); }},
        {"query of another width", cv::NORM_L2, false, 1, true,
         [](DescriptorSet &s, std::vector<cv::Mat> &) { s.query = s.query.colRange(0, 8).clone(); }},
        {"float descriptors for a Hamming norm", cv::NORM_HAMMING, false, 1, true, nullptr},
        {"k of 0", cv::NORM_L2, false, 0, true, nullptr},
        {"k of 2 with cross-check", cv::NORM_L2, true, 2, true, nullptr},
        {"nothing trained", cv::NORM_L2, false, 1, false, nullptr},
        {"empty query", cv::NORM_L2, false, 1, true,
         [](DescriptorSet &s, std::vector<cv::Mat> &) { s.query = cv::Mat(); }},
    };
    for (const MisfitCase &c : cases) {
        SCOPED_TRACE(c.name);
        DescriptorSet set = randomDescriptors(51, CV_32F);
        std::vector<cv::Mat> masks = randomMasks(set, 52);
        // Gives the image that was left without a mask a full one that allows all pairs, so the
        // list is complete before a case spoils it.
        masks[1] = cv::Mat::ones(set.query.rows, set.train[1].rows, CV_8U);
        // Calling an empty std::function throws, so the cases without a change are skipped here.
        if (c.spoil)
            c.spoil(set, masks);
        GroupMatcher matcher(c.normType, c.crossCheck);
        if (c.train)
            matcher.add(set.train);
        // Filled beforehand, so a call that returned early and left the old matches in place would
        // not pass.
        Matches matches(2, std::vector<cv::DMatch>(1));
        matcher.knnMatchGroup(set.query, matches, c.k, masks, false);
        EXPECT_TRUE(matches.empty());
        // A radius search takes no k, so the case with k = 0 says nothing about it; the
        // cross-check case is left out as well.
        if (c.k >= 1 && !c.crossCheck) {
            // Filled again, since the call above has just emptied the list and the next check
            // would otherwise pass by itself.
            matches.assign(2, std::vector<cv::DMatch>(1));
            matcher.radiusMatchGroup(set.query, matches, 10.0f, masks, false);
            EXPECT_TRUE(matches.empty());
        }
    }
}

} // namespace
