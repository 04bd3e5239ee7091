/*
 * Checks the conversion between a model's stored distance threshold and the percentage shown for
 * it, where 0 stands for the largest own distance (trueMax) and 100 for the smallest foreign one
 * (falseMin). The table drives percentage() through ordinary, degenerate and overflowing input.
 * The remaining tests cover when the slider may be moved and how threshold() and percentage() undo
 * each other, up to the loss from truncation.
 */
#include "thresholdscale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

namespace {

struct PercentageCase
{
    const char *description;
    double disThre;
    double falseMin;
    double trueMax;
    int percentage;
};

// GoogleTest finds this overload by the argument's type and prints the description instead of the
// raw bytes of the case.
void PrintTo(const PercentageCase &c, std::ostream *os)
{
    *os << c.description;
}

class ThresholdPercentage : public ::testing::TestWithParam<PercentageCase>
{
};

TEST_P(ThresholdPercentage, ShowsTheThresholdBetweenOwnAndForeignDistances)
{
    const PercentageCase &c = GetParam();
    EXPECT_EQ(ThresholdScale::percentage(c.disThre, c.falseMin, c.trueMax), c.percentage);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The expected values follow (disThre - trueMax) / (falseMin - trueMax) * 100, cut towards zero:
// for 0.5, 3.0, 1.0 that is -0.5 / 2 * 100 = -25. A range that is empty, reversed or not finite
// gives 0. A finite quotient too large for int is clamped, but one that overflows to infinity,
// such as 1e300 / 1e-12, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThresholdPercentage,
    ::testing::Values(PercentageCase{"halfway", 2.0, 3.0, 1.0, 50},
                      PercentageCase{"largest double stands for falseMin", DBL_MAX, 3.0, 1.0, 100},
                      PercentageCase{"39.999... truncates to 39", 1.4, 2.0, 1.0, 39},
                      PercentageCase{"at trueMax", 1.0, 2.0, 1.0, 0},
                      PercentageCase{"beyond falseMin", 5.0, 3.0, 1.0, 200},
                      PercentageCase{"below trueMax", 0.5, 3.0, 1.0, -25},
                      PercentageCase{"falseMin below trueMax", 2.0, 1.0, 3.0, 0},
                      PercentageCase{"falseMin equals trueMax", 2.0, 1.0, 1.0, 0},
                      PercentageCase{"NaN threshold", kNaN, 3.0, 1.0, 0},
                      PercentageCase{"NaN falseMin", 2.0, kNaN, 1.0, 0},
                      PercentageCase{"infinite falseMin", 2.0, kInf, 1.0, 0},
                      PercentageCase{"huge quotient clamps", 1e15, 2.0, 1.0, INT_MAX},
                      PercentageCase{"huge negative quotient clamps", -1e15, 2.0, 1.0, INT_MIN},
                      PercentageCase{"infinite quotient", 1e300, 1.0 + 1e-12, 1.0, 0},
                      PercentageCase{"untrained: all defaults", DBL_MAX, -1.0, DBL_MIN, 0}));

TEST(ThresholdScaleTest, SliderIsAdjustableOnlyWithForeignDistances)
{
    EXPECT_FALSE(ThresholdScale::adjustable(-1.0));
    // The limit itself is not adjustable, while the next double towards zero is, so the comparison
    // is strict.
    EXPECT_FALSE(ThresholdScale::adjustable(-4.8366978272229995e-26));
    EXPECT_TRUE(ThresholdScale::adjustable(std::nextafter(-4.8366978272229995e-26, 0.0)));
    EXPECT_TRUE(ThresholdScale::adjustable(0.0));
    EXPECT_TRUE(ThresholdScale::adjustable(3.0));
}

TEST(ThresholdScaleTest, StoredThresholdIsTheInverseOfTheShownPercentage)
{
    EXPECT_DOUBLE_EQ(ThresholdScale::threshold(0, 2.0, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(ThresholdScale::threshold(100, 2.0, 1.0), 2.0);
    EXPECT_EQ(ThresholdScale::threshold(40, 2.0, 1.0), 1.4);
    // In binary 1.4 - 1.0 comes out slightly below 0.4, so 40 is stored as 1.4 and shown as 39.
    EXPECT_EQ(ThresholdScale::percentage(ThresholdScale::threshold(40, 2.0, 1.0), 2.0, 1.0), 39);
    for (int position = 0; position <= 100; position += 5) {
        const double stored = ThresholdScale::threshold(position, 4.0, 0.5);
        const int shown = ThresholdScale::percentage(stored, 4.0, 0.5);
        // Truncation may cost one percent but must never add one or lose more.
        EXPECT_TRUE(shown == position || shown == position - 1) << position;
    }
}

} // namespace
