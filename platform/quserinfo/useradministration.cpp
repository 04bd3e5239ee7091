/*
 * Puts the permission checks in front of every change to the user store. Each changing method
 * chains its checks with && and calls the store last, so the first check that fails sets the error
 * text and the store is not touched. Refusals by the store itself come back through the same error
 * pointer. Creating the first user is static because no actor exists yet.
 */
#include "useradministration.h"

#include "userconstants.h"
#include "userstore.h"

namespace {

void fail(QString *error, const QString &text)
{
    // Null is allowed: mayChange() runs the same checks without wanting a text.
    if (error)
        *error = text;
}

} // namespace

UserAdministration::UserAdministration(UserStore &store, QString actorName, int actorLevel)
    : m_store(store)
    , m_actorName(std::move(actorName))
    , m_actorLevel(actorLevel)
{
}

bool UserAdministration::mayManage(int level)
{
    return level > UserConstants::kOperatorLevel;
}

bool UserAdministration::createRootAdministrator(UserStore &store, const QString &name, const QString &password,
                                                 QString *error)
{
    // There is no actor whose level could be checked here, so the empty store is the condition
    // that guards making a level 9 user.
    if (!store.isEmpty()) {
        fail(error, tr("根管理员已存在"));
        return false;
    }
    return store.addUser(name, password, UserConstants::kRootLevel, error);
}

QList<int> UserAdministration::assignableLevels() const
{
    QList<int> levels;
    if (!mayManage(m_actorLevel))
        return levels;
    // An actor of level 5 gets 4 and 5, one of level 9 gets all three. An actor of level 4 has
    // already left with an empty list, so checkAssignable() refuses every level for them.
    for (int level : {UserConstants::kOperatorLevel, UserConstants::kAdministratorLevel, UserConstants::kRootLevel}) {
        if (level <= m_actorLevel)
            levels << level;
    }
    return levels;
}

bool UserAdministration::mayChange(const QString &name) const
{
    // checkNotSelf() is not part of this, so the answer can be true for the actor's own name
    // although removeUser() and changeLevel() refuse it.
    return checkManager(nullptr) && checkTarget(name, nullptr);
}

bool UserAdministration::addUser(const QString &name, const QString &password, int level, QString *error)
{
    return checkManager(error) && checkAssignable(level, error) && m_store.addUser(name, password, level, error);
}

bool UserAdministration::removeUser(const QString &name, QString *error)
{
    return checkManager(error) && checkTarget(name, error) && checkNotSelf(name, error)
           && m_store.removeUser(name, error);
}

bool UserAdministration::changePassword(const QString &name, const QString &password, QString *error)
{
    return checkManager(error) && checkTarget(name, error) && m_store.setPassword(name, password, error);
}

bool UserAdministration::changeLevel(const QString &name, int level, QString *error)
{
    // checkTarget() judges the user's present level and checkAssignable() the new one: a level 5
    // actor may raise a user from 4 to 5, but not to 9.
    return checkManager(error) && checkTarget(name, error) && checkNotSelf(name, error)
           && checkAssignable(level, error) && m_store.setLevel(name, level, error);
}

const UserStore &UserAdministration::store() const
{
    return m_store;
}

bool UserAdministration::checkManager(QString *error) const
{
    if (!mayManage(m_actorLevel)) {
        fail(error, tr("当前用户没有管理用户的权限"));
        return false;
    }
    return true;
}

bool UserAdministration::checkTarget(const QString &name, QString *error) const
{
    const int level = m_store.levelOf(name);
    // Level 0 from the store is taken as an unknown name.
    if (level == 0) {
        fail(error, tr("用户 %1 不存在").arg(name));
        return false;
    }
    // An equal level passes, so one administrator may change another.
    if (level > m_actorLevel) {
        fail(error, tr("不能修改级别更高的用户 %1").arg(name));
        return false;
    }
    return true;
}

bool UserAdministration::checkAssignable(int level, QString *error) const
{
    if (!assignableLevels().contains(level)) {
        fail(error, tr("不能设置用户级别 %1").arg(level));
        return false;
    }
    return true;
}

bool UserAdministration::checkNotSelf(const QString &name, QString *error) const
{
    if (name == m_actorName) {
        fail(error, tr("不能删除或降级当前登录的用户"));
        return false;
    }
    return true;
}
