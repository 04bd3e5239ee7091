/*
 * Runs log-in, user management and log-out on one user store. Showing the log-in or the user
 * manager first loads the store again and stops with a warning if that fails. An empty store leads
 * to creating the first user, any other to the log-in loop. Every change of the current user goes
 * through setCurrentUser(), and an empty m_userName is what counts as logged out.
 */
#include "quserinfo.h"

#include "useradministration.h"
#include "userconstants.h"
#include "userdialogs.h"
#include "userlog.h"

#include "hxapppaths.h"
#include "resultdbconstants.h"

namespace {

// States of sgCurrentUserInfo.
constexpr int kLoggedIn = 0;
constexpr int kLoggedOut = 1;

} // namespace

QUserInfo::QUserInfo(const QString &appDir, std::unique_ptr<IUserDialogs> dialogs)
    : m_store(hxAppPaths::join(appDir, QLatin1String(UserConstants::kUsersFile)))
    , m_refusals(hxAppPaths::join(appDir, QLatin1String(ResultDb::kFileName)))
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<UserDialogs>())
{
}

QUserInfo::~QUserInfo() = default;

// A failed load or a cancelled dialog leaves the current user as it was, so somebody logged in
// before stays logged in.
bool QUserInfo::showLogin(QWidget *parent)
{
    QString error;
    if (!m_store.load(&error)) {
        m_dialogs->showWarning(parent, error);
        return false;
    }
    return m_store.isEmpty() ? createRootAdministrator(parent) : logIn(parent);
}

bool QUserInfo::showUserManager(QWidget *parent)
{
    if (isLoggedOut() || !UserAdministration::mayManage(m_userLevel)) {
        m_dialogs->showWarning(parent, tr("当前用户没有管理用户的权限"));
        return false;
    }
    QString error;
    if (!m_store.load(&error)) {
        m_dialogs->showWarning(parent, error);
        return false;
    }
    // Works on m_store itself by reference, while the actor's name and level are those at the time
    // of opening.
    UserAdministration administration(m_store, m_userName, m_userLevel);
    m_dialogs->showUserManager(parent, administration);
    return true;
}

bool QUserInfo::logout()
{
    // A second log-out in a row returns false and emits no signal.
    if (isLoggedOut())
        return false;
    setCurrentUser(QString(), 0, kLoggedOut);
    return true;
}

QString QUserInfo::currentUserName()
{
    return m_userName;
}

bool QUserInfo::isLoggedOut()
{
    return m_userName.isEmpty();
}

int QUserInfo::currentUserLevel() const
{
    return m_userLevel;
}

bool QUserInfo::createRootAdministrator(QWidget *parent)
{
    IUserDialogs::Credentials root;
    // A refused name or password shows the reason and asks again; only cancelling ends the loop
    // with false.
    while (m_dialogs->askRootAdministrator(parent, &root)) {
        QString error;
        if (UserAdministration::createRootAdministrator(m_store, root.name, root.password, &error)) {
            qCInfo(hxUserLog).noquote() << "the root administrator" << root.name << "was created";
            setCurrentUser(root.name, UserConstants::kRootLevel, kLoggedIn);
            return true;
        }
        m_dialogs->showWarning(parent, error);
    }
    return false;
}

bool QUserInfo::logIn(QWidget *parent)
{
    IUserDialogs::Credentials user;
    while (m_dialogs->askLogin(parent, m_store.userNames(), &user)) {
        // A wait the operator cancels checks nothing, so it gains a guesser nothing.
        const int waitMs = m_backoff.waitBefore(user.name);
        // A cancelled wait is not counted as a refusal either, so the next wait for this name is
        // no longer than this one.
        if (waitMs > 0 && !m_dialogs->waitBeforeCheck(parent, user.name, waitMs))
            continue;
        int level = 0;
        if (m_store.verify(user.name, user.password, &level)) {
            m_backoff.succeeded(user.name);
            setCurrentUser(user.name, level, kLoggedIn);
            return true;
        }
        m_backoff.refused(user.name);
        qCWarning(hxUserLog).noquote() << "log-in refused for the user name" << user.name;
        m_refusals.record(user.name);
        // The text names both possibilities, so it does not tell which of the two was wrong.
        m_dialogs->showWarning(parent, tr("用户名或密码错误"));
    }
    return false;
}

void QUserInfo::setCurrentUser(const QString &name, int level, int state)
{
    // Both fields are set before the signal, so a slot that asks for the current user gets the new
    // values.
    m_userName = name;
    m_userLevel = level;
    emit sgCurrentUserInfo(name, level, state);
}
