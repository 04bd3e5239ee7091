/*
 * Runs a user store against a JSON file in a temporary application folder. Changes go in through
 * one store and are checked in the raw file, or through a second store that loads the same path
 * and so knows only what was written. Each store is loaded before it is changed. The tests of
 * refusals and damaged files compare the file's bytes before and after, because a failed call has
 * to leave the file as it was.
 */
#include "userstore.h"

#include "qtmessageguard.h"
#include "tempappdir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Hashes in these tests use few iterations; the count is stored with each hash.
constexpr int kFastIterations = 1000;
// Relative to the temporary folder. The folder part matters: one test puts a file in the place of
// "user" to make writing fail.
const QString kFile = QStringLiteral("user/users.json");

class UserStoreTest : public AppDirTest
{
protected:
    // Shares nothing but the path with other stores, so loading it shows what really reached the
    // file.
    UserStore freshStore() const { return UserStore(appDir.filePath(kFile), kFastIterations); }
    // Parses the file itself instead of asking a store. Malformed JSON or a missing "users" list
    // gives an empty array, not an error.
    QJsonArray storedUsers() const
    {
        return QJsonDocument::fromJson(appDir.readFile(kFile)).object().value("users").toArray();
    }

    // The base class is constructed before this member, so the initializer may already use appDir.
    UserStore store = freshStore();
};

TEST_F(UserStoreTest, AMissingFileIsAStoreWithoutUsers)
{
    QString error;
    EXPECT_TRUE(store.load(&error));
    EXPECT_TRUE(store.isEmpty());
    EXPECT_FALSE(store.isBroken());
    // Even an empty password must not match when there is no user. A null level pointer is for
    // callers that need just the yes or no.
    EXPECT_FALSE(store.verify("root", "", nullptr));
}

TEST_F(UserStoreTest, UsersAreKeptAsSaltedHashesAndSurviveAReload)
{
    ASSERT_TRUE(store.load(nullptr));
    QString error;
    ASSERT_TRUE(store.addUser("root", "Secret-Pw1", 9, &error)) << error.toStdString();
    // The password is the same as root's on purpose, so that different hashes can come from the
    // salt alone. The name also checks that non-ASCII text survives the file.
    ASSERT_TRUE(store.addUser("张三", "Secret-Pw1", 4, &error)) << error.toStdString();

    const QByteArray file = appDir.readFile(kFile);
    EXPECT_FALSE(file.contains("Secret-Pw1"));
    // Salt and hash are stored as Base64, so a password that was merely encoded would slip past
    // the plain search above.
    EXPECT_FALSE(file.contains(QByteArray("Secret-Pw1").toBase64()));
    const QJsonArray users = storedUsers();
    // Fatal, because the next lines index the array. Entries stand in the order in which the users
    // were added.
    ASSERT_EQ(users.size(), 2);
    const QJsonObject root = users[0].toObject();
    const QJsonObject operatorUser = users[1].toObject();
    EXPECT_EQ(root.value("level").toInt(), 9);
    EXPECT_EQ(root.value("iterations").toInt(), kFastIterations);
    EXPECT_NE(root.value("salt"), operatorUser.value("salt"));
    EXPECT_NE(root.value("hash"), operatorUser.value("hash")) << "one password, two different hashes";

    UserStore reloaded = freshStore();
    ASSERT_TRUE(reloaded.load(&error)) << error.toStdString();
    EXPECT_EQ(reloaded.userNames(), (QStringList{"root", "张三"}));
    int level = 0;
    EXPECT_TRUE(reloaded.verify("张三", "Secret-Pw1", &level));
    EXPECT_EQ(level, 4);
    // Three near misses: one character of the password differs, the name is spelled in Latin
    // letters, and the case of two letters differs.
    EXPECT_FALSE(reloaded.verify("张三", "Secret-Pw2", &level));
    EXPECT_FALSE(reloaded.verify("zhangsan", "Secret-Pw1", &level));
    EXPECT_FALSE(reloaded.verify("root", "secret-pw1", &level));
}

