#pragma once

#include "iuserdialogs.h"

#include <QCoreApplication>

// The module's dialogs as modal windows: QLoginDialog for the log-in and the first
// user, a progress window counting down a log-in's wait, QUserManagerDialog, and a
// warning box titled "提示" with its button labelled "确认". GUI thread only.
class UserDialogs : public IUserDialogs
{
    Q_DECLARE_TR_FUNCTIONS(UserDialogs)

public:
    bool askRootAdministrator(QWidget *parent, Credentials *credentials) override;
    bool askLogin(QWidget *parent, const QStringList &names, Credentials *credentials) override;
    bool waitBeforeCheck(QWidget *parent, const QString &name, int waitMs) override;
    void showUserManager(QWidget *parent, UserAdministration &administration) override;
    void showWarning(QWidget *parent, const QString &text) override;
};
