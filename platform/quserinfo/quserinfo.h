#pragma once

#include "iuserdialogs.h"
#include "loginbackoff.h"
#include "refusedloginlog.h"
#include "userstore.h"

#include "iuserctrl.h"

#include <memory>

// The user-login module's object: the log-in dialog (which, while no user exists, asks
// for the root administrator first), the user manager for levels above 4, log-out and
// the current user. Every log-in and log-out is announced through sgCurrentUserInfo
// (state 0 after a log-in, 1 after a log-out, which reports an empty name and level 0).
// A refused log-in is logged, and filed in the result database's log table, with the user
// name, never the password; after a few in a row for one name each further attempt for it
// waits longer before it is checked (LogInBackoff). GUI thread only.
class QUserInfo : public IUserCtrl
{
    Q_OBJECT

public:
    // appDir: the application directory ("user/users.json" and the result database lie
    // under it). dialogs: the module's dialogs; null gives the modal dialogs.
    explicit QUserInfo(const QString &appDir, std::unique_ptr<IUserDialogs> dialogs = nullptr);
    ~QUserInfo() override;

    // Reads the user file again, then asks for the root administrator (no user yet) or
    // for a log-in until one succeeds or the operator cancels. True when a user logged in.
    bool showLogin(QWidget *parent) override;
    // Opens the user manager for the current user; refused (with a warning) below level 5.
    bool showUserManager(QWidget *parent) override;
    bool logout() override;
    QString currentUserName() override;
    bool isLoggedOut() override;
    // The current user's level; 0 when nobody is logged in.
    int currentUserLevel() const;

private:
    bool createRootAdministrator(QWidget *parent);
    bool logIn(QWidget *parent);
    void setCurrentUser(const QString &name, int level, int state);

    UserStore m_store;
    LogInBackoff m_backoff;
    RefusedLogInLog m_refusals;
    std::unique_ptr<IUserDialogs> m_dialogs;
    QString m_userName;
    int m_userLevel = 0;
};