TEST_F(UserStoreTest, ChangesAreWrittenAtOnce)
{
    ASSERT_TRUE(store.load(nullptr));
    ASSERT_TRUE(store.addUser("root", "rootpass", 9, nullptr));
    ASSERT_TRUE(store.addUser("li", "oldpass1", 4, nullptr));
    QString error;
    ASSERT_TRUE(store.setPassword("li", "newpass1", &error));
    ASSERT_TRUE(store.setLevel("li", 5, &error));

    // Nothing was saved explicitly, so each change above must have written the file itself.
    UserStore reloaded = freshStore();
    ASSERT_TRUE(reloaded.load(nullptr));
    EXPECT_FALSE(reloaded.verify("li", "oldpass1", nullptr));
    EXPECT_TRUE(reloaded.verify("li", "newpass1", nullptr));
    EXPECT_EQ(reloaded.levelOf("li"), 5);

    ASSERT_TRUE(store.removeUser("li", &error));
    // The same object loads a second time and must replace its list. If load() merely added users,
    // "li" would still be there.
    ASSERT_TRUE(reloaded.load(nullptr));
    EXPECT_EQ(reloaded.userNames(), QStringList{"root"});
    EXPECT_FALSE(store.removeUser("li", &error));
    EXPECT_FALSE(store.setPassword("li", "whatever1", &error));
}

