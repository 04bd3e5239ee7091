/*
 * Checks the arithmetic of hxViewGeometry for zooming, fitting, placing and pixel lookup with
 * plain values and no widget. Static functions depend on their arguments alone, while the others
 * read state kept in the object: the partial wheel notch and the picture size given to
 * setPictureSize. A test of that state builds its own object, and the order of its calls matters.
 * Expectations sit largely in tables of cases, and a seeded random test compares pixelAt with a
 * plain search.
 */
#include "hxviewgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A notch is 120 units of angle delta. Notches compound, by 1.1 for each one up and 0.9 for each
// one down, so 240 gives 1.1 * 1.1 = 1.21 and -360 gives 0.9 * 0.9 * 0.9 = 0.729.
struct WheelCase
{
    const char *description;
    std::vector<int> steps;   // angle deltas sent one after another
    int expectedNotches;      // returned by the last step
    double expectedFactor;    // normal-mode scale after all steps, starting from 1
};

void PrintTo(const WheelCase &c, std::ostream *os) { *os << c.description; }

class WheelTable : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(WheelTable, NotchesAndNormalModeScale)
{
    const WheelCase &c = GetParam();
    hxViewGeometry geometry;
    double scale = 1.0;
    int notches = 0;
    // Each step's notches go into the scale at once. With {90, 90, 60} the steps return 0, 1 and
    // 1: 180 leaves 60 over, and 60 + 60 completes the second notch.
    for (int step : c.steps) {
        notches = geometry.takeWheelNotches(step);
        scale = hxViewGeometry::wheelViewScale(scale, notches);
    }
    EXPECT_EQ(notches, c.expectedNotches);
    EXPECT_NEAR(scale, c.expectedFactor, 1e-12);
}

// The case {100, -120} tells dropping from summing: with the old 100 kept the sum would be -20 and
// no notch. A zero delta is no reversal, so 100, 0, 20 still reaches 120.
INSTANTIATE_TEST_SUITE_P(
    Wheel, WheelTable,
    ::testing::Values(
        WheelCase{"two notches up", {240}, 2, 1.21},
        WheelCase{"three notches down", {-360}, -3, 0.729},
        WheelCase{"one notch up", {120}, 1, 1.1},
        WheelCase{"a step below one notch does nothing", {60}, 0, 1.0},
        WheelCase{"sub-notch steps add up to a notch", {40, 40, 40}, 1, 1.1},
        WheelCase{"the remainder carries into the next notch", {90, 90, 60}, 1, 1.21},
        WheelCase{"down steps add up too", {-30, -30, -30, -30}, -1, 0.9},
        WheelCase{"a reversal drops the partial notch", {100, -100}, 0, 1.0},
        WheelCase{"a reversal acts at once", {100, -120}, -1, 0.9},
        WheelCase{"a horizontal step keeps the partial notch", {100, 0, 20}, 1, 1.1}));

// Had the first 100 survived the reset, the second would make 200 and return 1.
TEST(HxViewGeometry, ResetWheelForgetsThePartialNotch)
{
    hxViewGeometry geometry;
    EXPECT_EQ(geometry.takeWheelNotches(100), 0);
    geometry.resetWheel();
    EXPECT_EQ(geometry.takeWheelNotches(100), 0);
}

