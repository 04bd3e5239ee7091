/*
 * Runs lists of own distances through DistanceStatistics::of and hands the resulting maximum, with
 * the smallest foreign distance, to distanceThreshold. Each table row holds the input and the
 * results expected from both steps, so the threshold is checked on a computed maximum. A separate
 * test covers the empty list.
 */
#include "distancestatistics.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

struct ThresholdCase
{
    // Doubles as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string description;
    std::vector<double> own;
    double foreignMin;
    double mean, stddev, min, max;
    double threshold;
};

void PrintTo(const ThresholdCase &c, std::ostream *os)
{
    *os << c.description;
}

class Threshold : public testing::TestWithParam<ThresholdCase>
{
};

TEST_P(Threshold, FollowsTheOwnAndForeignDistances)
{
    const ThresholdCase &c = GetParam();
    const DistanceStatistics s = DistanceStatistics::of(c.own);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    // The spread divides by the count: 2, 4, 6 give sqrt(8 / 3) = 1.6329932, written to seven
    // decimals, hence the tolerance.
    EXPECT_NEAR(s.stddev, c.stddev, 1e-7);
    EXPECT_EQ(s.min, c.min);
    EXPECT_EQ(s.max, c.max);
    // With an own maximum of 6, a foreign 10 gives 1.8 + 7 = 8.8; a foreign 20 gives 15.8, cut to
    // 10.8; 6 or less gives DBL_MAX.
    EXPECT_DOUBLE_EQ(distanceThreshold(s.max, c.foreignMin), c.threshold);
}

INSTANTIATE_TEST_SUITE_P(
    DistanceStatistics, Threshold,
    testing::ValuesIn(std::vector<ThresholdCase>{
        {"between_the_two_populations", {2.0, 4.0, 6.0}, 10.0, 4.0, 1.6329932, 2.0, 6.0, 0.3 * 6.0 + 0.7 * 10.0},
        {"capped_at_the_own_maximum_times_1_8", {2.0, 4.0, 6.0}, 20.0, 4.0, 1.6329932, 2.0, 6.0, 10.8},
        {"equal_distances_overlap", {2.0, 4.0, 6.0}, 6.0, 4.0, 1.6329932, 2.0, 6.0, DBL_MAX},
        {"a_closer_foreign_picture_overlaps", {2.0, 4.0, 6.0}, 5.0, 4.0, 1.6329932, 2.0, 6.0, DBL_MAX},
        {"every_foreign_picture_rejected", {2.0, 4.0, 6.0}, DBL_MAX, 4.0, 1.6329932, 2.0, 6.0, 10.8},
        {"one_own_picture", {3.0}, 4.0, 3.0, 0.0, 3.0, 3.0, 0.3 * 3.0 + 0.7 * 4.0},
        {"own_pictures_in_any_order", {6.0, 2.0, 4.0}, 10.0, 4.0, 1.6329932, 2.0, 6.0, 8.8},
    }),
    [](const testing::TestParamInfo<ThresholdCase> &info) { return info.param.description; });

TEST(DistanceStatistics, NoDistanceGivesTheStatisticsOfAnUncalibratedModel)
{
    const DistanceStatistics s = DistanceStatistics::of({});
    // A new ImageCompareModel holds these same four values.
    EXPECT_EQ(s.mean, -1.0);
    EXPECT_EQ(s.stddev, -1.0);
    EXPECT_EQ(s.min, DBL_MAX);
    EXPECT_EQ(s.max, DBL_MIN);
}

} // namespace