// The user file could be read by every account of the machine.
TEST_F(UserStoreTest, TheFileIsForItsOwnerOnlyWhenMadeAndWhenRewritten)
{
    ASSERT_TRUE(store.load(nullptr));
    ASSERT_TRUE(store.addUser("root", "rootpass", 9, nullptr));
    EXPECT_EQ(appDir.fileMode(kFile), 0600u) << "made";
    // As an older station left it.
    ASSERT_TRUE(QFile::setPermissions(appDir.filePath(kFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Proves that the wider mode took effect; otherwise the last check could pass without the
    // rewrite having narrowed anything.
    ASSERT_EQ(appDir.fileMode(kFile), 0644u);
    ASSERT_TRUE(store.addUser("li", "lipass12", 4, nullptr));
    EXPECT_EQ(appDir.fileMode(kFile), 0600u) << "rewritten";
}

// Six characters were enough before; a password set now needs eight, one stored then still works.
TEST_F(UserStoreTest, AShortPasswordIsRefusedWhenSetButAStoredOneStillVerifies)
{
    // Hashed directly and written by hand, because addUser() and setPassword() would refuse six
    // characters.
    PasswordHash earlier = PasswordHash::make("abc123", kFastIterations);
    const QJsonObject entry{{"name", "li"},
                            {"level", 4},
                            {"algorithm", "pbkdf2-sha256"},
                            {"iterations", earlier.iterations},
                            {"salt", QString::fromLatin1(earlier.salt.toBase64())},
                            {"hash", QString::fromLatin1(earlier.hash.toBase64())}};
    appDir.writeFile(kFile, QJsonDocument(QJsonObject{{"users", QJsonArray{entry}}}).toJson());
    ASSERT_TRUE(store.load(nullptr));
    EXPECT_TRUE(store.verify("li", "abc123", nullptr));
    const QByteArray before = appDir.readFile(kFile);
    QString error;
    // Seven characters are one below the limit; the eight at the end of the test are exactly on
    // it.
    EXPECT_FALSE(store.setPassword("li", "abc1234", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(appDir.readFile(kFile), before);
    EXPECT_TRUE(store.setPassword("li", "abc12345", &error)) << error.toStdString();
}

// One set of arguments for addUser() with a single thing wrong, so a refusal has one possible
// cause.
struct RefusedUser
{
    const char *description;
    QString name;
    QString password;
    int level;
};

// Found by GoogleTest through the type's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const RefusedUser &c, std::ostream *out)
{
    *out << c.description;
}

class UserStoreRefusalTest : public UserStoreTest, public ::testing::WithParamInterface<RefusedUser>
{
};

// Root is added first so that there is a file to compare and a name that is already taken.
TEST_P(UserStoreRefusalTest, IsRefusedWithAReasonAndNothingIsWritten)
{
    ASSERT_TRUE(store.load(nullptr));
    ASSERT_TRUE(store.addUser("root", "rootpass", 9, nullptr));
    const QByteArray before = appDir.readFile(kFile);
    QString error;
    EXPECT_FALSE(store.addUser(GetParam().name, GetParam().password, GetParam().level, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(appDir.readFile(kFile), before);
    EXPECT_EQ(store.userNames(), QStringList{"root"});
}

// The values sit next to the limits: a name of 33 characters, a password of 7. "goodpass" has 8
// and is just long enough, so it cannot be what causes the other refusals.
INSTANTIATE_TEST_SUITE_P(
    Inputs, UserStoreRefusalTest,
    ::testing::Values(RefusedUser{"empty name", "", "goodpass", 4},
                      RefusedUser{"blank at the start", " wang", "goodpass", 4},
                      RefusedUser{"blank at the end", "wang ", "goodpass", 4},
                      RefusedUser{"control character", "wa\nng", "goodpass", 4},
                      RefusedUser{"name too long", QString(33, 'a'), "goodpass", 4},
                      RefusedUser{"password too short", "wang", "12345", 4},
                      RefusedUser{"password of 7 characters", "wang", "1234567", 4},
                      RefusedUser{"unknown level", "wang", "goodpass", 7},
                      RefusedUser{"level 0", "wang", "goodpass", 0},
                      RefusedUser{"name taken", "root", "goodpass", 4}));

TEST_F(UserStoreTest, ADamagedFileBreaksTheStoreInsteadOfEmptyingIt)
{
    // Every damaged entry below is a copy of this one with one field changed. Loading it unchanged
    // at the end shows that the rest of the entry was not the reason for a refusal.
    const QJsonObject good{{"name", "root"}, {"level", 9}, {"algorithm", "pbkdf2-sha256"}, {"iterations", 1000},
                           {"salt", "c2FsdHNhbHRzYWx0c2FsdA=="},
                           {"hash", QString::fromLatin1(QByteArray(32, 'x').toBase64())}};
    QJsonObject noHash = good;
    noHash.remove("hash");
    QJsonObject badLevel = good;
    badLevel["level"] = 1;
    QJsonObject plainPassword = good;
    plainPassword["algorithm"] = "plain";
    const struct
    {
        const char *description;
        QByteArray bytes;
    } files[] = {
        {"not JSON", "{users: ["},
        {"no user list", R"({"accounts": []})"},
        {"an entry without hash", QJsonDocument(QJsonObject{{"users", QJsonArray{noHash}}}).toJson()},
        {"an unknown level", QJsonDocument(QJsonObject{{"users", QJsonArray{badLevel}}}).toJson()},
        {"another algorithm", QJsonDocument(QJsonObject{{"users", QJsonArray{plainPassword}}}).toJson()},
        {"a name twice", QJsonDocument(QJsonObject{{"users", QJsonArray{good, good}}}).toJson()},
    };
    QtMessageGuard noPasswordLogged{{"intruder1"}};
    for (const auto &file : files) {
        SCOPED_TRACE(file.description);
        appDir.writeFile(kFile, file.bytes);
        // A new store for each file, so that the broken state of one case cannot reach the next.
        UserStore damaged = freshStore();
        QString error;
        EXPECT_FALSE(damaged.load(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(damaged.isBroken());
        // A missing file gives an empty store too; isBroken() is what tells the two apart.
        EXPECT_TRUE(damaged.isEmpty());
        // Adding a user here would replace the damaged file with a list of one, and the entries
        // that could still be rescued would be gone.
        EXPECT_FALSE(damaged.addUser("intruder", "intruder1", 9, &error));
        EXPECT_EQ(appDir.readFile(kFile), file.bytes);
    }
    appDir.writeFile(kFile, QJsonDocument(QJsonObject{{"users", QJsonArray{good}}}).toJson());
    UserStore intact = freshStore();
    EXPECT_TRUE(intact.load(nullptr)) << "the same entry alone is usable";
}

TEST_F(UserStoreTest, AFailedWriteLeavesTheStoreAsItWas)
{
    // A file where the folder "user" should be.
    appDir.writeFile("user", "not a folder");
    // The path cannot exist below a plain file, and loading treats that like a missing file. The
    // trouble shows only when writing.
    ASSERT_TRUE(store.load(nullptr));
    QtMessageGuard noPasswordLogged{{"rootpass"}};
    QString error;
    EXPECT_FALSE(store.addUser("root", "rootpass", 9, &error));
    EXPECT_FALSE(error.isEmpty());
    // The new user must not stay in memory after the failed write, or the login would work now and
    // be gone after the next load.
    EXPECT_TRUE(store.isEmpty());
    EXPECT_FALSE(store.verify("root", "rootpass", nullptr));
}

TEST_F(UserStoreTest, HashesOfTheStationsCountVerifyInAStoreOfAnotherCount)
{
    // Without a second argument the store hashes with the default count, which is read back from
    // the file below.
    UserStore station(appDir.filePath(kFile));
    ASSERT_TRUE(station.load(nullptr));
    ASSERT_TRUE(station.addUser("root", "rootpass", 9, nullptr));
    EXPECT_EQ(storedUsers()[0].toObject().value("iterations").toInt(), UserConstants::kPbkdf2Iterations);
    ASSERT_TRUE(store.load(nullptr));
    // This store was built with 1000 iterations, so it has to take the count from the entry, not
    // from its own setting.
    EXPECT_TRUE(store.verify("root", "rootpass", nullptr));
}

} // namespace
