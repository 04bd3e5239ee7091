#include "hxunsentbudget.h"

#include <gtest/gtest.h>

namespace {

TEST(UnsentBudget, OverTheBudgetTheLargestHolderIsChosenOnceAndNoLongerCounts)
{
    hxUnsentBudget budget(100);
    EXPECT_EQ(budget.report(1, 30).connection, 0u);
    EXPECT_EQ(budget.report(2, 60).connection, 0u);
    EXPECT_EQ(budget.report(3, 10).connection, 0u);   // exactly the budget is allowed
    EXPECT_EQ(budget.total_bytes(), 100);

    // A small holder's report takes the total over: the largest one goes, not the reporter.
    const hxUnsentBudget::Overrun overrun = budget.report(3, 20);
    EXPECT_EQ(overrun.connection, 2u);
    EXPECT_EQ(overrun.heldBytes, 60);
    EXPECT_EQ(overrun.totalBytes, 110);
    EXPECT_EQ(budget.total_bytes(), 50);
    // The chosen one is being closed: what it reports meanwhile is not counted again.
    EXPECT_EQ(budget.report(2, 500).connection, 0u);
    EXPECT_EQ(budget.total_bytes(), 50);
}

TEST(UnsentBudget, ReportsReplaceAConnectionsShareAndForgettingFreesItsIdAndBytes)
{
    hxUnsentBudget budget(100);
    budget.report(1, 90);
    budget.report(1, 5);   // it has drained
    EXPECT_EQ(budget.report(2, 95).connection, 0u);
    EXPECT_EQ(budget.total_bytes(), 100);
    EXPECT_EQ(budget.report(1, 6).connection, 2u);   // one byte over: the larger goes
    budget.forget(2);
    budget.forget(1);
    EXPECT_EQ(budget.total_bytes(), 0);
    // A forgotten id that comes back is a new connection, counted again.
    EXPECT_EQ(budget.report(2, 101).connection, 2u);
}

} // namespace
