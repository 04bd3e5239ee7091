/*
 * Checks who may change which user by carrying out a table of attempted changes on a real store.
 * The fixture fills the store with five users on three levels; each table row names an actor, an
 * action and a target, and one parameterised test performs it through UserAdministration. An
 * allowed change reports success without an error text, while a refused one must give a text and
 * leave the store as it was.
 */
#include "useradministration.h"

#include "userstore.h"

#include "tempappdir.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr int kFastIterations = 1000;

// A store with one user of each level: "root" (9), "root2" (9), "admin" (5), "admin2" (5), "op" (4).
class UserAdministrationTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        // There is no file yet; loading then succeeds with an empty store, which
        // createRootAdministrator needs. The other users go straight into the store, past the
        // rules under test.
        ASSERT_TRUE(store.load(nullptr));
        ASSERT_TRUE(UserAdministration::createRootAdministrator(store, "root", "rootpass", nullptr));
        for (const auto &user : {std::make_pair("root2", 9), std::make_pair("admin", 5), std::make_pair("admin2", 5),
                                 std::make_pair("op", 4)})
            ASSERT_TRUE(store.addUser(user.first, "password", user.second, nullptr));
    }

    UserStore store{appDir.filePath("user/users.json"), kFastIterations};
};

TEST_F(UserAdministrationTest, TheRootAdministratorIsCreatedFirstAndOnlyThen)
{
    QString error;
    // SetUp has already created users, so a further root administrator is refused by this way,
    // whatever the name.
    EXPECT_FALSE(UserAdministration::createRootAdministrator(store, "late", "latepass", &error));
    EXPECT_FALSE(error.isEmpty());
    // Level 0 is the answer for a name that isn't in the store.
    EXPECT_EQ(store.levelOf("late"), 0);
}

TEST_F(UserAdministrationTest, OnlyLevelsAboveFourManageAndGiveUpToTheirOwnLevel)
{
    EXPECT_FALSE(UserAdministration::mayManage(4));
    EXPECT_TRUE(UserAdministration::mayManage(5));
    EXPECT_TRUE(UserAdministration::mayManage(9));
    EXPECT_TRUE(UserAdministration(store, "op", 4).assignableLevels().isEmpty());
    // The levels end at the actor's own: 5 may give 4 and 5 but not 9.
    EXPECT_EQ(UserAdministration(store, "admin", 5).assignableLevels(), (QList<int>{4, 5}));
    EXPECT_EQ(UserAdministration(store, "root", 9).assignableLevels(), (QList<int>{4, 5, 9}));
}

struct Change
{
    const char *description;
    const char *actor;
    // Handed to UserAdministration as it stands, so it should agree with the level the fixture
    // gave this actor.
    int actorLevel;
    // One of "add", "remove", "password", "level".
    const char *action;
    const char *target;
    int level;  // for "add" and "level"
    bool allowed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Change.
// A failing case then shows its description instead of raw bytes.
void PrintTo(const Change &c, std::ostream *out)
{
    *out << c.description;
}

class UserChangeTest : public UserAdministrationTest, public ::testing::WithParamInterface<Change>
{
};

TEST_P(UserChangeTest, FollowsTheRules)
{
    const Change &c = GetParam();
    UserAdministration admin(store, c.actor, c.actorLevel);
    const QStringList before = store.userNames();
    const int levelBefore = store.levelOf(c.target);
    const QString action = c.action;
    QString error;
    bool done = false;
    // Any text other than the first three, "level" included, ends in changeLevel().
    if (action == "add")
        done = admin.addUser(c.target, "newpassword", c.level, &error);
    else if (action == "remove")
        done = admin.removeUser(c.target, &error);
    else if (action == "password")
        done = admin.changePassword(c.target, "newpassword", &error);
    else
        done = admin.changeLevel(c.target, c.level, &error);
    EXPECT_EQ(done, c.allowed) << error.toStdString();
    EXPECT_EQ(error.isEmpty(), c.allowed);
    if (!c.allowed) {
        EXPECT_EQ(store.userNames(), before);
        EXPECT_EQ(store.levelOf(c.target), levelBefore);
        // The fixture uses "rootpass" and "password", so "newpassword" can be right only if a
        // refused change got through. For a name that doesn't exist it is wrong as well.
        EXPECT_FALSE(store.verify(c.target, "newpassword", nullptr));
    }
}

// Each row runs on a freshly filled store, so a removal in one has no effect on the next. The
// level is 0 where the action doesn't use it. An actor of level 5 reaches users up to 5, such as
// "admin2", but not "root" at 9; on themselves actors may change the password, but not remove or
// lower themselves.
INSTANTIATE_TEST_SUITE_P(
    Rules, UserChangeTest,
    ::testing::Values(
        Change{"an operator adds nobody", "op", 4, "add", "new", 4, false},
        Change{"an operator changes no password", "op", 4, "password", "op", 0, false},
        Change{"an administrator adds an operator", "admin", 5, "add", "new", 4, true},
        Change{"an administrator adds an administrator", "admin", 5, "add", "new", 5, true},
        Change{"an administrator adds no root administrator", "admin", 5, "add", "new", 9, false},
        Change{"an administrator removes an operator", "admin", 5, "remove", "op", 0, true},
        Change{"an administrator removes another administrator", "admin", 5, "remove", "admin2", 0, true},
        Change{"an administrator removes no root administrator", "admin", 5, "remove", "root", 0, false},
        Change{"an administrator changes no root password", "admin", 5, "password", "root", 0, false},
        Change{"an administrator raises nobody to root", "admin", 5, "level", "op", 9, false},
        Change{"an administrator raises an operator", "admin", 5, "level", "op", 5, true},
        Change{"an administrator changes the own password", "admin", 5, "password", "admin", 0, true},
        Change{"nobody removes themselves", "admin", 5, "remove", "admin", 0, false},
        Change{"nobody lowers themselves", "root", 9, "level", "root", 4, false},
        Change{"a root administrator adds a root administrator", "root", 9, "add", "new", 9, true},
        Change{"a root administrator lowers another", "root", 9, "level", "root2", 5, true},
        Change{"a root administrator removes another", "root", 9, "remove", "root2", 0, true},
        Change{"a missing user is not removed", "root", 9, "remove", "ghost", 0, false}));

} // namespace
