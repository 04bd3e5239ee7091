// A user-login module for the loader tests: "showLogin" logs "tester" in at level 5,
// "logout" logs the user out again.
#include "iuserctrl.h"
#include "moduleentries.h"
#include "modulejournal.h"

namespace {

const QString kUser = QStringLiteral("tester");
constexpr int kLevel = 5;

class TestUserCtrl : public IUserCtrl
{
public:
    ~TestUserCtrl() override { journal(QStringLiteral("QUserInfo destroyed")); }

    bool showLogin(QWidget *) override
    {
        m_loggedIn = true;
        emit sgCurrentUserInfo(kUser, kLevel, 0);
        return true;
    }
    bool showUserManager(QWidget *) override { return true; }
    bool logout() override
    {
        const bool wasIn = m_loggedIn;
        m_loggedIn = false;
        emit sgCurrentUserInfo(kUser, kLevel, 1);
        return wasIn;
    }
    QString currentUserName() override { return m_loggedIn ? kUser : QString(); }
    bool isLoggedOut() override { return !m_loggedIn; }

private:
    bool m_loggedIn = false;
};

} // namespace

extern "C" IUserCtrl *UserCtrlCreate()
{
    journal(QStringLiteral("QUserInfo create"));
    return new TestUserCtrl;
}
