#pragma once

#include "passwordhash.h"
#include "userconstants.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// One user of the station.
struct UserAccount
{
    QString name;
    int level = 0;  // UserConstants levels
    PasswordHash password;
};

// The users of the station in the file "user/users.json": names, levels and salted
// password hashes, never a password. Every change is written at once, all or nothing, to
// a file only its owner may read or write (mode 0600, also when an older file had more);
// a change whose write fails is undone. Reports failures as false with a text for the
// operator; logs them without any password. One thread at a time.
class UserStore
{
    Q_DECLARE_TR_FUNCTIONS(UserStore)

public:
    // filePath: the user file. iterations: PBKDF2 count of the hashes made from now on.
    explicit UserStore(QString filePath, int iterations = UserConstants::kPbkdf2Iterations);

    // Reads the file. A missing file is a store without users (true). A file that cannot
    // be read or parsed, or that holds an unusable entry, leaves the store broken: no
    // users, every change refused, false with the reason in *error (may be null).
    bool load(QString *error);
    // The file exists but could not be used; see load.
    bool isBroken() const;
    bool isEmpty() const;

    QStringList userNames() const;
    // The user's level; 0 when there is no such user.
    int levelOf(const QString &name) const;
    // How many users have this level.
    int countOfLevel(int level) const;
    // True, with the level in *level (may be null), when the user exists and the password is theirs.
    bool verify(const QString &name, const QString &password, int *level) const;

    // Adds a user. Refused: a name that is empty, longer than kMaxNameLength, has blanks
    // at either end or a control character, or is taken; a password shorter than
    // kMinPasswordLength (setPassword too; verify takes any stored hash); a level that is
    // not 4, 5 or 9.
    bool addUser(const QString &name, const QString &password, int level, QString *error);
    bool removeUser(const QString &name, QString *error);
    bool setPassword(const QString &name, const QString &password, QString *error);
    bool setLevel(const QString &name, int level, QString *error);

    // Whether a level is one of the three the station knows.
    static bool isKnownLevel(int level);

private:
    int indexOf(const QString &name) const;
    bool checkName(const QString &name, QString *error) const;
    bool checkPassword(const QString &password, QString *error) const;
    bool checkLevel(int level, QString *error) const;
    bool checkUsable(QString *error) const;
    // Applies `change` to a copy of the accounts at the index of the existing user `name`,
    // then commits the copy; false when there is no such user or the write fails.
    bool changeAccount(const QString &name, QString *error,
                       const std::function<void(QVector<UserAccount> &, int)> &change);
    // Writes `accounts` and adopts them; false, with the store unchanged, when the write fails.
    bool commit(const QVector<UserAccount> &accounts, QString *error);

    QString m_filePath;
    int m_iterations;
    QVector<UserAccount> m_accounts;
    bool m_broken = false;
};
