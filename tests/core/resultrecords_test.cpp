/*
 * Pins the values that a default-constructed result record holds before anything fills it in, so
 * that a changed default initialiser fails here.
 */
#include "resultrecords.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultRecords, DefaultsMarkNothingRecognisedAndNothingPositioned)
{
    const Result2Ui result;
    EXPECT_TRUE(result.modeName.isEmpty());
    EXPECT_DOUBLE_EQ(result.minDis, 1000.0);
    EXPECT_TRUE(result.pixSource.isNull());

    const LocateResult locate;
    EXPECT_EQ(locate.flag, 1);
    EXPECT_EQ(locate.name, QStringLiteral("NG"));
    EXPECT_DOUBLE_EQ(locate.angle, 0.0);
    EXPECT_EQ(locate.resultType, -1);
}

} // namespace
