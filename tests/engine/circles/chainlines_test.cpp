/*
 * Exercises cutting a pixel chain into straight lines, measuring a point's distance from a line
 * and fitting a line with its error. Lines are written v = a + b u, with inverted 0 for y over x
 * and 1 for x over y, so that vertical chains need no infinite slope. The splitting tests build
 * small chains whose breaks are known by pixel index. The distance test compares with a cross
 * product, and the fitting test recomputes the error through pointLineDistance, so it relies on
 * that function being right.
 */
#include "chainlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Chain
{
    std::vector<double> xs, ys;
    void add(double x, double y)
    {
        xs.push_back(x);
        ys.push_back(y);
    }
    int size() const { return static_cast<int>(xs.size()); }
};

std::vector<ChainLine> split(const Chain &chain)
{
    std::vector<ChainLine> lines;
    // The 3 is a segment index that must come back in each line's segmentIndex, and the 6 is the
    // minimum line length in pixels.
    splitChainIntoLines(chain.xs.data(), chain.ys.data(), chain.size(), 3, lines, 6, 1.0);
    return lines;
}

// Chain of points along y = row, columns from x0 on.
void addRow(Chain &chain, int x0, int count, double row)
{
    for (int i = 0; i < count; ++i)
        chain.add(x0 + i, row);
}

TEST(SplitChainIntoLines, ShortChainsGiveNoLine)
{
    Chain five, six;
    addRow(five, 0, 5, 2);
    addRow(six, 0, 6, 2);
    EXPECT_TRUE(split(five).empty());
    // Exactly the minimum length: the fit is never extended, so no line is completed.
    EXPECT_TRUE(split(six).empty());
}

TEST(SplitChainIntoLines, StraightChainsGiveOneLineOverAllPixels)
{
    Chain horizontal, vertical;
    addRow(horizontal, 4, 30, 7);
    for (int i = 0; i < 30; ++i)
        vertical.add(9, 2 + i);
    struct Case
    {
        const char *name;
        const Chain *chain;
        int inverted;
        double intercept;
    };
    // Slope 0 fits both: the horizontal chain is y = 7, and the vertical one is x = 9 with the
    // axes swapped.
    for (const Case &c : {Case{"horizontal", &horizontal, 0, 7}, Case{"vertical", &vertical, 1, 9}}) {
        SCOPED_TRACE(c.name);
        const std::vector<ChainLine> lines = split(*c.chain);
        ASSERT_EQ(lines.size(), 1u);
        const ChainLine &line = lines.front();
        EXPECT_EQ(line.inverted, c.inverted);
        EXPECT_DOUBLE_EQ(line.slope, 0.0);
        EXPECT_DOUBLE_EQ(line.intercept, c.intercept);
        EXPECT_EQ(line.segmentIndex, 3);
        EXPECT_EQ(line.firstPixel, 0);
        EXPECT_EQ(line.pixelCount, 30);
        EXPECT_DOUBLE_EQ(line.startX, c.chain->xs.front());
        EXPECT_DOUBLE_EQ(line.startY, c.chain->ys.front());
        EXPECT_DOUBLE_EQ(line.endX, c.chain->xs.back());
        EXPECT_DOUBLE_EQ(line.endY, c.chain->ys.back());
    }
}

TEST(SplitChainIntoLines, FifthStrayPixelInARowEndsTheLine)
{
    for (int strays : {4, 5}) {
        SCOPED_TRACE(testing::Message() << strays << " stray pixels");
        Chain chain;
        addRow(chain, 0, 20, 0);
        addRow(chain, 20, strays, 3);
        addRow(chain, 20 + strays, 10, 0);
        const std::vector<ChainLine> lines = split(chain);
        if (strays == 4) {
            ASSERT_EQ(lines.size(), 1u);
            // Four strays are bridged and counted as part of the line: 20 + 4 + 10 = 34 pixels.
            EXPECT_EQ(lines[0].pixelCount, chain.size());
        } else {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].firstPixel, 0);
            EXPECT_EQ(lines[0].pixelCount, 20);
            // The five strays belong to no line, so the second one starts at 20 + 5 = 25.
            EXPECT_EQ(lines[1].firstPixel, 25);
            EXPECT_EQ(lines[1].pixelCount, 10);
        }
    }
}

