#include "falsesamples.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <ostream>

namespace {

struct ChoiceCase
{
    const char *description;
    QMap<QString, double> scores;
    QStringList notRejected;
    QStringList closerHalf;
};

void PrintTo(const ChoiceCase &c, std::ostream *os)
{
    *os << c.description;
}

class FalseSampleChoice : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(FalseSampleChoice, EachRunChoosesItsOwnOthers)
{
    EXPECT_EQ(FalseSamples::notRejected(GetParam().scores), GetParam().notRejected);
    EXPECT_EQ(FalseSamples::closerHalf(GetParam().scores), GetParam().closerHalf);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Libraries, FalseSampleChoice,
    ::testing::Values(
        ChoiceCase{"no other model", {}, {}, {}},
        ChoiceCase{"one other, rejected, is taken by retrain-all", {{"B", DBL_MAX}}, {}, {"B"}},
        ChoiceCase{"two others", {{"B", 0.9}, {"C", 0.2}}, {"B", "C"}, {"C"}},
        ChoiceCase{"0.2, 0.9 and DBL_MAX", {{"B", 0.9}, {"C", 0.2}, {"D", DBL_MAX}}, {"B", "C"}, {"C", "B"}},
        ChoiceCase{"four others", {{"B", 0.4}, {"C", 0.3}, {"D", 0.2}, {"E", 0.1}}, {"B", "C", "D", "E"}, {"E", "D"}},
        ChoiceCase{"five others", {{"B", 5}, {"C", 4}, {"D", 3}, {"E", 2}, {"F", 1}}, {"B", "C", "D", "E", "F"},
                   {"F", "E", "D"}},
        ChoiceCase{"ties keep the name order", {{"B", 0.5}, {"C", 0.5}, {"D", 0.5}}, {"B", "C", "D"}, {"B", "C"}},
        ChoiceCase{"a distance that is no number ranks as a rejection", {{"B", kNaN}, {"C", 0.7}, {"D", DBL_MAX}},
                   {"B", "C"}, {"C", "B"}}));

} // namespace
