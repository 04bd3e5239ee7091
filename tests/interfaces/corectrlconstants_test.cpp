#include "corectrlconstants.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(CoreCtrlConstants, RepeatedCameraKindPairsLeaveFourteenCodes)
{
    EXPECT_EQ(CameraKindNames.size(), 14);
    EXPECT_EQ(CameraKindNames.value(100), QStringLiteral("Virtual Camera(100)"));
    EXPECT_EQ(CameraKindNames.value(110), QStringLiteral("BitFlow(110)"));
    EXPECT_EQ(CameraKindNames.value(230), QStringLiteral("Dalsa(230)"));
    EXPECT_FALSE(CameraKindNames.contains(210));
}

TEST(CoreCtrlConstants, UnassignedPixelFormatsHaveNoText)
{
    EXPECT_EQ(PixelFormatNames.size(), 8);
    EXPECT_EQ(PixelFormatNames.value(1), QStringLiteral("GRAY8"));
    EXPECT_EQ(PixelFormatNames.value(12), QStringLiteral("BGR32"));
    for (int code = 6; code <= 10; ++code)
        EXPECT_FALSE(PixelFormatNames.contains(code)) << code;
    EXPECT_EQ(CameraStateNames.value(3), QStringLiteral("Running"));
}

TEST(CoreCtrlConstants, ParameterTypesKeepTheirIndices)
{
    ASSERT_EQ(std::size(ParamTypeNames), 33u);
    EXPECT_EQ(ParamTypeNames[0], QStringLiteral("INT"));
    EXPECT_EQ(ParamTypeNames[10], QStringLiteral("MAT"));
    EXPECT_EQ(ParamTypeNames[22], QStringLiteral("WORD"));
    EXPECT_EQ(ParamTypeNames[32], QStringLiteral("LIST_LINEF"));
}

// The texts must read right whatever the process's locale is.
TEST(CoreCtrlConstants, UserLevelsIterateInKeyOrderWithTheirChineseTexts)
{
    EXPECT_EQ(UserLevelNames.keys(), (QList<int>{4, 5, 9}));
    EXPECT_EQ(UserLevelNames.value(4), QString::fromUtf8("\xe6\x93\x8d\xe4\xbd\x9c\xe5\x91\x98"));  // 操作员
    EXPECT_EQ(UserLevelNames.value(5), QString::fromUtf8("\xe7\xae\xa1\xe7\x90\x86\xe5\x91\x98"));  // 管理员
    EXPECT_EQ(UserLevelNames.value(9),
              QString::fromUtf8("\xe6\xa0\xb9\xe7\xae\xa1\xe7\x90\x86\xe5\x91\x98"));  // 根管理员
}

} // namespace
