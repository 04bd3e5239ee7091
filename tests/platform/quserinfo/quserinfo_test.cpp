/*
 * Tests the user module against a real user file in a temporary application directory, with its
 * dialogs replaced by a script. showLogin() asks for the first root administrator when there are
 * no users, otherwise for a name and password, and repeats the question after a refusal until it
 * succeeds or is cancelled. A success is announced by the signal sgCurrentUserInfo; a refusal
 * brings a warning, a row in the log database and, after several, a wait before the next check.
 * The last test loads the built module and makes the object through its factory.
 */
#include "quserinfo.h"

#include "dllloader.h"
#include "iuserdialogs.h"
#include "moduleentries.h"
#include "qtmessageguard.h"
#include "sqliteprobe.h"
#include "tempappdir.h"
#include "useradministration.h"
#include "userstore.h"

#include <QFile>
#include <QLibrary>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace {

using Credentials = IUserDialogs::Credentials;

// Answers the module's dialogs from a script: each question takes the next prepared
// answer (none left, or an empty optional: cancelled). The script is shared, so the
// test reads it after the module took the dialogs.
class ScriptedUserDialogs : public IUserDialogs
{
public:
    struct Script
    {
        // An empty optional cancels one question and is used up; later answers stay for the next
        // call.
        std::deque<std::optional<Credentials>> rootAnswers;
        std::deque<std::optional<Credentials>> loginAnswers;
        // Runs while the user manager is "open"; left empty, the manager closes without a change.
        std::function<void(UserAdministration &)> manage;
        QStringList asked;        // "root", "login", "manager" in order
        QStringList offeredNames; // of the last log-in question
        QStringList warnings;
        QList<int> waits;          // milliseconds of each wait before a check, in order
        bool cancelWaits = false;
    };

    explicit ScriptedUserDialogs(std::shared_ptr<Script> script)
        : m_script(std::move(script))
    {
    }

    bool askRootAdministrator(QWidget *, Credentials *credentials) override
    {
        m_script->asked << "root";
        return answer(m_script->rootAnswers, credentials);
    }
    bool askLogin(QWidget *, const QStringList &names, Credentials *credentials) override
    {
        m_script->asked << "login";
        m_script->offeredNames = names;
        return answer(m_script->loginAnswers, credentials);
    }
    // Returns at once instead of sleeping, so a test can go through waits of many seconds without
    // spending them.
    bool waitBeforeCheck(QWidget *, const QString &, int waitMs) override
    {
        m_script->waits << waitMs;
        return !m_script->cancelWaits;
    }
    void showUserManager(QWidget *, UserAdministration &administration) override
    {
        m_script->asked << "manager";
        if (m_script->manage)
            m_script->manage(administration);
    }
    void showWarning(QWidget *, const QString &text) override { m_script->warnings << text; }

private:
    // The credentials are written only for a real answer; on cancel they keep what the caller put
    // in. The front entry is copied before pop_front, as a reference to it would dangle
    // afterwards.
    static bool answer(std::deque<std::optional<Credentials>> &answers, Credentials *credentials)
    {
        if (answers.empty())
            return false;
        const std::optional<Credentials> next = answers.front();
        answers.pop_front();
        if (next)
            *credentials = *next;
        return next.has_value();
    }

    std::shared_ptr<Script> m_script;
};

// The module object exists before a test body calls seed(), yet its log-in finds the seeded users,
// so the user file must not be taken as read at construction.
class QUserInfoTest : public AppDirTest
{
protected:
    // A store with these users, written as the module would write it.
    void seed(const QVector<QPair<QString, int>> &users)
    {
        // Each seeded user gets the name plus "-password" as password, for example "op-password"
        // for "op".
        UserStore store(appDir.filePath("user/users.json"), 1000);
        ASSERT_TRUE(store.load(nullptr));
        for (const auto &user : users)
            ASSERT_TRUE(store.addUser(user.first, user.first + "-password", user.second, nullptr));
    }

    // The order of these members matters: the script must exist before the module's dialogs
    // receive it, and the module before the spy connects to it. The spy thus catches announcements
    // from the first log-in on.
    std::shared_ptr<ScriptedUserDialogs::Script> script = std::make_shared<ScriptedUserDialogs::Script>();
    QUserInfo users{appDir.path(), std::make_unique<ScriptedUserDialogs>(script)};
    QSignalSpy announced{&users, SIGNAL(sgCurrentUserInfo(QString, int, int))};
};