TEST(HxViewGeometry, AcceptsOnlyFiniteScalesFromTheFloorUp)
{
    struct Case { double scale; bool accepted; };
    // The floor 0.01 is itself accepted. NaN compares false with every number, so a check that
    // merely rejects values below the floor would let it through.
    const std::vector<Case> cases = {
        {0.01, true}, {1.0, true}, {40.0, true}, {0.009, false}, {0.0, false}, {-1.0, false},
        {kNaN, false}, {kInf, false}, {-kInf, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(hxViewGeometry::acceptsViewScale(c.scale), c.accepted);
    }
}

TEST(HxViewGeometry, FixedScaleStaysBetweenOnePixelAndFullResolution)
{
    struct Case { const char *description; QSize picture; double start; int notches; double expected; };
    // A notch adds or takes 0.1 here instead of multiplying, and the result is clamped. From
    // 0.00130 one notch down gives -0.0987, so the floor 1 / 800 = 0.00125 applies. With a height
    // of 1 the floor equals the cap.
    const std::vector<Case> cases = {
        {"up is capped at 1", {1000, 800}, 0.9, 1, 1.0},
        {"one notch up", {1000, 800}, 0.5, 1, 0.6},
        {"one notch down", {1000, 800}, 0.5, -1, 0.4},
        {"down stops at 1 / min(w, h)", {1000, 800}, 0.00130, -1, 1.0 / 800},
        {"a one-pixel-high picture stays at 1", {640, 1}, 1.0, -5, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        hxViewGeometry geometry;
        geometry.setPictureSize(c.picture);
        EXPECT_NEAR(geometry.wheelFixedScale(c.start, c.notches), c.expected, 1e-12);
    }
}

TEST(HxViewGeometry, MinimumFixedScaleIsFiniteForANullPicture)
{
    hxViewGeometry geometry;
    geometry.setPictureSize(QSize(1000, 800));
    EXPECT_DOUBLE_EQ(geometry.minFixedScale(), 0.00125);
    // With no side to divide by, the minimum falls back to 0.01; 100 notches down from 0.5 would
    // reach -9.5 and stop there.
    geometry.setPictureSize(QSize(0, 0));
    EXPECT_DOUBLE_EQ(geometry.minFixedScale(), 0.01);
    EXPECT_DOUBLE_EQ(geometry.wheelFixedScale(0.5, -100), 0.01);
}

TEST(HxViewGeometry, FitScaleTakesTheSmallerRatioLessTheMargin)
{
    struct Case { const char *description; QSize view; QSize picture; std::optional<double> expected; };
    // The ratio is narrowed to float before the margin 0.01 comes off. A result below 0.01 gives
    // no value, as with 15 / 1000 - 0.01 = 0.005. The zero-wide picture must be refused by its
    // size, since its smaller ratio 600 / 480 would yield a usable 1.24.
    const std::vector<Case> cases = {
        {"width decides", {800, 600}, {1600, 800}, double(0.5f) - 0.01},
        {"height decides", {800, 600}, {800, 1200}, double(0.5f) - 0.01},
        {"ratio narrowed to float", {530, 397}, {2448, 2048}, double(float(397.0 / 2048)) - 0.01},
        {"unsized view", {0, 0}, {640, 480}, std::nullopt},
        {"small view", {30, 30}, {1000, 1000}, double(0.03f) - 0.01},
        {"fit below the floor", {15, 15}, {1000, 1000}, std::nullopt},
        {"fit of exactly the margin", {6, 6}, {600, 600}, std::nullopt},
        {"null picture", {800, 600}, {0, 0}, std::nullopt},
        {"zero-wide picture", {800, 600}, {0, 480}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        const std::optional<double> fit = hxViewGeometry::fitViewScale(c.view, c.picture);
        ASSERT_EQ(fit.has_value(), c.expected.has_value());
        if (fit) {
            EXPECT_DOUBLE_EQ(*fit, *c.expected);
        }
    }
}

TEST(HxViewGeometry, PlacementCentresNewItemsAndNewSizesOnly)
{
    // Placement compares the new size with the stored one. None is stored before the first call,
    // so the position passed in is ignored there.
    hxViewGeometry geometry;
    // New item: centred on the picture.
    EXPECT_EQ(geometry.itemPositionFor(QSize(1000, 800), QPointF(0, 0)), QPointF(500, 400));
    geometry.setPictureSize(QSize(1000, 800));
    // Same size: stays where it was dragged.
    EXPECT_EQ(geometry.itemPositionFor(QSize(1000, 800), QPointF(530, 370)), QPointF(530, 370));
    // Another size: centred on its own rectangle, not left where the old picture was.
    EXPECT_EQ(geometry.itemPositionFor(QSize(640, 480), QPointF(500, 400)), QPointF(320, 240));
    EXPECT_EQ(hxViewGeometry::itemOffsetFor(QSize(641, 480)), QPointF(-320.5, -240));
}

TEST(HxViewGeometry, PixelAtTheEdgesOfAThousandPixelRow)
{
    hxViewGeometry geometry;
    geometry.setPictureSize(QSize(1000, 800));
    struct Case { double itemX; int pixelX; bool inside; };
    // Item x is measured from the centre, so the pixel is floor(x + 500). At -500.01 the sum is
    // -0.01, which must go down to -1; truncation would give 0 and count as inside.
    const std::vector<Case> cases = {
        {-500.0, 0, true}, {-499.5, 0, true}, {-0.01, 499, true}, {0.0, 500, true},
        {499.99, 999, true}, {500.0, 1000, false}, {-500.01, -1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.itemX);
        const QPoint pixel = geometry.pixelAt(QPointF(c.itemX, 0.0));
        EXPECT_EQ(pixel.x(), c.pixelX);
        EXPECT_EQ(pixel.y(), 400);
        EXPECT_EQ(geometry.containsPixel(pixel), c.inside);
    }
}

// The pixel is the one whose unit square holds the point, checked against a plain scan.
TEST(HxViewGeometry, PixelAtMatchesAScanOfUnitSquares)
{
    std::mt19937 random(12);
    std::uniform_int_distribution<int> side(1, 60);
    for (int round = 0; round < 200; ++round) {
        const QSize size(side(random), side(random));
        hxViewGeometry geometry;
        geometry.setPictureSize(size);
        // Points spread over twice the picture's extent, so pixels before and past the picture
        // occur too. In picture coordinates they lie from -w/2 to 3w/2, within the scan from -2w
        // to 2w.
        std::uniform_real_distribution<double> x(-size.width(), size.width());
        std::uniform_real_distribution<double> y(-size.height(), size.height());
        const QPointF itemPoint(x(random), y(random));
        const QPointF picturePoint = itemPoint + QPointF(size.width() / 2.0, size.height() / 2.0);
        QPoint expected(-1000, -1000);
        for (int k = -2 * size.width(); k <= 2 * size.width(); ++k) {
            if (k <= picturePoint.x() && picturePoint.x() < k + 1)
                expected.setX(k);
        }
        for (int k = -2 * size.height(); k <= 2 * size.height(); ++k) {
            if (k <= picturePoint.y() && picturePoint.y() < k + 1)
                expected.setY(k);
        }
        SCOPED_TRACE(round);
        EXPECT_EQ(geometry.pixelAt(itemPoint), expected);
    }
}

} // namespace