TEST(SplitChainIntoLines, CrookedStartIsSkippedPixelByPixel)
{
    // The two leading pixels lie 3 rows off the row that follows, so the line has to start at
    // index 2.
    Chain chain;
    chain.add(-2, 3);
    chain.add(-1, 3);
    addRow(chain, 0, 20, 0);
    const std::vector<ChainLine> lines = split(chain);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].firstPixel, 2);
    EXPECT_EQ(lines[0].pixelCount, 20);
}

TEST(SplitChainIntoLines, PolygonGivesOneLinePerSide)
{
    // A staircase-free polygon: three sides of 25 pixels meeting at right angles.
    Chain chain;
    addRow(chain, 0, 25, 0);
    for (int i = 1; i <= 25; ++i)
        chain.add(24, i);
    for (int i = 1; i <= 25; ++i)
        chain.add(24 - i, 25);
    const std::vector<ChainLine> lines = split(chain);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].inverted, 0);
    EXPECT_EQ(lines[1].inverted, 1);
    EXPECT_EQ(lines[2].inverted, 0);
    // Each line must begin right where the one before ended, so neither a gap nor a shared pixel
    // at a corner passes.
    int covered = 0;
    for (const ChainLine &line : lines) {
        EXPECT_EQ(line.firstPixel, covered);
        covered += line.pixelCount;
    }
    // Of the 75 pixels, at most the last two may be left out.
    EXPECT_GE(covered, chain.size() - 2);
}

// Distance from a point to the line through two points, by the cross product.
double referenceDistance(double x, double y, double x1, double y1, double x2, double y2)
{
    // The cross product is the area of the parallelogram spanned by the base and the point;
    // dividing by the base length gives its height. The two line points must differ.
    return std::fabs((x2 - x1) * (y1 - y) - (x1 - x) * (y2 - y1)) / std::hypot(x2 - x1, y2 - y1);
}

TEST(PointLineDistance, MatchesTheCrossProductDistance)
{
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> value(-50, 50);
    for (int i = 0; i < 2000; ++i) {
        const double a = value(rng), b = value(rng) / 10, x = value(rng), y = value(rng);
        for (int inverted : {0, 1}) {
            // Two points of the line: v = a + b u with (u, v) = (x, y) or (y, x).
            const double u1 = 0, v1 = a, u2 = 1, v2 = a + b;
            const double expected = inverted ? referenceDistance(x, y, v1, u1, v2, u2)
                                             : referenceDistance(x, y, u1, v1, u2, v2);
            ASSERT_NEAR(pointLineDistance(x, y, a, b, inverted), expected, 1e-9 * (1 + expected));
        }
    }
    // The point (3, 10) is 6 away from y = 4, but only 1 away from x = 4 once the axes are
    // swapped.
    EXPECT_DOUBLE_EQ(pointLineDistance(3, 10, 4, 0, 0), 6.0);
    EXPECT_DOUBLE_EQ(pointLineDistance(3, 10, 4, 0, 1), 1.0);
}

TEST(FitLineWithError, ErrorIsTheRmsPerpendicularDistance)
{
    std::mt19937 rng(8);
    std::normal_distribution<double> noise(0, 0.7);
    for (double angle : {0.1, 0.7, 1.2, 2.0, 2.9}) {
        Chain chain;
        for (int i = 0; i < 40; ++i)
            chain.add(10 + i * std::cos(angle) + noise(rng), 20 + i * std::sin(angle) + noise(rng));
        double a, b, error;
        int inverted;
        fitLineWithError(chain.xs.data(), chain.ys.data(), chain.size(), a, b, error, inverted);
        // The steeper directions swap the axes: 1.2 and 2.0 give 1, while 0.1, 0.7 and 2.9 give 0.
        EXPECT_EQ(inverted, std::fabs(std::sin(angle)) > std::fabs(std::cos(angle)) ? 1 : 0) << angle;
        double sum = 0;
        for (int i = 0; i < chain.size(); ++i) {
            const double d = pointLineDistance(chain.xs[i], chain.ys[i], a, b, inverted);
            sum += d * d;
        }
        EXPECT_NEAR(error, std::sqrt(sum / chain.size()), 1e-9) << angle;
    }
    // Fewer than two points leave the results alone.
    double a = 1, b = 2, error = 3;
    int inverted = 4;
    // With a count of 1, a and b serve as the one-point input as well as outputs. The error and
    // inverted must keep the 3 and 4 set above; 4 is a value that no fit gives.
    fitLineWithError(&a, &b, 1, a, b, error, inverted);
    EXPECT_EQ(error, 3);
    EXPECT_EQ(inverted, 4);
}

} // namespace