TEST_F(QUserInfoTest, WithoutUsersTheRootAdministratorIsCreatedFirst)
{
    EXPECT_TRUE(users.isLoggedOut());
    // The first password is refused with a warning and the question comes again. The second one
    // creates the user and logs it in at once, with no separate log-in question.
    script->rootAnswers = {Credentials{"root", "short"}, Credentials{"root", "Root-Secret9"}};
    ASSERT_TRUE(users.showLogin(nullptr));
    EXPECT_EQ(script->asked, (QStringList{"root", "root"})) << "asked again after the refused password";
    EXPECT_EQ(script->warnings.size(), 1);

    ASSERT_EQ(announced.size(), 1);
    // The arguments are name, level and state: 0 for a log-in, 1 for a log-out.
    EXPECT_EQ(announced[0], (QVariantList{"root", 9, 0}));
    EXPECT_EQ(users.currentUserName(), "root");
    EXPECT_EQ(users.currentUserLevel(), 9);
    EXPECT_FALSE(users.isLoggedOut());
    const QByteArray file = appDir.readFile("user/users.json");
    EXPECT_TRUE(file.contains("\"root\""));
    // The name is stored readably, the password is not.
    EXPECT_FALSE(file.contains("Root-Secret9"));
}

TEST_F(QUserInfoTest, CancellingTheFirstUserCreatesNobody)
{
    // No answers were prepared, so the first question is already cancelled. As no file is written,
    // the module still has no users.
    ASSERT_FALSE(users.showLogin(nullptr));
    EXPECT_EQ(script->asked, QStringList{"root"});
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_FALSE(QFile::exists(appDir.filePath("user/users.json")));
    EXPECT_TRUE(users.isLoggedOut());
}

TEST_F(QUserInfoTest, ALogInSucceedsOnlyWithTheRightPasswordAndLogsNoPassword)
{
    seed({{"root", 9}, {"op", 4}});
    // The second attempt uses a password that is right for "op" under a name that doesn't exist;
    // it must be refused like a wrong password.
    script->loginAnswers = {Credentials{"op", "Wrong-Pass1"}, Credentials{"nobody", "op-password"},
                            Credentials{"op", "op-password"}};
    QtMessageGuard guard({QStringLiteral("Wrong-Pass1"), QStringLiteral("op-password")});
    ASSERT_TRUE(users.showLogin(nullptr));
    EXPECT_EQ(script->asked, (QStringList{"login", "login", "login"})) << "no root question once users exist";
    EXPECT_EQ(script->offeredNames, (QStringList{"root", "op"}));
    EXPECT_EQ(script->warnings.size(), 2);
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0], (QVariantList{"op", 4, 0}));
    int refusals = 0;
    for (const QString &message : guard.messages())
        refusals += message.contains("log-in refused") ? 1 : 0;
    EXPECT_EQ(refusals, 2);
}

// 30 wrong passwords for "root", then the right one, logged in at a steady 0.2 s each.
TEST_F(QUserInfoTest, AfterThreeRefusalsEachAttemptWaitsLongerUntilASuccess)
{
    seed({{"root", 9}, {"op", 4}});
    const Credentials wrong{"root", "Wrong-Pass1"};
    // Root's first three refusals are free and the one for "op" doesn't add to them. Root's next
    // two wrong tries wait 1000 and 2000, and even the right password waits 4000, because the wait
    // comes before the check. Attempts without a wait never reach waitBeforeCheck, so no zeros are
    // recorded.
    script->loginAnswers = {wrong, wrong, wrong, Credentials{"op", "Wrong-Pass1"}, wrong, wrong,
                            Credentials{"root", "root-password"}};
    ASSERT_TRUE(users.showLogin(nullptr));
    // Each attempt's wait, the name tried for: a name of its own counts apart.
    EXPECT_EQ(script->waits, (QList<int>{1000, 2000, 4000})) << "the fourth, fifth and sixth for root";
    // Five refusals for root and one for "op".
    EXPECT_EQ(script->warnings.size(), 6);
    EXPECT_EQ(users.currentUserName(), "root");

    // The success started root afresh.
    script->loginAnswers = {wrong, wrong, wrong, wrong};
    script->waits.clear();
    EXPECT_FALSE(users.showLogin(nullptr));
    // Three free refusals again, then 1000 before the fourth. With the answers used up, the next
    // question is cancelled and showLogin() returns false.
    EXPECT_EQ(script->waits, QList<int>{1000});

    // A cancelled wait checks nothing: no refusal, no longer wait.
    script->cancelWaits = true;
    script->loginAnswers = {Credentials{"root", "root-password"}};
    script->waits.clear();
    EXPECT_FALSE(users.showLogin(nullptr));
    // Four refusals stand since the success, so this attempt would wait 2000. The password is
    // right, yet nobody is logged in because the check is never made.
    EXPECT_EQ(script->waits, QList<int>{2000});
    EXPECT_EQ(announced.size(), 1) << "only the one log-in";
}

TEST_F(QUserInfoTest, EachRefusalIsARowOfTheLogTableWithTheNameAndNoPassword)
{
    seed({{"root", 9}});
    script->loginAnswers = {Credentials{"root", "Wrong-Pass1"}, Credentials{"nobody", "Wrong-Pass2"},
                            Credentials{"root", "root-password"}};
    ASSERT_TRUE(users.showLogin(nullptr));
    const SqliteProbe database(appDir.filePath("wheelhubkz.db"));
    // Ordering by uid gives the rows in the order of the attempts. The message is the tried name,
    // a colon and the refusal text, also for a name that isn't in the store.
    EXPECT_EQ(database.rows("select message, class from warningtable order by uid"),
              (QList<QVariantList>{{"root:登录被拒绝，用户名或密码错误", "5"}, {"nobody:登录被拒绝，用户名或密码错误", "5"}}));
    // Looks through every column, so a password kept outside the message would be found too.
    for (const QVariantList &row : database.rows("select * from warningtable")) {
        for (const QVariant &value : row)
            EXPECT_FALSE(value.toString().contains("Wrong-Pass")) << value.toString().toStdString();
    }
}

