#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class UserStore;

// The rules of the user manager, for the user who is logged in (the actor): only levels
// above 4 manage users; an actor gives, changes and removes only levels up to their own
// (an administrator never touches a root administrator); nobody removes themselves or
// changes their own level, so the last root administrator always stays. Refusals
// return false with a text for the operator.
class UserAdministration
{
    Q_DECLARE_TR_FUNCTIONS(UserAdministration)

public:
    UserAdministration(UserStore &store, QString actorName, int actorLevel);

    // Whether a user of this level may open the user manager.
    static bool mayManage(int level);
    // Makes the first user, a root administrator; refused once any user exists.
    static bool createRootAdministrator(UserStore &store, const QString &name, const QString &password,
                                        QString *error);

    // The levels the actor may give, lowest first.
    QList<int> assignableLevels() const;
    // Whether the actor may change or remove this existing user.
    bool mayChange(const QString &name) const;

    bool addUser(const QString &name, const QString &password, int level, QString *error);
    bool removeUser(const QString &name, QString *error);
    // The actor's own password included.
    bool changePassword(const QString &name, const QString &password, QString *error);
    bool changeLevel(const QString &name, int level, QString *error);

    const UserStore &store() const;

private:
    bool checkManager(QString *error) const;
    bool checkTarget(const QString &name, QString *error) const;
    bool checkAssignable(int level, QString *error) const;
    bool checkNotSelf(const QString &name, QString *error) const;

    UserStore &m_store;
    QString m_actorName;
    int m_actorLevel;
};
