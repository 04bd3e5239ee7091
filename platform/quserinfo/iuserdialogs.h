#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class UserAdministration;

// The dialogs of the user-login module. The module calls them through this interface so
// tests can answer in place of the operator.
class IUserDialogs
{
public:
    // What a log-in or the first user's dialog returns.
    struct Credentials
    {
        QString name;
        QString password;
    };

    virtual ~IUserDialogs() = default;

    // Asks for the first user, the root administrator: a name and a password entered twice
    // (the dialog checks that both agree). False when cancelled.
    virtual bool askRootAdministrator(QWidget *parent, Credentials *credentials) = 0;
    // Asks for a name (offering `names`) and a password. False when cancelled.
    virtual bool askLogin(QWidget *parent, const QStringList &names, Credentials *credentials) = 0;
    // Says that the log-in of `name` is checked only after waitMs milliseconds, counting
    // down, and returns when they have passed; the event loop runs meanwhile. False when the
    // operator cancels the wait: the log-in is then not checked.
    virtual bool waitBeforeCheck(QWidget *parent, const QString &name, int waitMs) = 0;
    // Shows the user manager, which changes users through `administration`, until it is closed.
    virtual void showUserManager(QWidget *parent, UserAdministration &administration) = 0;
    // Shows a warning and returns once the operator has confirmed it.
    virtual void showWarning(QWidget *parent, const QString &text) = 0;
};
