// The module's real dialogs, offscreen: the first user's passwords must agree, and the
// user manager changes users through the rules and shows the outcome.
#include "qlogindialog.h"
#include "qusermanagerdialog.h"

#include "tempappdir.h"
#include "useradministration.h"
#include "userdialogs.h"
#include "userstore.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A missing name is recorded as a failure and null is returned, since ASSERT can't be used in a
// function with a return value.
template <typename T>
T *child(QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// click() runs the connected slots before it returns, so the dialog's state can be checked on the
// next line.
void clickOk(QDialog &dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

TEST(QLoginDialogTest, TheFirstUsersPasswordsMustAgree)
{
    QLoginDialog dialog(QLoginDialog::Mode::CreateRoot, {}, nullptr);
    // Needed for the visibility checks: a child of a hidden dialog is never visible, so without
    // this confirmEdit would look absent in either mode.
    dialog.show();
    EXPECT_TRUE(child<QLineEdit>(dialog, "confirmEdit")->isVisible());
    child<QComboBox>(dialog, "nameBox")->setEditText("root");
    child<QLineEdit>(dialog, "passwordEdit")->setText("Root-Secret9");
    child<QLineEdit>(dialog, "confirmEdit")->setText("Root-Secret8");
    clickOk(dialog);
    // A refusal keeps the dialog open with a message, so the same dialog can be corrected and
    // confirmed again below.
    EXPECT_TRUE(dialog.isVisible()) << "refused";
    EXPECT_FALSE(child<QLabel>(dialog, "messageLabel")->text().isEmpty());

    child<QLineEdit>(dialog, "confirmEdit")->setText("Root-Secret9");
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.userName(), "root");
    EXPECT_EQ(dialog.password(), "Root-Secret9");
}

TEST(QLoginDialogTest, TheLogInOffersTheKnownNamesAndNeedsOne)
{
    QLoginDialog dialog(QLoginDialog::Mode::LogIn, {"root", "op"}, nullptr);
    dialog.show();
    EXPECT_FALSE(child<QLineEdit>(dialog, "confirmEdit")->isVisible());
    QComboBox *names = child<QComboBox>(dialog, "nameBox");
    EXPECT_EQ(names->count(), 2);
    names->setEditText("");
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    // No password is typed in this test and the dialog is still accepted: it insists on a name
    // only, and judging the password is left to its caller.
    names->setCurrentIndex(1);
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.userName(), "op");
}

// The window that counts a log-in's wait down, while the event loop runs on.
TEST(UserDialogsTest, TheWaitBeforeACheckSaysHowLongAndMayBeCancelled)
{
    UserDialogs dialogs;
    QString shown;
    // Must be set before the call below, which blocks: the timer fires 50 ms into the wait, from
    // the event loop that waitBeforeCheck keeps running, and reads the label of the window then
    // open.
    QTimer::singleShot(50, [&] {
        if (auto *window = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
            shown = window->labelText();
    });
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(dialogs.waitBeforeCheck(nullptr, "root", 300));
    EXPECT_GE(waited.elapsed(), 300);
    // The label counts in whole seconds, rounded up: 300 ms is shown as 1 second, not 0.
    EXPECT_EQ(shown, "用户 root 多次登录失败, 1 秒后验证密码");

    QTimer::singleShot(50, [] {
        if (auto *window = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
            window->cancel();
    });
    EXPECT_FALSE(dialogs.waitBeforeCheck(nullptr, "root", 30000)) << "cancelled long before the end";
}

// The dialog works for "admin" at level 5, with "root" above it, so both allowed and refused
// changes can be tried.
class QUserManagerDialogTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.load(nullptr));
        ASSERT_TRUE(store.addUser("root", "root-password", 9, nullptr));
        ASSERT_TRUE(store.addUser("admin", "admin-password", 5, nullptr));
        // Created only now, so that its table starts with both users; field() and the helpers
        // below need it to exist.
        manager = std::make_unique<QUserManagerDialog>(administration, nullptr);
    }

    template <typename T>
    T *field(const char *name)
    {
        return child<T>(*manager, name);
    }
    int rows() { return field<QTableWidget>("userTable")->rowCount(); }
    void click(const char *button) { field<QPushButton>(button)->click(); }
    QString message() { return field<QLabel>("messageLabel")->text(); }

    // Declared in order of dependence: the administration works on the store and the dialog on the
    // administration, and destruction runs the other way round.
    UserStore store{appDir.filePath("user/users.json"), 1000};
    UserAdministration administration{store, "admin", 5};
    std::unique_ptr<QUserManagerDialog> manager;
};

TEST_F(QUserManagerDialogTest, AddsChangesAndRemovesThroughTheRules)
{
    QComboBox *levels = field<QComboBox>("levelBox");
    ASSERT_EQ(levels->count(), 2) << "an administrator gives operators and administrators";
    EXPECT_EQ(levels->itemText(0), "操作员");
    EXPECT_EQ(rows(), 2);

    field<QLineEdit>("nameEdit")->setText("op");
    field<QLineEdit>("passwordEdit")->setText("op-password");
    // Index 0 is the operator, level 4; index 1 is the administrator, level 5.
    levels->setCurrentIndex(0);
    click("addButton");
    EXPECT_EQ(store.levelOf("op"), 4) << message().toStdString();
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(field<QLineEdit>("passwordEdit")->text().isEmpty());

    QTableWidget *table = field<QTableWidget>("userTable");
    // Rows follow the order in which users were added: 0 is "root", 1 "admin", 2 "op". Selecting a
    // row puts its name into nameEdit.
    table->selectRow(2);
    EXPECT_EQ(field<QLineEdit>("nameEdit")->text(), "op");
    levels->setCurrentIndex(1);
    click("levelButton");
    EXPECT_EQ(store.levelOf("op"), 5);
    // The item is fetched again after the change, as the dialog may have filled the table with new
    // items. Column 1 shows the level by its name, here the administrator's.
    EXPECT_EQ(table->item(2, 1)->text(), "管理员");

    table->selectRow(0);
    click("removeButton");
    EXPECT_EQ(store.levelOf("root"), 9) << "an administrator removes no root administrator";
    EXPECT_FALSE(message().isEmpty());
    // The refused removal leaves all three rows, and the reason appears in the message label.
    EXPECT_EQ(rows(), 3);

    // The selection moved to "root" above, so "op" has to be selected again before the button is
    // clicked.
    table->selectRow(2);
    click("removeButton");
    EXPECT_EQ(store.levelOf("op"), 0);
    EXPECT_EQ(rows(), 2);
}

} // namespace
