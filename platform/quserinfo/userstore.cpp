#include "userstore.h"

#include "userlog.h"

#include "hxjsonfile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kUsersKey = QStringLiteral("users");
const QString kNameKey = QStringLiteral("name");
const QString kLevelKey = QStringLiteral("level");
const QString kSaltKey = QStringLiteral("salt");
const QString kHashKey = QStringLiteral("hash");
const QString kIterationsKey = QStringLiteral("iterations");
const QString kAlgorithmKey = QStringLiteral("algorithm");
const QString kAlgorithm = QStringLiteral("pbkdf2-sha256");

QJsonObject toJson(const UserAccount &account)
{
    return QJsonObject{
        {kNameKey, account.name},
        {kLevelKey, account.level},
        {kAlgorithmKey, kAlgorithm},
        {kIterationsKey, account.password.iterations},
        {kSaltKey, QString::fromLatin1(account.password.salt.toBase64())},
        {kHashKey, QString::fromLatin1(account.password.hash.toBase64())},
    };
}

bool fromJson(const QJsonObject &object, UserAccount *account)
{
    account->name = object.value(kNameKey).toString();
    account->level = object.value(kLevelKey).toInt();
    account->password.iterations = object.value(kIterationsKey).toInt();
    account->password.salt = QByteArray::fromBase64(object.value(kSaltKey).toString().toLatin1());
    account->password.hash = QByteArray::fromBase64(object.value(kHashKey).toString().toLatin1());
    return !account->name.isEmpty() && UserStore::isKnownLevel(account->level)
           && object.value(kAlgorithmKey).toString() == kAlgorithm && account->password.isValid();
}

void fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

UserStore::UserStore(QString filePath, int iterations)
    : m_filePath(std::move(filePath))
    , m_iterations(iterations)
{
}

bool UserStore::load(QString *error)
{
    m_accounts.clear();
    m_broken = false;
    if (!QFileInfo::exists(m_filePath))
        return true;
    int parseError = -1;
    const QJsonObject root = readTextJsonFile(m_filePath, &parseError);
    const QJsonValue users = root.value(kUsersKey);
    QVector<UserAccount> accounts;
    bool usable = parseError == 0 && users.isArray();
    for (const QJsonValue &entry : users.toArray()) {
        UserAccount account;
        const bool complete = fromJson(entry.toObject(), &account);
        const bool taken = std::any_of(accounts.cbegin(), accounts.cend(),
                                       [&account](const UserAccount &other) { return other.name == account.name; });
        usable = usable && complete && !taken;
        accounts << account;
    }
    if (!usable) {
        // Treating a damaged file as empty would offer anyone the root administrator.
        m_broken = true;
        qCWarning(hxUserLog).noquote() << "UserStore::load: the user file" << m_filePath << "is unusable";
        fail(error, tr("用户文件 %1 已损坏, 请联系维护人员").arg(m_filePath));
        return false;
    }
    m_accounts = accounts;
    return true;
}

bool UserStore::isBroken() const
{
    return m_broken;
}

bool UserStore::isEmpty() const
{
    return m_accounts.isEmpty();
}

QStringList UserStore::userNames() const
{
    QStringList names;
    for (const UserAccount &account : m_accounts)
        names << account.name;
    return names;
}

int UserStore::levelOf(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? 0 : m_accounts[index].level;
}

int UserStore::countOfLevel(int level) const
{
    return static_cast<int>(std::count_if(m_accounts.cbegin(), m_accounts.cend(),
                                          [level](const UserAccount &account) { return account.level == level; }));
}

bool UserStore::verify(const QString &name, const QString &password, int *level) const
{
    const int index = indexOf(name);
    if (index < 0 || !m_accounts[index].password.matches(password))
        return false;
    if (level)
        *level = m_accounts[index].level;
    return true;
}

bool UserStore::addUser(const QString &name, const QString &password, int level, QString *error)
{
    if (!checkUsable(error) || !checkName(name, error) || !checkPassword(password, error) || !checkLevel(level, error))
        return false;
    if (indexOf(name) >= 0) {
        fail(error, tr("用户 %1 已存在").arg(name));
        return false;
    }
    QVector<UserAccount> accounts = m_accounts;
    accounts << UserAccount{name, level, PasswordHash::make(password, m_iterations)};
    return commit(accounts, error);
}

bool UserStore::removeUser(const QString &name, QString *error)
{
    if (!checkUsable(error))
        return false;
    return changeAccount(name, error, [&](QVector<UserAccount> &accounts, int index) { accounts.removeAt(index); });
}

bool UserStore::setPassword(const QString &name, const QString &password, QString *error)
{
    if (!checkUsable(error) || !checkPassword(password, error))
        return false;
    return changeAccount(name, error, [&](QVector<UserAccount> &accounts, int index) {
        accounts[index].password = PasswordHash::make(password, m_iterations);
    });
}

bool UserStore::setLevel(const QString &name, int level, QString *error)
{
    if (!checkUsable(error) || !checkLevel(level, error))
        return false;
    return changeAccount(name, error,
                         [&](QVector<UserAccount> &accounts, int index) { accounts[index].level = level; });
}

bool UserStore::changeAccount(const QString &name, QString *error,
                              const std::function<void(QVector<UserAccount> &, int)> &change)
{
    const int index = indexOf(name);
    if (index < 0) {
        fail(error, tr("用户 %1 不存在").arg(name));
        return false;
    }
    QVector<UserAccount> accounts = m_accounts;
    change(accounts, index);
    return commit(accounts, error);
}

bool UserStore::isKnownLevel(int level)
{
    return level == UserConstants::kOperatorLevel || level == UserConstants::kAdministratorLevel
           || level == UserConstants::kRootLevel;
}

int UserStore::indexOf(const QString &name) const
{
    for (int i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts[i].name == name)
            return i;
    }
    return -1;
}

bool UserStore::checkName(const QString &name, QString *error) const
{
    const bool hasControl =
        std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (name.isEmpty() || name.size() > UserConstants::kMaxNameLength || name.trimmed() != name || hasControl) {
        fail(error, tr("用户名须为1到%1个字符, 首尾不能有空格").arg(UserConstants::kMaxNameLength));
        return false;
    }
    return true;
}

bool UserStore::checkPassword(const QString &password, QString *error) const
{
    if (password.size() < UserConstants::kMinPasswordLength) {
        fail(error, tr("密码至少需要%1个字符").arg(UserConstants::kMinPasswordLength));
        return false;
    }
    return true;
}

bool UserStore::checkLevel(int level, QString *error) const
{
    if (!isKnownLevel(level)) {
        fail(error, tr("无效的用户级别 %1").arg(level));
        return false;
    }
    return true;
}

bool UserStore::checkUsable(QString *error) const
{
    if (m_broken) {
        fail(error, tr("用户文件 %1 已损坏, 请联系维护人员").arg(m_filePath));
        return false;
    }
    return true;
}

bool UserStore::commit(const QVector<UserAccount> &accounts, QString *error)
{
    QJsonArray users;
    for (const UserAccount &account : accounts)
        users.append(toJson(account));
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath())
        || !writeJsonFile(m_filePath, QJsonObject{{kUsersKey, users}},
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(hxUserLog).noquote() << "UserStore: cannot write the user file" << m_filePath;
        fail(error, tr("无法保存用户文件 %1").arg(m_filePath));
        return false;
    }
    m_accounts = accounts;
    return true;
}
