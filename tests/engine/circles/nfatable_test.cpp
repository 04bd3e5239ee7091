/*
 * Tests a binomial-tail significance value, the table of least counts derived from it, a log-gamma
 * function and a table-based arctangent. The references are a long double tail sum and the
 * standard library. A value of at least zero counts as meaningful, and the table must give the
 * same decision as the value computed directly.
 */
#include "nfatable.h"
#include "tableatan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// -log10 of the binomial tail P(X >= k), X ~ B(n, p), summed term by term in long double.
long double binomialTailNfa(int n, int k, double p, double logTests)
{
    // Each term is formed from logarithms because the factorials would overflow. The tail can be
    // tiny: 0.05^3000 is about 1e-3903, far below the range of double but within that of an 80-bit
    // long double.
    long double tail = 0;
    for (int i = k; i <= n; ++i)
        tail += std::exp(std::lgamma(n + 1.0L) - std::lgamma(i + 1.0L) - std::lgamma(n - i + 1.0L)
                         + i * std::log(static_cast<long double>(p)) + (n - i) * std::log1p(-static_cast<long double>(p)));
    return -std::log10(tail) - logTests;
}

TEST(NfaValue, SpecialArguments)
{
    const double logTests = 5.2;
    const NfaTable table(10, 0.125, logTests);
    struct Case
    {
        int n, k;
        double expected;
    };
    // For k = 0 the tail is 1 and its logarithm 0. For k = n it is p^n, so 40 of 40 gives 36.12 -
    // 5.2 = 30.92. Impossible counts give -1, which also reads as not meaningful.
    const Case cases[] = {
        {0, 0, -logTests},
        {40, 0, -logTests},
        {40, 40, -logTests - 40 * std::log10(0.125)},
        {40, 41, -1.0},
        {-1, 0, -1.0},
        {40, -1, -1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " k=" << c.k);
        EXPECT_DOUBLE_EQ(table.nfaValue(c.n, c.k), c.expected);
    }
    for (double p : {0.0, 1.0}) {
        const NfaTable degenerate(10, p, logTests);
        EXPECT_DOUBLE_EQ(degenerate.nfaValue(40, 10), -1.0) << "p=" << p;
    }
}

// The early stop of the tail sum leaves a relative error of at most about 4.4 % of the value;
// 5 % plus a small absolute term is the tolerance.
TEST(NfaValue, AgreesWithLongDoubleBinomialTail)
{
    std::mt19937 rng(20240611);
    for (double p : {0.125, 0.05, 0.3}) {
        const double logTests = 7.5;
        // The table is tiny on purpose of the check: nfaValue has to work for n far beyond the
        // table size.
        const NfaTable table(4, p, logTests);
        std::uniform_int_distribution<int> nDist(1, 3000);
        for (int trial = 0; trial < 300; ++trial) {
            const int n = nDist(rng);
            // Every other k lies in the band where the decision flips, the others anywhere.
            const int bandLow = std::max(1, static_cast<int>(n * p));
            // For n = 800 and p = 0.125 the band runs from the mean 100 to 100 + 60 + 5 = 165.
            const int bandHigh = std::min(n, static_cast<int>(n * p + 6 * std::sqrt(n * p) + 5));
            const int k = trial % 2 ? std::uniform_int_distribution<int>(bandLow, bandHigh)(rng)
                                    : std::uniform_int_distribution<int>(1, n)(rng);
            const long double reference = binomialTailNfa(n, k, p, logTests);
            SCOPED_TRACE(testing::Message() << "p=" << p << " n=" << n << " k=" << k);
            EXPECT_NEAR(table.nfaValue(n, k), static_cast<double>(reference),
                        0.05 * std::fabs(static_cast<double>(reference)) + 1e-6);
        }
    }
}

TEST(NfaTable, HoldsTheLeastMeaningfulCountAndAnswersLikeNfaValue)
{
    const int size = 300;
    const NfaTable table(size, 0.125, 4.0);
    EXPECT_EQ(table.leastMeaningfulCount(0), 1);
    for (int n = 1; n < size; ++n) {
        SCOPED_TRACE(testing::Message() << "n=" << n);
        const int least = table.leastMeaningfulCount(n);
        // size + 1 marks an n for which even k = n isn't meaningful. Here n = 4 gives only 4 *
        // 0.903 = 3.61, less than 4.0, while n = 5 gives 4.52.
        if (least == size + 1) {
            EXPECT_LT(table.nfaValue(n, n), 0);
            continue;
        }
        ASSERT_LE(least, n);
        EXPECT_GE(table.nfaValue(n, least), 0);
        if (least > 1) {
            EXPECT_LT(table.nfaValue(n, least - 1), 0);
        }
        // The decision flips between least - 1 and least, so these counts would show a table that
        // is off by one.
        for (int k : {least - 1, least, least + 1}) {
            if (k >= 0 && k <= n) {
                EXPECT_EQ(table.isMeaningful(n, k), table.nfaValue(n, k) >= 0) << "k=" << k;
            }
        }
    }
    // Beyond the table the binomial tail answers.
    for (int k : {30, 60, 120})
        EXPECT_EQ(table.isMeaningful(400, k), table.nfaValue(400, k) >= 0) << "k=" << k;
}

TEST(LogGamma, MatchesTheStandardLibrary)
{
    // 14.9 and 15.1 lie close on either side of 15, so a jump between them would show.
    for (double x : {0.5, 1.0, 2.5, 7.0, 14.9, 15.1, 40.0, 333.3, 5000.0}) {
        const double expected = std::lgamma(x);
        // The logarithm of gamma is 0 at x = 1, where a purely relative tolerance would allow no
        // error at all.
        EXPECT_NEAR(logGamma(x), expected, 1e-8 * std::max(1.0, std::fabs(expected))) << "x=" << x;
    }
}

// Orientation of (x, y) folded into [0, pi).
double foldedAtan2(double y, double x)
{
    const double a = std::atan2(y, x);
    return a < 0 ? a + M_PI : a;
}

double orientationDifference(double a, double b)
{
    // 0 and pi are the same orientation: 0.001 and 3.1406 differ by 3.1396 as numbers, but only by
    // about 0.002 as orientations.
    const double d = std::fmod(std::fabs(a - b), M_PI);
    return std::min(d, M_PI - d);
}

TEST(TableAtan2, SpecialDirections)
{
    EXPECT_DOUBLE_EQ(tableAtan2(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(tableAtan2(1, 0), M_PI / 2);
    // The negative x axis gives pi, not 0, so the result range includes both ends.
    EXPECT_DOUBLE_EQ(tableAtan2(0, -1), M_PI);
    EXPECT_DOUBLE_EQ(tableAtan2(-1, -1), tableAtan2(1, 1));
    EXPECT_NEAR(tableAtan2(1, 1), M_PI / 4, 1e-3);
}

TEST(TableAtan2, ErrorBelowOneMilliradian)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-500.0, 500.0);
    for (int i = 0; i < 20000; ++i) {
        const double y = value(rng), x = value(rng);
        const double t = tableAtan2(y, x);
        ASSERT_GE(t, 0.0);
        ASSERT_LE(t, M_PI);
        ASSERT_LT(orientationDifference(t, foldedAtan2(y, x)), 1e-3) << "y=" << y << " x=" << x;
    }
}

} // namespace