TEST_F(QUserInfoTest, LogOutAnnouncesStateOneOnce)
{
    seed({{"root", 9}});
    script->loginAnswers = {Credentials{"root", "root-password"}};
    ASSERT_TRUE(users.showLogin(nullptr));
    EXPECT_TRUE(users.logout());
    // The second call finds nobody logged in: it returns false and sends no signal, so the count
    // below stays at two.
    EXPECT_FALSE(users.logout());
    ASSERT_EQ(announced.size(), 2);
    EXPECT_EQ(announced[1], (QVariantList{"", 0, 1}));
    EXPECT_TRUE(users.isLoggedOut());
    EXPECT_EQ(users.currentUserName(), "");
}

TEST_F(QUserInfoTest, TheUserManagerOpensOnlyAboveLevelFour)
{
    seed({{"root", 9}, {"admin", 5}, {"op", 4}});
    EXPECT_FALSE(users.showUserManager(nullptr)) << "nobody logged in";
    // One answer for each showLogin() call: the first takes "op" and leaves "admin" for the
    // second.
    script->loginAnswers = {Credentials{"op", "op-password"}, Credentials{"admin", "admin-password"}};
    ASSERT_TRUE(users.showLogin(nullptr));
    EXPECT_FALSE(users.showUserManager(nullptr));
    // One warning for nobody being logged in, one for level 4 being too low.
    EXPECT_EQ(script->warnings.size(), 2);
    EXPECT_FALSE(script->asked.contains("manager"));

    // No log-out in between: a new log-in replaces the current user.
    ASSERT_TRUE(users.showLogin(nullptr));
    script->manage = [](UserAdministration &administration) {
        EXPECT_TRUE(administration.addUser("new-op", "new-password", 4, nullptr));
        EXPECT_FALSE(administration.removeUser("root", nullptr)) << "the administrator's own rules";
    };
    ASSERT_TRUE(users.showUserManager(nullptr));
    EXPECT_EQ(script->asked.last(), "manager");
    // A fresh store reads the file again, which shows that the manager's change was saved and not
    // just held in memory.
    UserStore reread(appDir.filePath("user/users.json"));
    ASSERT_TRUE(reread.load(nullptr));
    EXPECT_EQ(reread.userNames(), (QStringList{"root", "admin", "op", "new-op"}));
}

// A file that can't be read is not the same as no users: offering a new root administrator here
// could overwrite the existing users. The module warns, asks nothing and leaves the content as it
// was.
TEST_F(QUserInfoTest, ADamagedUserFileOffersNoRootAdministrator)
{
    appDir.writeFile("user/users.json", "{ damaged");
    EXPECT_FALSE(users.showLogin(nullptr));
    EXPECT_TRUE(script->asked.isEmpty());
    EXPECT_EQ(script->warnings.size(), 1);
    EXPECT_EQ(appDir.readFile("user/users.json"), "{ damaged");
}

TEST(QUserInfoModule, TheFactoryMakesAUserObjectOfItsApplicationDirectory)
{
    TempAppDir appDir;
    const QString installed = appDir.filePath(QStringLiteral("lib%1.so").arg(ModuleEntries::kUserModule));
    ASSERT_TRUE(QFile::link(QStringLiteral(HX_TEST_USER_MODULE), installed));
    // Found and loaded as the station does it: by absolute path in the application directory.
    const QString located = DllLoader::locate(QStringList(), QString::fromLatin1(ModuleEntries::kUserModule));
    ASSERT_EQ(located, installed);
    QLibrary module(located);
    // resolve() gives an untyped function pointer, so the cast is right only while UserFactory
    // matches the function the module exports.
    const auto create = reinterpret_cast<ModuleEntries::UserFactory>(module.resolve(ModuleEntries::kUserFactory));
    ASSERT_NE(create, nullptr) << module.errorString().toStdString();
    std::unique_ptr<IUserCtrl> user(create());
    ASSERT_NE(user, nullptr);
    // The signal is looked up by its text at run time; isValid() below fails if the loaded object
    // has no signal of exactly this signature.
    QSignalSpy announced(user.get(), SIGNAL(sgCurrentUserInfo(QString, int, int)));
    EXPECT_TRUE(announced.isValid());
    EXPECT_TRUE(user->isLoggedOut());
    EXPECT_FALSE(user->logout());
    EXPECT_EQ(user->currentUserName(), "");
    // The object goes before the module, because its destructor is code inside the module.
    user.reset();
    module.unload();
}

} // namespace
