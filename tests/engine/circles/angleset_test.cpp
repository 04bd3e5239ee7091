/*
 * Checks AngleSet, which keeps a union of angle intervals in radians between 0 and 2 pi. The first
 * three tests use hand-computed intervals to pin the overlap sum, the covered range and the
 * overlap queries, including ranges that run through 0. The last one feeds seeded random intervals
 * both to the set and to a plain list, whose union is worked out independently by referenceUnion
 * and length for comparison.
 */
#include "angleset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

using Interval = std::pair<double, double>;

// Union of intervals by sorting and merging.
std::vector<Interval> referenceUnion(std::vector<Interval> intervals)
{
    // Sorting by start means that only the last merged interval can still reach into the next one.
    std::sort(intervals.begin(), intervals.end());
    std::vector<Interval> merged;
    for (const Interval &i : intervals) {
        // The comparison is strict, so intervals that merely touch stay separate; their total
        // length is the same either way.
        if (!merged.empty() && i.first < merged.back().second)
            merged.back().second = std::max(merged.back().second, i.second);
        else
            merged.push_back(i);
    }
    return merged;
}

double length(const std::vector<Interval> &intervals)
{
    double sum = 0;
    for (const Interval &i : intervals)
        sum += i.second - i.first;
    return sum;
}

TEST(AngleSet, OverlappingInsertionsUniteAndCountTheirOverlap)
{
    AngleSet set;
    EXPECT_TRUE(set.isEmpty());
    set.insert(0.5, 1.0);
    set.insert(0.8, 1.5);
    double start, end;
    set.coveredRange(start, end);
    EXPECT_DOUBLE_EQ(start, 0.5);
    EXPECT_DOUBLE_EQ(end, 1.5);
    // The two insertions share 0.8 to 1.0, hence 0.2.
    EXPECT_NEAR(set.overlapSum(), 0.2, 1e-12);
    EXPECT_NEAR(set.overlap(0, 2 * M_PI), 1.0, 1e-12);
}

TEST(AngleSet, CoveredRangeRunsThroughZeroWhenTheInnerGapIsLargest)
{
    // The gap from 1.0 to 4.0 is 3.0 wide, while the one through 0 is 2 pi - 6.0 + 0.1, about
    // 0.38, so the range starts at 4.0 and its end is smaller than its start.
    AngleSet wrapping;
    wrapping.insert(0.1, 1.0);
    wrapping.insert(4.0, 6.0);
    double start, end;
    wrapping.coveredRange(start, end);
    EXPECT_DOUBLE_EQ(start, 4.0);
    EXPECT_DOUBLE_EQ(end, 1.0);

    // Here the inner gap is 0.5 and the one through 0 about 4.28, so the range does not wrap.
    AngleSet inner;
    inner.insert(1.0, 2.0);
    inner.insert(2.5, 3.0);
    inner.coveredRange(start, end);
    EXPECT_DOUBLE_EQ(start, 1.0);
    EXPECT_DOUBLE_EQ(end, 3.0);
}

TEST(AngleSet, OverlapOfQueries)
{
    AngleSet set;
    set.insert(1.0, 2.0);
    set.insert(3.0, 4.0);
    struct Case
    {
        double a, b, overlap;
    };
    const Case cases[] = {
        {0.0, 0.5, 0.0},  // before every interval
        {2.2, 2.8, 0.0},  // in the gap
        {0.0, 5.0, 2.0},  // over both
        {1.5, 3.5, 1.0},  // half of each
        {0.5, 1.5, 0.5},  // the start of one
        // An interval that reaches past both ends of the query counts from the query's start to
        // its own end: the joining passes have always measured overlap this way.
        {1.2, 1.4, 0.8},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(set.overlap(c.a, c.b), c.overlap, 1e-12) << c.a << ".." << c.b;
    EXPECT_NEAR(set.overlapRatio(0.0, 5.0), 0.4, 1e-12);
    // A query through 0: [5.5, 2 pi] and [0, 1.5] hold 0.5 of covered angle.
    EXPECT_NEAR(set.overlapRatio(5.5, 1.5), 0.5 / (2 * M_PI - 5.5 + 1.5), 1e-12);
}

TEST(AngleSet, RandomInsertionsKeepTheUnionBeyondThreeHundredSixtyNodes)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> start(0.0, 2 * M_PI - 0.01);
    for (int trial = 0; trial < 20; ++trial) {
        AngleSet set;
        std::vector<Interval> inserted;
        // Trial 0 makes 1000 insertions; the others make 4 to 58.
        const int count = trial == 0 ? 1000 : 1 + trial * 3;
        for (int i = 0; i < count; ++i) {
            const double s = start(rng);
            // Capping at 2 pi keeps an interval from wrapping, which the reference union could not
            // represent.
            const double e = std::min(2 * M_PI, s + std::uniform_real_distribution<double>(0.001, 0.3)(rng));
            set.insert(s, e);
            inserted.emplace_back(s, e);
        }
        const std::vector<Interval> expected = referenceUnion(inserted);
        SCOPED_TRACE(testing::Message() << count << " insertions");
        EXPECT_NEAR(set.overlap(0, 2 * M_PI), length(expected), 1e-9);
        double from, to;
        set.coveredRange(from, to);
        // With several intervals the ends depend on the widest gap, so only a single merged
        // interval is compared exactly.
        if (expected.size() == 1) {
            EXPECT_DOUBLE_EQ(from, expected.front().first);
            EXPECT_DOUBLE_EQ(to, expected.front().second);
        }
        // Every gap of the union is empty of coverage.
        for (size_t i = 0; i + 1 < expected.size(); ++i)
            EXPECT_NEAR(set.overlap(expected[i].second + 1e-9, expected[i + 1].first - 1e-9), 0.0, 1e-12);
    }
}

} // namespace
