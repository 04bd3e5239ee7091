/*
 * Builds each dialog on the stack, runs it with exec() and returns when it closes, so callers see
 * plain blocking calls. Both log-in forms share ask().
 */
#include "userdialogs.h"

#include "qlogindialog.h"
#include "qusermanagerdialog.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// How often the countdown of a log-in's wait is refreshed, milliseconds.
constexpr int kCountdownStepMs = 100;

bool ask(QLoginDialog &dialog, IUserDialogs::Credentials *credentials)
{
    // On cancel the caller's credentials keep what they held before.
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

bool UserDialogs::waitBeforeCheck(QWidget *parent, const QString &name, int waitMs)
{
    QProgressDialog dialog(parent);
    dialog.setWindowTitle(tr("提示"));
    dialog.setCancelButtonText(tr("取消"));
    dialog.setRange(0, waitMs);
    dialog.setMinimumDuration(0);
    QElapsedTimer waited;
    QTimer countdown;
    const auto refresh = [&] {
        // Reads the clock instead of counting ticks, so late ticks don't lengthen the wait. The
        // cut makes the value land exactly on the maximum: 1040 ms of 1000 count as 1000.
        const int passed = int(qMin<qint64>(waited.elapsed(), waitMs));
        // Rounding up keeps the display at 1 until the time is over: after 900 of 1000 ms, 0.1 s
        // is shown as 1.
        const int secondsLeft = int(std::ceil((waitMs - passed) / 1000.0));
        dialog.setLabelText(tr("用户 %1 多次登录失败, %2 秒后验证密码").arg(name).arg(secondsLeft));
        // Reaching the end resets the dialog, which hides it and so ends exec().
        dialog.setValue(passed);
    };
    QObject::connect(&countdown, &QTimer::timeout, &dialog, refresh);
    waited.start();
    // Fills in the label before the window appears, not only at the first tick 100 ms later.
    refresh();
    countdown.start(kCountdownStepMs);
    dialog.exec();
    // Running out resets the dialog without marking it cancelled, so only the operator's cancel
    // gives false.
    return !dialog.wasCanceled();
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
