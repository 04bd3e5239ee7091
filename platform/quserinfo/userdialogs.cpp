#include "userdialogs.h"

#include "qlogindialog.h"
#include "qusermanagerdialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

bool ask(QLoginDialog &dialog, IUserDialogs::Credentials *credentials)
{
    if (dialog.exec() != QDialog::Accepted)
        return false;
    credentials->name = dialog.userName();
    credentials->password = dialog.password();
    return true;
}

} // namespace

bool UserDialogs::askRootAdministrator(QWidget *parent, Credentials *credentials)
{
    QLoginDialog dialog(QLoginDialog::Mode::CreateRoot, {}, parent);
    return ask(dialog, credentials);
}

bool UserDialogs::askLogin(QWidget *parent, const QStringList &names, Credentials *credentials)
{
    QLoginDialog dialog(QLoginDialog::Mode::LogIn, names, parent);
    return ask(dialog, credentials);
}

void UserDialogs::showUserManager(QWidget *parent, UserAdministration &administration)
{
    QUserManagerDialog dialog(administration, parent);
    dialog.exec();
}

void UserDialogs::showWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("提示"), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(tr("确认"));
    box.exec();
}
