/*
 * Checks how application paths are built: joining parts whose separators are mixed, resolving
 * against a directory that TempAppDir puts in place of the executable's, and converting a path to
 * a UTF-8 std::string.
 */
#include "hxapppaths.h"
#include "tempappdir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

struct JoinCase
{
    const char *base;
    const char *relative;
    const char *expected;
};

TEST(HxAppPaths, JoinTurnsBackslashesIntoSlashesWithOneSeparator)
{
    // An empty base adds no leading slash, so "" with "\x\y" gives "x/y", while "/" with "\x"
    // gives "/x" and not "//x".
    const JoinCase cases[] = {
        {"/app", "\\user\\selfdefine.json", "/app/user/selfdefine.json"},
        {"/app/", "\\pattern\\template\\", "/app/pattern/template/"},
        {"/app", "user/standparam.ini", "/app/user/standparam.ini"},
        {"/app", "", "/app"},
        {"/", "\\x", "/x"},
        {"", "\\x\\y", "x/y"},
    };
    for (const JoinCase &c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.relative);
        EXPECT_EQ(hxAppPaths::join(QString::fromUtf8(c.base), QString::fromUtf8(c.relative)).toStdString(),
                  c.expected);
    }
}

TEST(HxAppPaths, OverrideReplacesApplicationDirectoryUntilReset)
{
    // Read before the override exists, so that the last check compares with the value that must
    // return once TempAppDir is destroyed.
    const QString executableDir = QCoreApplication::applicationDirPath();
    {
        TempAppDir dir;
        EXPECT_EQ(hxAppPaths::appDir(), dir.path());
        EXPECT_EQ(hxAppPaths::path("\\user\\model.json"), dir.path() + "/user/model.json");
    }
    EXPECT_EQ(hxAppPaths::appDir(), executableDir);
}

TEST(HxAppPaths, CvPathKeepsNonAsciiNamesAsUtf8)
{
    const QString name = QString::fromUtf8("/tmp/轮毂/model.yml");
    EXPECT_EQ(hxAppPaths::toCvPath(name), std::string("/tmp/轮毂/model.yml"));
}

} // namespace
