#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The user-login module's object: log-in dialog, user manager, log-out and the current
// user. Made by the module's factory UserCtrlCreate; the station owns it and deletes it
// through the virtual destructor. Its meta-object lives in each side's own copy of this
// library, so the station connects to sgCurrentUserInfo by signature and never casts
// the object with qobject_cast. The bool results are not read by the station.
class IUserCtrl : public QObject
{
    Q_OBJECT

public:
    explicit IUserCtrl(QObject *parent = nullptr);
    ~IUserCtrl() override;

    // Shows the log-in dialog over `parent`; true when a user logged in.
    virtual bool showLogin(QWidget *parent) = 0;
    // Shows the user manager over `parent`.
    virtual bool showUserManager(QWidget *parent) = 0;
    // Logs the current user out; true when somebody was logged in.
    virtual bool logout() = 0;
    // The logged-in user's name; empty when nobody is logged in.
    virtual QString currentUserName() = 0;
    // True when nobody is logged in.
    virtual bool isLoggedOut() = 0;

signals:
    // After every log-in and log-out: the user name, the user level (UserLevelNames) and a
    // state, 0 when the user has just logged in and anything else when the user logged out.
    void sgCurrentUserInfo(QString userName, int userLevel, int state);
};
